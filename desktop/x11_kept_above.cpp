// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_kept_above.h"

#include "desktop_log.h"
#include "x11_requests.h"
#include "xcb_reply.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>

namespace desktop {

namespace {

// A window manager restacks within a few milliseconds; this is ample time
// before concluding that following a full-screen window did not lift ours.
constexpr int kCheckDelayMs = 300;

// ICCCM WM_HINTS: flags, input, ... as 32-bit fields; the InputHint flag.
constexpr std::uint32_t kInputHint = 1;
// The property is read and written back at this full length, so that changing the input field
// leaves the other hints as they stood.
constexpr int kWmHintsFields = 9;

} // namespace

// The atoms are looked up before the event filter goes in, because the filter and surroundings()
// compare against them.
X11KeptAbove::X11KeptAbove(xcb_connection_t *connection, NativeWindow root) : connection_(connection), root_(root)
{
    activeWindow_ = internAtom(connection_, "_NET_ACTIVE_WINDOW");
    stacking_ = internAtom(connection_, "_NET_CLIENT_LIST_STACKING");
    state_ = internAtom(connection_, "_NET_WM_STATE");
    fullScreen_ = internAtom(connection_, "_NET_WM_STATE_FULLSCREEN");
    // One timer serves all kept windows. Starting it again while it runs begins the wait anew, so
    // a burst of starts ends in a single check 300 ms after the last.
    check_.setSingleShot(true);
    check_.setInterval(kCheckDelayMs);
    connect(&check_, &QTimer::timeout, this, &X11KeptAbove::checkKeptWindows);
    // Qt already listens to the root window's properties, where the window
    // manager reports focus and stacking.
    qGuiApp->installNativeEventFilter(this);
}

X11KeptAbove::~X11KeptAbove() = default;

// May be called again for a window already kept: try_emplace() then leaves its FrontKeeping as it
// is and no second connection is made, but the surroundings are looked at afresh and the check is
// put off.
void X11KeptAbove::keepInFront(QWidget &window)
{
    const auto [it, added] = kept_.try_emplace(&window);
    if (added) {
        qCDebug(x11Log) << window.objectName() << "is kept above by the window manager";
        // The map holds bare pointers that every report dereferences, so an entry must go with its
        // widget. When destroyed() comes, the widget part is already gone: only the address may be
        // used, as the key.
        connect(&window, &QObject::destroyed, this, [this, &window] { kept_.erase(&window); });
    }
    observe(window, it->second);
    // Started whatever step observe() took, since the window manager may not have stacked the
    // window yet.
    check_.start();
}

// Undoes what carryOut() set on the window, and does nothing for a window that isn't kept.
void X11KeptAbove::stopKeepingInFront(QWidget &window)
{
    const auto it = kept_.find(&window);
    if (it == kept_.end())
        return;
    const NativeWindow ours = static_cast<NativeWindow>(window.winId());
    // The property would otherwise stay on the window and tie its next showing to a window it no
    // longer follows.
    if (it->second.following())
        setTransientFor(ours, 0);
    if (const NativeWindow back = it->second.release()) {
        qCDebug(x11Log).nospace() << window.objectName() << " hides and gives the focus back to window 0x"
                                  << Qt::hex << back;
        // Requests on one connection are handled in order, so the window already declines the
        // focus when the window manager is asked to move it.
        setAcceptsFocus(ours, false);
        requestActivation(connection_, root_, activeWindow_, back);
    }
    // keepInFront() connects again for a new entry; without this, each hiding and showing would
    // add one more handler.
    disconnect(&window, &QObject::destroyed, this, nullptr);
    kept_.erase(it);
}

bool X11KeptAbove::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (change->window == root_ && (change->atom == activeWindow_ || change->atom == stacking_)) {
        // Neither observe() nor carryOut() adds or erases entries, which keeps this loop over the
        // map valid.
        for (auto &[window, keeping] : kept_)
            observe(*window, keeping);
    }
    // False even for a report used here, so that Qt and the other filters get it too.
    return false;
}

