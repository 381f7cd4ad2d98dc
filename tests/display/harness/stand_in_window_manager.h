#pragma once
// A window manager standing in for a real one on a bare X server, for the
// tests of the program's own windows made in the test process itself. It
// serves from a thread of its own, so that it answers while the program
// waits; what it does of its own accord is what its role says, and the rest
// the test tells it, one step of a real window manager at a time.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace harness {

// Left, right, top, bottom, as _NET_FRAME_EXTENTS lists them.
struct FrameExtents {
    std::uint32_t left, right, top, bottom;
};

class StandInWindowManager {
public:
    enum class Role {
        // Takes none of the windows' requests, and only answers messages.
        Watches,
        // Takes them: places a window as it asks, and holds its request to
        // be mapped until the test maps it.
        MapsWhenTold,
        // Takes them as ICCCM and the EWMH ask, no more: maps what asks to
        // be mapped, stated normal; iconifies on the user's behalf; and lets
        // a window go when its client withdraws it, removing its states.
        MapsAtOnce,
    };
    struct Options {
        Role role = Role::MapsAtOnce;
        // Says on the root window that it answers requests for the frame,
        // and answers each with `frameAnswer`, or not at all.
        bool offersFrameExtents = false;
        std::optional<FrameExtents> frameAnswer = std::nullopt;
    };

    StandInWindowManager(const std::string &display, const Options &options);
    ~StandInWindowManager();
    StandInWindowManager(const StandInWindowManager &) = delete;
    StandInWindowManager &operator=(const StandInWindowManager &) = delete;

    // Whether it took the display: no other window manager holds it.
    bool tookTheDisplay() const { return taken_; }
    int frameRequests() const { return frameRequests_; }

    // Waits, the test's own events going on meanwhile, until it holds this
    // many requests to be mapped.
    bool holds(int requests) const;
    // Maps each window whose request it holds, and the frame it stands in,
    // however late that is.
    void mapHeld();

    // Takes the window in as mutter 48 does before it maps it: states it
    // normal, and asks its frames client for a frame.
    void takeIn(std::uint32_t window);
    static constexpr char kNeedsFrame[] = "_MUTTER_NEEDS_FRAME";
    // Lets the window go as withdrawn, leaving a request for a frame on it.
    void letGo(std::uint32_t window);
    // Takes the window into a frame as mutter 48 does: raised where it
    // stands, then put into a frame not yet placed, at the screen's corner,
    // both before the window can ask where it stands after the first.
    // Returns the frame.
    std::uint32_t frameAtCorner(std::uint32_t window);
    // Puts the window back on the root window, and its frame away.
    void unframe(std::uint32_t window);
    // States the frame the window has, or will have.
    void stateFrame(std::uint32_t window, const FrameExtents &frame);

    // The user minimizes the window, as a click on the title bar's button would.
    void iconify(std::uint32_t window);
    // From now on, learns each change of the window's states as it happens.
    void follow(std::uint32_t window);

    struct MapRequest {
        bool statedFirst;  // the window stated its states before it asked
        std::vector<std::uint32_t> states;
    };
    std::vector<MapRequest> mapRequests(std::uint32_t window) const;
    bool withdrawn(std::uint32_t window) const;

private:
    void serve();
    void handle(const xcb_generic_event_t &event);
    void configureAsAsked(const xcb_configure_request_event_t &request);
    std::vector<std::uint32_t> states(std::uint32_t window);
    void setWmState(std::uint32_t window, std::uint32_t state);

    xcb_connection_t *connection_;
    const Options options_;
    std::uint32_t root_ = 0;
    std::uint32_t wmState_ = 0, netWmState_ = 0, changeState_ = 0, frameRequest_ = 0, frameExtents_ = 0;
    bool taken_ = false;
    std::map<std::uint32_t, std::uint32_t> frames_;  // each framed window's frame; the test's thread only

    // What the serving thread learns, asked by the test's.
    mutable std::mutex mutex_;
    std::map<std::uint32_t, bool> stated_;
    std::vector<std::pair<std::uint32_t, MapRequest>> mapRequests_;
    std::vector<std::uint32_t> held_;
    std::vector<std::uint32_t> withdrawn_;
    std::atomic<int> frameRequests_{0};

    std::atomic<bool> stop_{false};
    std::thread serving_;
};

} // namespace harness
