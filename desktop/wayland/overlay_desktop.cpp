// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay_desktop.h"

#include <QGuiApplication>
#include <QWidget>

namespace desktop::wayland {

OverlayDesktop::OverlayDesktop(std::unique_ptr<Desktop> windowSystem) : windowSystem_(std::move(windowSystem)) {}

OverlayDesktop::~OverlayDesktop()
{
    // The surfaces go before the connection they were made on.
    overlays_.clear();
}

FrontMeans OverlayDesktop::frontMeans()
{
    // Asked when the first such window shows, not at start-up: a compositor
    // that is slow to answer then costs the start nothing.
    if (!looked_) {
        looked_ = true;
        connection_ = Connection::toLayerShell();
        if (connection_)
            connect(connection_.get(), &Connection::lost, this, &OverlayDesktop::connectionLost);
    }
    if (connection_)
        return FrontMeans::Overlay;
    // XWayland: the compositor keeps an X11 window above, but not a maximized one.
    if (QGuiApplication::platformName() == QLatin1StringView("xcb"))
        return FrontMeans::FixedWorkArea;
    return windowSystem_->frontMeans();
}

void OverlayDesktop::keepInFront(QWidget &window)
{
    if (!connection_ || !window.testAttribute(Qt::WA_DontShowOnScreen)) {
        windowSystem_->keepInFront(window);
        return;
    }
    if (overlays_.contains(&window))
        return;
    const bool fills = window.windowState() & Qt::WindowMaximized;
    overlays_.emplace(&window, std::make_unique<OverlaySurface>(*connection_, window, fills));
    connect(&window, &QObject::destroyed, this, [this, &window] { overlays_.erase(&window); });
}

void OverlayDesktop::stopKeepingInFront(QWidget &window)
{
    if (overlays_.erase(&window) > 0)
        disconnect(&window, &QObject::destroyed, this, nullptr);
    else
        windowSystem_->stopKeepingInFront(window);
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

void OverlayDesktop::connectionLost()
{
    // The compositor is gone, and with it every surface: windows shown from
    // now on go through the window system, if anything is left of it.
    overlays_.clear();
    // It is the connection that reports its loss.
    connection_.release()->deleteLater();
}

} // namespace desktop::wayland
