#pragma once
// Driving one window as a user does, with a fresh window registry for every
// test function on a virtual clock.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace testing {

// Unloaded windows are destroyed at the next turn of the event loop.
inline void flushUnloads()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WindowsPerTest {
public:
    ui::Windows &windows() { return *windows_; }

    // Call from init(): every test starts with nothing loaded.
    void fresh()
    {
        clock_ = std::make_unique<VirtualClock>();
        windows_ = std::make_unique<ui::Windows>(*clock_);
    }

    // Call from cleanup(): every window is destroyed before the next test.
    void discard()
    {
        windows_.reset();
        flushUnloads();
    }

private:
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<ui::Windows> windows_;
};

// A key to whatever has the keyboard focus, as a keyboard does.
inline void pressKey(Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

inline QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// The visible top-level windows of one form: never more than one.
inline QList<QWidget *> visibleWindowsOf(const char *formName)
{
    QList<QWidget *> open;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1StringView(formName))
            open << window;
    }
    return open;
}

// Closes a window the way a user may: "click" on its Cancel button
// (Command2), "enter" or "space" with Cancel focused, or anything else for the
// window frame's close.
inline void closeAs(const QString &how, ui::Form &form)
{
    if (how == QLatin1StringView("click"))
        QTest::mouseClick(&form.button("Command2"), Qt::LeftButton);
    else if (how == QLatin1StringView("enter"))
        pressKey(Qt::Key_Return);
    else if (how == QLatin1StringView("space"))
        pressKey(Qt::Key_Space);
    else
        form.close();
}

// The test screen is smaller than the large layouts, which it cuts off:
// restored and given its design size, a window shows all of it.
inline void restoreToDesignSize(ui::Form &form)
{
    form.showNormal();
    form.resize(ui::pixels(form.design().clientWidth), ui::pixels(form.design().clientHeight));
}

} // namespace testing
