// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_desktop.h"

#include "desktop_log.h"
#include "x11_requests.h"
#include "xcb_reply.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
// Last: its macros (None, Status, ...) would stand in for names in Qt's headers.
#include <X11/Xlib.h>

namespace desktop {

namespace {

// A window manager states a frame within milliseconds; one that has not in
// this time is stalled, and the window is placed without its frame.
constexpr std::chrono::milliseconds kFramePatience{500};

} // namespace

X11Desktop::X11Desktop(QNativeInterface::QX11Application &x11)
    : connection_(x11.connection()),
      displayName_(x11.display() ? QByteArray(XDisplayString(x11.display())) : qgetenv("DISPLAY")),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root), keptAbove_(connection_, root_)
{
    activeWindow_ = internAtom(connection_, "_NET_ACTIVE_WINDOW");
    state_ = internAtom(connection_, "_NET_WM_STATE");
    above_ = internAtom(connection_, "_NET_WM_STATE_ABOVE");
    staysOnTop_ = internAtom(connection_, "_NET_WM_STATE_STAYS_ON_TOP");
    frameExtents_ = internAtom(connection_, "_NET_FRAME_EXTENTS");
    wmState_ = internAtom(connection_, "WM_STATE");
    needsFrame_ = internAtom(connection_, "_MUTTER_NEEDS_FRAME");
    // Qt already selects the events it tells of: maps, and the properties of
    // its own windows.
    qGuiApp->installNativeEventFilter(this);
}

X11Desktop::~X11Desktop() = default;

FrontMeans &X11Desktop::frontMeans()
{
    qCDebug(x11Log) << "front means:" << keptAbove_.name() << "- an X11 session";
    return keptAbove_;
}

// Qt's X11 side maps a hidden window the moment it stops being minimized,
// before show() states that it stays on top. A window manager reads the
// states only of a window it has yet to take, and removes them from one it
// lets go: without them stated first, it takes the window as an ordinary one.
void X11Desktop::beforeUnminimizingHidden(QWidget &window)
{
    if (!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    const NativeWindow ours = static_cast<NativeWindow>(window.winId());
    std::vector<std::uint32_t> states = propertyValues(ours, state_, XCB_ATOM_ATOM);
    for (const std::uint32_t onTop : {above_, staysOnTop_}) {
        if (std::find(states.begin(), states.end(), onTop) == states.end())
            states.push_back(onTop);
    }
    qCDebug(x11Log) << window.objectName() << "states that it stays above before it stops being minimized";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, ours, state_, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection_);
}

std::optional<QMargins> X11Desktop::frameMargins(QWidget &window)
{
    const NativeWindow ours = static_cast<NativeWindow>(window.winId());
    if (!frames_)
        frames_ = std::make_unique<FrameExtents>(displayName_);
    if (const std::optional<QMargins> frame = frames_->of(ours, window.isVisible(), kFramePatience))
        return *frame / window.devicePixelRatioF();  // the window manager counts the display's own pixels
    qCDebug(x11Log) << window.objectName() << "is placed without its frame: the window manager told none within"
                    << kFramePatience.count() << "ms";
    return std::nullopt;
}

// A window manager may answer late, or not at all, or before it knows the
// frame (mutter 48, whose frames another client draws, answers "none"); it
// states the frame all the same once it has framed the window.
void X11Desktop::followFrame(QWidget &window, FrameStated stated)
{
    const NativeWindow ours = static_cast<NativeWindow>(window.winId());
    if (stated)
        followedFrames_[ours] = {&window, std::move(stated)};
    else
        followedFrames_.erase(ours);
}

void X11Desktop::frameStated(NativeWindow window)
{
    const auto followed = followedFrames_.find(window);
    if (followed == followedFrames_.end())
        return;
    const std::vector<std::uint32_t> sides = propertyValues(window, frameExtents_, XCB_ATOM_CARDINAL);
    if (!followed->second.window) {
        followedFrames_.erase(followed);
        return;
    }
    QWidget &ours = *followed->second.window;
    if (sides.size() != 4)
        return;
    // left, right, top, bottom
    const QMargins frame = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3])) / ours.devicePixelRatioF();
    const std::optional<QPoint> standsAt = standsOnScreen(ours, window);
    if (standsAt)
        qCDebug(x11Log) << ours.objectName() << "is told its frame" << frame << "standing at" << *standsAt;
    else
        qCDebug(x11Log) << ours.objectName() << "is told its frame" << frame << "while still being taken in";
    followed->second.stated(frame, standsAt);
}

// Asked of the server, not of Qt, whose idea of the place lags behind: a
// window being framed may stand anywhere for a moment (mutter 48 reparents
// it into a frame still at the screen's corner), but unmapped, only the
// window manager can have put it there.
std::optional<QPoint> X11Desktop::standsOnScreen(QWidget &window, NativeWindow ours)
{
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, ours), nullptr));
    if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED)
        return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> placed(
        xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, ours, root_, 0, 0), nullptr));
    if (!placed)
        return std::nullopt;
    // Qt keeps a screen's top-left corner where the window system has it and
    // scales from there.
    const QPoint origin = window.screen()->geometry().topLeft();
    return (QPoint(placed->dst_x, placed->dst_y) - origin) / window.devicePixelRatioF() + origin;
}

