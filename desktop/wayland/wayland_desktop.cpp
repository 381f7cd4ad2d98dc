// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wayland_desktop.h"

#include "front_means_choice.h"
#include "desktop_log.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace desktop::wayland {

namespace {

// A connection lost this soon after it was made is not made again at once:
// whatever ended it would end the next one as fast.
constexpr int kReconnectAfterMs = 1000;

} // namespace

WaylandDesktop::WaylandDesktop(std::unique_ptr<Desktop> windowSystem)
    : windowSystem_(std::move(windowSystem)), fixedWorkArea_(windowSystem_->ownWindowMeans()),
      overlay_([this](QWidget &window) {
          moveKeptWindows([&](QWidget &kept, FrontMeans &) { return &kept == &window ? &ownWindowMeans() : nullptr; });
      })
{
    connectToCompositor();
    // The connection reads through the event loop, so it ends with it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        overlay_.letGo();
        overlay_.useConnection(nullptr);
        connection_.reset();
        reconnectDue_ = true;
    });
}

WaylandDesktop::~WaylandDesktop()
{
    // The surfaces go before the connection they were made on.
    overlay_.letGo();
}

void WaylandDesktop::connectToCompositor()
{
    reconnectDue_ = false;
    connection_ = Connection::open();
    overlay_.useConnection(connection_.get());
    if (!connection_) {
        qCDebug(waylandLog) << "no compositor takes a connection";
        return;
    }
    connectedAt_.start();
    connect(connection_.get(), &Connection::answeredNow, this, &WaylandDesktop::placeKeptWindows);
    connect(connection_.get(), &Connection::lost, this, &WaylandDesktop::connectionLost);
}

FrontMeans &WaylandDesktop::frontMeans()
{
    // A compositor that went away may be back by now.
    if (!connection_ && !reconnectDue_)
        connectToCompositor();
    const FrontMeansChoice choice = chooseFrontMeans(
        {.layers = overlay_.offered(), .xwayland = QGuiApplication::platformName() == QLatin1StringView("xcb")});
    FrontMeans &means = meansOfKind(choice.kind);
    qCDebug(waylandLog) << "front means:" << means.name() << "-" << choice.why;
    return means;
}

FrontMeans &WaylandDesktop::meansOfKind(FrontMeansKind kind)
{
    switch (kind) {
    case FrontMeansKind::Overlay:
        return overlay_;
    case FrontMeansKind::FixedWorkArea:
        return fixedWorkArea_;
    case FrontMeansKind::OwnWindow:
        break;
    }
    return ownWindowMeans();
}

FrontMeans &WaylandDesktop::ownWindowMeans()
{
    return windowSystem_->ownWindowMeans();
}

void WaylandDesktop::beforeUnminimizingHidden(QWidget &window)
{
    windowSystem_->beforeUnminimizingHidden(window);
}

std::optional<QMargins> WaylandDesktop::frameMargins(QWidget &window)
{
    return windowSystem_->frameMargins(window);
}

void WaylandDesktop::followFrame(QWidget &window, FrameStated stated)
{
    windowSystem_->followFrame(window, std::move(stated));
}

void WaylandDesktop::bringForward(QWidget &window)
{
    windowSystem_->bringForward(window);
}

QScreen *WaylandDesktop::screenWhereTheUserWorks()
{
    return windowSystem_->screenWhereTheUserWorks();
}

QScreen *WaylandDesktop::screenAtPointer()
{
    return windowSystem_->screenAtPointer();
}

// The compositor has answered, late perhaps: each window kept in front
// moves to where it belongs, into the overlay where one is offered.
void WaylandDesktop::placeKeptWindows()
{
    const bool layers = connection_->offersLayers();
    qCDebug(waylandLog) << "the compositor answered:" << (layers ? "it offers layers" : "it offers no layers");
    overlay_.compositorAnswered();
    moveKeptWindows([&](QWidget &window, FrontMeans &keptBy) -> FrontMeans * {
        if ((&keptBy == &overlay_) == layers)
            return nullptr;
        qCDebug(waylandLog) << window.objectName() << (layers ? "moves into the overlay" : "moves onto the screen");
        return layers ? static_cast<FrontMeans *>(&overlay_) : &ownWindowMeans();
    });
}

void WaylandDesktop::connectionLost()
{
    // The compositor is gone, or ended our connection, and with it every
    // surface; the windows showing in them wait for the next connection.
    overlay_.surfacesLost();
    overlay_.useConnection(nullptr);
    const bool soon = connectedAt_.elapsed() < kReconnectAfterMs;
    qCDebug(waylandLog) << "the connection to the compositor is lost; connecting again in"
                        << (soon ? kReconnectAfterMs : 0) << "ms";
    // It is the connection that reports its loss.
    connection_.release()->deleteLater();
    reconnectDue_ = true;
    QTimer::singleShot(soon ? kReconnectAfterMs : 0, this, [this] {
        connectToCompositor();
        if (connection_)
            return;
        // No compositor to show them: the window system shows them, and the
        // next window to show asks again.
        moveKeptWindows([&](QWidget &, FrontMeans &keptBy) {
            return &keptBy == &overlay_ ? &ownWindowMeans() : nullptr;
        });
    });
}

} // namespace desktop::wayland
