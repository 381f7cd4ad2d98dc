#pragma once
// The X11 window manager's own means: the window states that it stays above,
// follows a focused full-screen window as its transient, and borrows the
// focus only where that does not lift it (front_keeping.h decides). The
// window manager's reports of focus and stacking drive it, so it costs
// nothing while no window is kept in front.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_keeping.h"
#include "front_means.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <map>
#include <vector>

struct xcb_connection_t;

namespace desktop {

class X11KeptAbove final : public QObject, public FrontMeans, private QAbstractNativeEventFilter {
public:
    X11KeptAbove(xcb_connection_t *connection, NativeWindow root);
    ~X11KeptAbove() override;

    const char *name() const override { return "kept above by the X11 window manager"; }
    void keepInFront(QWidget &window) override;
    void stopKeepingInFront(QWidget &window) override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    void observe(QWidget &window, FrontKeeping &keeping);
    void checkKeptWindows();
    Surroundings surroundings(NativeWindow ours);
    void carryOut(FrontStep step, QWidget &window, const FrontKeeping &keeping);
    bool isFullScreen(NativeWindow window);
    std::vector<NativeWindow> windowList(NativeWindow window, std::uint32_t property);
    void setTransientFor(NativeWindow window, NativeWindow parent);
    void setAcceptsFocus(NativeWindow window, bool accepts);

    xcb_connection_t *connection_;
    NativeWindow root_;
    std::uint32_t activeWindow_ = 0, stacking_ = 0, state_ = 0, fullScreen_ = 0;
    std::map<QWidget *, FrontKeeping> kept_;
    QTimer check_;
};

} // namespace desktop
