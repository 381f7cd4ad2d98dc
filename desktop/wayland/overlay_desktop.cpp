// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay_desktop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace desktop::wayland {

namespace {

// A connection lost this soon after it was made is not made again at once:
// whatever ended it would end the next one as fast.
constexpr int kReconnectAfterMs = 1000;

} // namespace

OverlayDesktop::OverlayDesktop(std::unique_ptr<Desktop> windowSystem) : windowSystem_(std::move(windowSystem))
{
    connectToCompositor();
    // The connection reads through the event loop, so it ends with it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        kept_.clear();
        connection_.reset();
        reconnectDue_ = true;
    });
}

OverlayDesktop::~OverlayDesktop()
{
    // The surfaces go before the connection they were made on.
    kept_.clear();
}

void OverlayDesktop::connectToCompositor()
{
    reconnectDue_ = false;
    connection_ = Connection::open();
    if (!connection_)
        return;
    connectedAt_.start();
    connect(connection_.get(), &Connection::answeredNow, this, &OverlayDesktop::placeKeptWindows);
    connect(connection_.get(), &Connection::lost, this, &OverlayDesktop::connectionLost);
}

bool OverlayDesktop::overlayOffered() const
{
    return connection_ && (!connection_->answered() || connection_->offersLayers());
}

FrontMeans OverlayDesktop::frontMeans()
{
    // A compositor that went away may be back by now.
    if (!connection_ && !reconnectDue_)
        connectToCompositor();
    if (overlayOffered())
        return FrontMeans::Overlay;
    // XWayland: the compositor keeps an X11 window above, but not a maximized one.
    if (QGuiApplication::platformName() == QLatin1StringView("xcb"))
        return FrontMeans::FixedWorkArea;
    return windowSystem_->frontMeans();
}

void OverlayDesktop::keepInFront(QWidget &window)
{
    if (kept_.contains(&window))
        return;
    kept_.emplace(&window, nullptr);
    connect(&window, &QObject::destroyed, this, [this, &window] { kept_.erase(&window); });
    if (!window.testAttribute(Qt::WA_DontShowOnScreen)) {
        windowSystem_->keepInFront(window);
        return;
    }
    if (!overlayOffered()) {
        // Shown for an overlay that the compositor no longer offers.
        showAgain(window, false);
        return;
    }
    // Else it waits for the compositor's answer.
    if (connection_->answered())
        showInOverlay(window);
}

void OverlayDesktop::showInOverlay(QWidget &window)
{
    // With one output the surface's scale is known before its first picture;
    // with several the compositor puts it on the one the user is on.
    const auto &outputs = connection_->outputs();
    const Output *output = outputs.size() == 1 ? outputs.front().get() : nullptr;
    const bool fills = window.windowState() & Qt::WindowMaximized;
    kept_[&window] = std::make_unique<OverlaySurface>(*connection_, window, fills, output);
}

void OverlayDesktop::stopKeepingInFront(QWidget &window)
{
    const auto kept = kept_.find(&window);
    if (kept == kept_.end())
        return;
    if (!kept->second && !window.testAttribute(Qt::WA_DontShowOnScreen))
        windowSystem_->stopKeepingInFront(window);
    kept_.erase(kept);
    disconnect(&window, &QObject::destroyed, this, nullptr);
}

void OverlayDesktop::beforeUnminimizingHidden(QWidget &window)
{
    windowSystem_->beforeUnminimizingHidden(window);
}

std::optional<QMargins> OverlayDesktop::frameMargins(QWidget &window)
{
    return windowSystem_->frameMargins(window);
}

void OverlayDesktop::followFrame(QWidget &window, FrameStated stated)
{
    windowSystem_->followFrame(window, std::move(stated));
}

void OverlayDesktop::bringForward(QWidget &window)
{
    windowSystem_->bringForward(window);
}

QScreen *OverlayDesktop::screenWhereTheUserWorks()
{
    return windowSystem_->screenWhereTheUserWorks();
}

QScreen *OverlayDesktop::screenAtPointer()
{
    return windowSystem_->screenAtPointer();
}

// The compositor has answered, late perhaps: each window kept in front
// moves to where it belongs, into the overlay where one is offered.
void OverlayDesktop::placeKeptWindows()
{
    std::vector<QPointer<QWidget>> windows;
    for (const auto &[window, overlay] : kept_) {
        if (!overlay)
            windows.emplace_back(window);
    }
    const bool layers = connection_->offersLayers();
    for (const QPointer<QWidget> &window : windows) {
        if (!window || !kept_.contains(window))
            continue;
        const bool onlyToQt = window->testAttribute(Qt::WA_DontShowOnScreen);
        if (layers && onlyToQt)
            showInOverlay(*window);
        else if (layers != onlyToQt)
            showAgain(*window, layers);
    }
}

// Qt shows a window on screen or to itself alone only from a hidden state.
void OverlayDesktop::showAgain(QWidget &window, bool inOverlay)
{
    const Qt::WindowStates state = window.windowState();
    window.hide();
    window.setAttribute(Qt::WA_DontShowOnScreen, inOverlay);
    window.setWindowState(state);
    window.show();
    keepInFront(window);
}

void OverlayDesktop::connectionLost()
{
    // The compositor is gone, or ended our connection, and with it every
    // surface; the windows showing in them wait for the next connection.
    for (auto &[window, overlay] : kept_)
        overlay.reset();
    const bool soon = connectedAt_.elapsed() < kReconnectAfterMs;
    // It is the connection that reports its loss.
    connection_.release()->deleteLater();
    reconnectDue_ = true;
    QTimer::singleShot(soon ? kReconnectAfterMs : 0, this, [this] {
        connectToCompositor();
        if (connection_)
            return;
        // No compositor to show them: the window system shows them, and the
        // next window to show asks again.
        std::vector<QPointer<QWidget>> windows;
        for (const auto &[window, overlay] : kept_) {
            if (window->testAttribute(Qt::WA_DontShowOnScreen))
                windows.emplace_back(window);
        }
        for (const QPointer<QWidget> &window : windows) {
            if (window && kept_.contains(window))
                showAgain(*window, false);
        }
    });
}

} // namespace desktop::wayland
