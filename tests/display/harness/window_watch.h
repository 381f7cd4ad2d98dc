#pragma once
// Watches an X display from outside, the way a user sees it: which top-level
// windows are mapped, when they map and unmap, their stacking and state. The
// programs watched are not changed in any way.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"
#include "rect.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace harness {

using WindowId = unsigned long;

class WindowWatch {
public:
    struct Event {
        Clock::time_point at;  // when the event reached us
        WindowId window;       // the program's own window, not the frame around it
        std::string title;
        bool mapped;           // or unmapped (also when destroyed)
    };

    explicit WindowWatch(const std::string &display);
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    // For a caller that waits on other files too.
    int fd() const;
    // Takes in whatever events have arrived; never blocks.
    void pump();

    const std::vector<Event> &events() const { return events_; }

    // Waits, taking in events, until the condition holds or the time is up.
    bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout);
    // The first event from index `from` on that maps (or unmaps) a window
    // of this title, other than those in `except`.
    std::optional<Event> waitForEvent(const std::string &title, bool mapped, std::size_t from,
                                      std::chrono::milliseconds timeout, const std::vector<WindowId> &except = {});

    // Mapped windows of this title, in the order they mapped.
    std::vector<WindowId> mapped(const std::string &title) const;
    bool isMapped(WindowId window) const;
    // Whether the window is mapped on the server now, ahead of the events taken in:
    // what was read of a window just before it is no longer viewable may be
    // the window manager letting it go, its frame and states already removed.
    bool isViewableNow(WindowId window);

    // What the window manager says: bottom to top, the focused window, and a window's states.
    std::vector<WindowId> stacking();
    WindowId activeWindow();
    bool isMaximized(WindowId window);
    // Where the window lies on the screen, the window manager's frame around it included.
    Rect frameGeometry(WindowId window);
    // Where the window itself lies, without the frame.
    Rect clientGeometry(WindowId window);
    // The part of the screen that windows may cover, without panels and docks.
    Rect workArea();
    // The process that made the window, as it says (_NET_WM_PID); 0 if it does not.
    long processOf(WindowId window);

    // What a user does through the window manager.
    void closeThroughFrame(WindowId window);
    void activate(WindowId window);
    void minimize(WindowId window);

    // Changes a property of the root window, which wakes every program that
    // listens there: one whose clock was just sped up looks at it afresh.
    void nudge();

private:
    struct Known {
        std::string title;
        bool mapped = false;
    };
    void handleMapped(WindowId topLevel);
    void record(WindowId window, bool mapped);
    std::optional<WindowId> findTitled(WindowId window, int depth);
    std::optional<WindowId> findTitled(WindowId window, int depth, bool managedOnly);
    bool isManaged(WindowId window);
    std::string title(WindowId window);
    bool isMutterFrame(WindowId window);
    void sendToWindowManager(WindowId window, const char *message, long first, long second);

    Display *x_;
    std::map<WindowId, Known> known_;
    std::set<WindowId> frames_;  // mutter's, whose client may be put in after the frame maps
    std::vector<Event> events_;
};

} // namespace harness