void X11Desktop::bringForward(QWidget &window)
{
    window.raise();
    requestActivation(connection_, root_, activeWindow_, static_cast<NativeWindow>(window.winId()));
}

QScreen *X11Desktop::screenWhereTheUserWorks()
{
    const Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    if (!pointer)
        return Desktop::screenWhereTheUserWorks();
    const std::vector<NativeWindow> active = propertyValues(root_, activeWindow_, XCB_ATOM_WINDOW);
    const std::optional<QRect> focused =
        !active.empty() && active.front() != 0 ? frameGeometry(active.front()) : std::nullopt;
    return screenFromNativePixels(focused, {pointer->root_x, pointer->root_y});
}

bool X11Desktop::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        const NativeWindow mapped = reinterpret_cast<const xcb_map_notify_event_t *>(event)->window;
        withdrawAgainIfHidden(mapped);
        // Once mapped, the window is framed: a frame stated before any
        // change reached this program is read then.
        frameStated(mapped);
    }
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (change->atom == wmState_)
        takeBackFrameRequestLeftOn(change->window);
    if (change->atom == frameExtents_)
        frameStated(change->window);
    return false;
}

// A window manager may map a window it was asked to map just before the
// program withdrew it, and keep it: mutter 43 through XWayland, when the
// withdrawal comes before it has mapped the window it has framed, lets it go
// mapped and takes it in again as a new one. A window of ours that shows up
// mapped while hidden is withdrawn again, as the ICCCM asks (4.1.4): it is
// mapped now, so the window manager sees it unmapped this time.
void X11Desktop::withdrawAgainIfHidden(NativeWindow window)
{
    if (!isOursAndHidden(window))
        return;
    qCDebug(x11Log).nospace() << "window 0x" << Qt::hex << window
                              << " of ours was mapped while hidden: withdrawn again";
    xcb_unmap_window(connection_, window);
    xcb_unmap_notify_event_t withdrawn{};
    withdrawn.response_type = XCB_UNMAP_NOTIFY;
    withdrawn.event = root_;
    withdrawn.window = window;
    char padded[32] = {};  // the size of every event sent, larger than this one's
    static_assert(sizeof withdrawn <= sizeof padded);
    std::memcpy(padded, &withdrawn, sizeof withdrawn);
    xcb_send_event(connection_, false, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   padded);
    xcb_flush(connection_);
}

// mutter 48 asks its frames client for a frame with a property on the
// window, and takes the property away when it lets the window out of the
// frame. A window it lets go before the frame came keeps the request; the
// frames client then holds a frame for it that nobody uses, and makes none
// the next time mutter asks: the window, shown again, is never mapped. Once
// a hidden window of ours is withdrawn and stands in no frame, a request
// left on it is taken back, as mutter would have.
void X11Desktop::takeBackFrameRequestLeftOn(NativeWindow window)
{
    if (!isOursAndHidden(window) || propertyValues(window, needsFrame_, XCB_ATOM_CARDINAL).empty())
        return;
    constexpr std::uint32_t kWithdrawnState = 0;
    const std::vector<std::uint32_t> state = propertyValues(window, wmState_, wmState_);
    if ((!state.empty() && state.front() != kWithdrawnState) || parentOf(window) != root_)
        return;
    qCDebug(x11Log).nospace() << "window 0x" << Qt::hex << window
                              << " of ours, withdrawn, takes back the request for a frame left on it";
    xcb_delete_property(connection_, window, needsFrame_);
    xcb_flush(connection_);
}

bool X11Desktop::isOursAndHidden(NativeWindow window)
{
    const QWindowList ours = QGuiApplication::topLevelWindows();
    return std::any_of(ours.begin(), ours.end(), [window](const QWindow *candidate) {
        return candidate->handle() && static_cast<NativeWindow>(candidate->winId()) == window && !candidate->isVisible();
    });
}

std::optional<NativeWindow> X11Desktop::parentOf(NativeWindow window)
{
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree)
        return std::nullopt;
    return tree->parent;
}

// Where the window lies on the screen, with the frame the window manager
// put around it.
std::optional<QRect> X11Desktop::frameGeometry(NativeWindow window)
{
    const xcb_get_geometry_cookie_t size = xcb_get_geometry(connection_, window);
    const xcb_translate_coordinates_cookie_t origin = xcb_translate_coordinates(connection_, window, root_, 0, 0);
    const Reply<xcb_get_geometry_reply_t> sized(xcb_get_geometry_reply(connection_, size, nullptr));
    const Reply<xcb_translate_coordinates_reply_t> placed(
        xcb_translate_coordinates_reply(connection_, origin, nullptr));
    if (!sized || !placed)
        return std::nullopt;
    const QRect client(placed->dst_x, placed->dst_y, sized->width, sized->height);
    const std::vector<std::uint32_t> sides = propertyValues(window, frameExtents_, XCB_ATOM_CARDINAL);
    if (sides.size() != 4)
        return client;
    // left, right, top, bottom
    return client.adjusted(-int(sides[0]), -int(sides[2]), int(sides[1]), int(sides[3]));
}

std::vector<std::uint32_t> X11Desktop::propertyValues(NativeWindow window, std::uint32_t property, std::uint32_t type)
{
    return desktop::propertyValues(connection_, window, property, type);
}

} // namespace desktop
