#pragma once
// The desktop of an X11 session, spoken to as the window-manager conventions
// (ICCCM, EWMH) describe: frames asked for and followed, hidden windows kept
// withdrawn, the monitor where the user works; its windows are kept in front
// by the window manager (x11_kept_above.h).
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop.h"
#include "frame_extents.h"
#include "x11_kept_above.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace desktop {

class X11Desktop final : public QObject, public Desktop, private QAbstractNativeEventFilter {
public:
    explicit X11Desktop(QNativeInterface::QX11Application &x11);
    // The QAbstractNativeEventFilter base takes the filter out of the application when it is
    // destroyed.
    ~X11Desktop() override;

    FrontMeans &frontMeans() override;
    FrontMeans &ownWindowMeans() override { return keptAbove_; }
    void beforeUnminimizingHidden(QWidget &window) override;
    std::optional<QMargins> frameMargins(QWidget &window) override;
    void followFrame(QWidget &window, FrameStated stated) override;
    void bringForward(QWidget &window) override;
    QScreen *screenWhereTheUserWorks() override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    void frameStated(NativeWindow window);
    void withdrawAgainIfHidden(NativeWindow window);
    void takeBackFrameRequestLeftOn(NativeWindow window);

    static bool isOursAndHidden(NativeWindow window);
    std::optional<NativeWindow> parentOf(NativeWindow window);
    std::optional<QRect> frameGeometry(NativeWindow window);
    std::optional<QPoint> standsOnScreen(QWidget &window, NativeWindow ours);
    std::vector<std::uint32_t> propertyValues(NativeWindow window, std::uint32_t property, std::uint32_t type);

    xcb_connection_t *connection_;
    QByteArray displayName_;
    std::unique_ptr<FrameExtents> frames_;  // made at the first window placed
    NativeWindow root_ = 0;
    std::uint32_t activeWindow_ = 0, state_ = 0, above_ = 0, staysOnTop_ = 0, frameExtents_ = 0, wmState_ = 0,
                  needsFrame_ = 0;
    struct FollowedFrame {
        // Null once the window is destroyed; the next frameStated() for its id then drops the
        // entry.
        QPointer<QWidget> window;
        FrameStated stated;
    };
    std::map<NativeWindow, FollowedFrame> followedFrames_;
    X11KeptAbove keptAbove_;
};

} // namespace desktop
