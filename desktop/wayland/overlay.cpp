// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay.h"

#include "connection.h"
#include "desktop_log.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace desktop::wayland {

Overlay::Overlay(std::function<void(QWidget &)> notOffered) : notOffered_(std::move(notOffered)) {}

Overlay::~Overlay()
{
    // The surfaces go before the connection they were made on.
    kept_.clear();
}

bool Overlay::offered() const
{
    // Counts as offered while the answer is pending, so a window can be taken in early and wait.
    return connection_ && (!connection_->answered() || connection_->offersLayers());
}

void Overlay::keepInFront(QWidget &window)
{
    if (kept_.contains(&window))
        return;
    if (!offered()) {
        qCDebug(waylandLog) << window.objectName() << "was shown for an overlay the compositor no longer offers";
        notOffered_(window);
        return;
    }
    // A null surface marks a window that waits; compositorAnswered() looks for these.
    kept_.emplace(&window, nullptr);
    // The pointer serves only as the key here, since the widget is already being torn down when
    // destroyed is sent.
    connect(&window, &QObject::destroyed, this, [this, &window] { kept_.erase(&window); });
    if (connection_->answered())
        showInOverlay(window);
    else
        qCDebug(waylandLog) << window.objectName() << "waits for the compositor's answer";
}

void Overlay::showInOverlay(QWidget &window)
{
    // With one output the surface's scale is known before its first picture;
    // with several the compositor puts it on the one the user is on.
    const auto &outputs = connection_->outputs();
    const Output *output = outputs.size() == 1 ? outputs.front().get() : nullptr;
    const bool fills = window.windowState() & Qt::WindowMaximized;
    qCDebug(waylandLog).noquote() << window.objectName() << "shows in the overlay"
                                  << (fills ? "filling the work area" : "at its size")
                                  << (output ? "on the one output" : "on the output of the compositor's choice");
    kept_[&window] = std::make_unique<OverlaySurface>(*connection_, window, fills, output);
}

void Overlay::stopKeepingInFront(QWidget &window)
{
    // Cutting the connection keeps a window that is shown again from gathering a second handler.
    if (kept_.erase(&window) > 0)
        disconnect(&window, &QObject::destroyed, this, nullptr);
}

void Overlay::compositorAnswered()
{
    // Needs a connection in use. Without layers the waiting windows stay in kept_ with no surface.
    if (!connection_->offersLayers())
        return;
    // The windows are listed first, so that a change to kept_ while surfaces are made cannot upset
    // the loop; a window destroyed meanwhile reads as null and is skipped.
    std::vector<QPointer<QWidget>> waiting;
    for (const auto &[window, surface] : kept_) {
        if (!surface)
            waiting.emplace_back(window);
    }
    for (const QPointer<QWidget> &window : waiting) {
        if (window && kept_.contains(window))
            showInOverlay(*window);
    }
}

void Overlay::surfacesLost()
{
    // The entries stay, only their surfaces go, so the same windows count as waiting when the next
    // connection answers.
    for (auto &[window, surface] : kept_)
        surface.reset();
}

void Overlay::letGo()
{
    // The handlers are cut while the keys are still there to name the windows.
    for (const auto &[window, surface] : kept_)
        disconnect(window, &QObject::destroyed, this, nullptr);
    kept_.clear();
}

} // namespace desktop::wayland