// Following takes effect only once the window manager restacks, so that step starts the timer, and
// checkKeptWindows() later judges the result.
void X11KeptAbove::observe(QWidget &window, FrontKeeping &keeping)
{
    const FrontStep step = keeping.observe(surroundings(static_cast<NativeWindow>(window.winId())));
    carryOut(step, window, keeping);
    if (step == FrontStep::FollowFullScreen)
        check_.start();
}

// Starts no timer itself, whatever step comes back, so one check does not lead to another.
void X11KeptAbove::checkKeptWindows()
{
    for (auto &[window, keeping] : kept_)
        carryOut(keeping.check(surroundings(static_cast<NativeWindow>(window->winId()))), *window, keeping);
}

void X11KeptAbove::carryOut(FrontStep step, QWidget &window, const FrontKeeping &keeping)
{
    const NativeWindow ours = static_cast<NativeWindow>(window.winId());
    switch (step) {
    case FrontStep::Nothing:
        break;
    case FrontStep::FollowFullScreen:
        qCDebug(x11Log).nospace() << window.objectName()
                                  << " follows the focused full-screen window 0x" << Qt::hex << keeping.following()
                                  << " as its transient, leaving it the focus";
        setTransientFor(ours, keeping.following());
        break;
    case FrontStep::BorrowFocus:
        qCDebug(x11Log) << window.objectName()
                        << "borrows the focus: a full-screen window is still stacked above it";
        // The hint has to come before the request: until then the window tells the window manager
        // that it takes no input.
        setAcceptsFocus(ours, true);
        requestActivation(connection_, root_, activeWindow_, ours);
        break;
    }
}

// An active window of this program counts as none, leaving `active` at its default.
Surroundings X11KeptAbove::surroundings(NativeWindow ours)
{
    Surroundings now;
    const std::vector<NativeWindow> active = windowList(root_, activeWindow_);
    if (!active.empty() && active.front() != 0 && !isOurs(active.front())) {
        now.active = active.front();
        now.activeIsFullScreen = isFullScreen(now.active);
    }
    const std::vector<NativeWindow> stack = windowList(root_, stacking_);  // bottom to top
    const auto position = std::find(stack.begin(), stack.end(), ours);
    if (position != stack.end()) {
        // Looks only past our own place: with the stack {A, ours, B}, B alone is tested; with {B,
        // ours}, nothing is, and the result is false.
        now.fullScreenAbove = std::any_of(position + 1, stack.end(), [this](NativeWindow above) {
            return !isOurs(above) && isFullScreen(above);
        });
    }
    return now;
}

bool X11KeptAbove::isFullScreen(NativeWindow window)
{
    const std::vector<std::uint32_t> states = propertyValues(connection_, window, state_, XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), fullScreen_) != states.end();
}

std::vector<NativeWindow> X11KeptAbove::windowList(NativeWindow window, std::uint32_t property)
{
    return propertyValues(connection_, window, property, XCB_ATOM_WINDOW);
}

// A parent of 0 removes the property instead of naming window 0.
void X11KeptAbove::setTransientFor(NativeWindow window, NativeWindow parent)
{
    if (parent)
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                            1, &parent);
    else
        xcb_delete_property(connection_, window, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(connection_);
}

// The window keeps Qt's "does not accept focus" flag; only its hint to the
// window manager changes, so that the focus can be lent and taken back.
void X11KeptAbove::setAcceptsFocus(NativeWindow window, bool accepts)
{
    // Zeroed, so that a window without hints, or with a shorter property, gets unset fields.
    std::uint32_t hints[kWmHintsFields] = {};
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, false, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsFields),
        nullptr));
    if (reply && reply->format == 32) {
        // The length is in bytes: 32 bytes give 8 fields, and the ninth stays zero. The minimum
        // keeps the copy within the array.
        const int count = std::min(kWmHintsFields, xcb_get_property_value_length(reply.get()) / 4);
        std::memcpy(hints, xcb_get_property_value(reply.get()), count * sizeof(std::uint32_t));
    }
    // Without this flag the window manager disregards the input field; the other flags are kept.
    hints[0] |= kInputHint;
    hints[1] = accepts ? 1 : 0;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kWmHintsFields, hints);
    xcb_flush(connection_);
}

} // namespace desktop
