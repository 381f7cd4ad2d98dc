// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_server.h"

#include "leftover_guard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace harness {

namespace {

// Xvfb -displayfd writes the number of the display it took, once it listens.
std::string readDisplayNumber(int fd)
{
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    char c = 0;
    // Reads byte by byte, waiting up to 10 seconds for each, until the newline, the end of the
    // pipe or a timeout. "99\n" gives number "99" and so the display ":99".
    while (poll(&ready, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    return ":" + number;
}

// openbox announces itself on the root window once it manages windows.
bool windowManagerRunning(const std::string &display)
{
    Display *x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // A missing property still returns Success, only with no items, so the count is what tells
    // whether the window manager has announced itself.
    const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success && count == 1;
    if (data)
        XFree(data);
    XCloseDisplay(x);
    return found;
}

// openbox announces itself before it has finished starting, and what is
// asked of it meanwhile is lost: a window mapped then is never managed, nor
// shown. A window of ours that it manages (ICCCM's WM_STATE on it), asked for
// again until it is, shows that it has started.
bool windowManagerManages(const std::string &display, std::chrono::milliseconds timeout)
{
    Display *x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom wmState = XInternAtom(x, "WM_STATE", False);
    XSelectInput(x, probe, PropertyChangeMask);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The first request is due at once, so the first pass of the loop maps the probe; later ones
    // follow at steps of 200 ms.
    auto askAgain = std::chrono::steady_clock::now();
    bool managed = false;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        if (std::chrono::steady_clock::now() >= askAgain) {
            // Once a window manager is in charge of the root window, the server passes this on to
            // it as a request instead of mapping the window itself. Repeating it makes up for a
            // request that was lost during the start.
            XMapWindow(x, probe);
            askAgain += std::chrono::milliseconds(200);
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // WM_STATE has itself as its type. While the property is missing the call succeeds with a
        // count of 0, so the count must be checked too.
        managed = XGetWindowProperty(x, probe, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data)
                == Success
            && count > 0;
        if (data)
            XFree(data);
        // Only the arrival of events matters, not their content. XPending also sends buffered
        // requests, and emptying the queue lets the poll below wait for something new.
        while (XPending(x) > 0) {
            XEvent ignored;
            XNextEvent(x, &ignored);
        }
        pollfd ready{ConnectionNumber(x), POLLIN, 0};
        // A change of a property on the probe ends this wait early; otherwise the property is
        // looked up again after 20 ms.
        if (!managed)
            poll(&ready, 1, 20);
    }
    XDestroyWindow(x, probe);
    XCloseDisplay(x);
    return managed;
}

// icewm's task bar comes a moment after icewm manages windows; until it has
// taken its strip of the screen, the work area is the whole screen.
bool taskBarReserved(const std::string &display)
{
    Display *x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // Xlib hands out items of format 32 as longs, whatever the size of a long, hence the cast
    // below. The four items are x, y, width and height of the first desktop's work area.
    const bool read = XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False), 0, 4, False,
                                         XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && format == 32 && count == 4;
    // Only the height is compared: on a screen 900 high, a work area of 900 means no bar yet, and
    // one of 870 means that the bar has its strip.
    const bool reserved =
        read && reinterpret_cast<const unsigned long *>(data)[3] < static_cast<unsigned long>(DisplayHeight(x, 0));
    if (data)
        XFree(data);
    XCloseDisplay(x);
    return reserved;
}

// The executable to look for and run, which for kwin differs from what name() returns. Absent
// gives null, so callers must rule it out before using the result as a string.
const char *programOf(XServer::WindowManager manager)
{
    switch (manager) {
    case XServer::WindowManager::Absent: return nullptr;
    case XServer::WindowManager::Openbox: return "openbox";
    case XServer::WindowManager::IceWM: return "icewm";
    case XServer::WindowManager::Mutter: return "mutter";
    case XServer::WindowManager::KWin: return "kwin_x11";
    }
    return nullptr;
}

// How each window manager is started; mutter and kwin expect a session bus.
std::vector<std::string> commandFor(XServer::WindowManager manager)
{
    std::vector<std::string> command;
    const bool wantsBus = manager == XServer::WindowManager::Mutter || manager == XServer::WindowManager::KWin;
    // Without dbus-run-session the window manager is still started, just with no bus of its own.
    if (wantsBus && onPath("dbus-run-session"))
        command = {"dbus-run-session", "--"};
    command.push_back(programOf(manager));
    if (manager == XServer::WindowManager::Mutter)
        command.insert(command.end(), {"--replace", "--x11"});
    if (manager == XServer::WindowManager::KWin)
        command.push_back("--replace");
    return command;
}

} // namespace

XServer::XServer(WindowManager manager, const std::string &screen, const std::vector<MonitorArea> &monitors, Tcp tcp)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    // Keeps the reading end out of the programs started from here; Xvfb is to have the writing end
    // only.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    // The checks below each open and close a connection. With -noreset the server keeps its state
    // when the last client leaves, instead of starting afresh.
    server_ = std::make_unique<ChildProcess>(ChildProcess::Options{
        .arguments = {"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen,
                      tcp == Tcp::On ? "-listen" : "-nolisten", "tcp", "-noreset"},
        .inheritedFd = pipeFds[1],
    });
    // Must come before the read: while this process held a writing end, an Xvfb that died early
    // would not show as the end of the pipe, and the read would wait out its timeout.
    close(pipeFds[1]);
    display_ = readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    forgetRunningCopyOfDisplayAtEnd(display_);
    if (!monitors.empty() && !splitIntoMonitors(display_, monitors))
        throw std::runtime_error("Xvfb refused the monitors");

    if (manager != WindowManager::Absent) {
        const char *temporary = std::getenv("TMPDIR");
        // An unset and an empty TMPDIR both fall back to /tmp. mkdtemp writes the final name over
        // the X's in this string and makes the folder for this user alone, as a runtime folder
        // must be.
        std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/ardenvue-wm-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no folder for the window manager");
        folder_ = pattern;
        std::filesystem::create_directory(folder_ + "/home");
        manager_ = std::make_unique<ChildProcess>(ChildProcess::Options{
            .arguments = commandFor(manager),
            .display = display_,
            .environment = {"HOME=" + folder_ + "/home", "XDG_RUNTIME_DIR=" + folder_},
            .ownSession = true,
        });
        // Up to 2000 pauses of 10 ms, so at least 20 seconds, before giving up. Running out is not
        // an error yet; ready() below asks again and decides.
        for (int i = 0; i < 2000 && !windowManagerRunning(display_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto ready = [&] {
            if (!windowManagerRunning(display_) || !windowManagerManages(display_, std::chrono::seconds(30)))
                return false;
            // For other window managers the condition fails at once and nothing is waited for;
            // icewm gets up to 3000 pauses of 10 ms for its bar.
            for (int i = 0; manager == WindowManager::IceWM && i < 3000 && !taskBarReserved(display_); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return manager != WindowManager::IceWM || taskBarReserved(display_);
        };
        // The destructor does not run when a constructor throws, so the folder is removed here,
        // after the window manager that uses it has been let go. The server goes with its member.
        if (!ready()) {
            manager_.reset();
            std::filesystem::remove_all(folder_);
            throw std::runtime_error(std::string(name(manager)) + " did not start");
        }
    }
}

XServer::~XServer()
{
    // The reverse of the start: the window manager goes while its server still runs, and the
    // folder only once nobody uses it.
    manager_.reset();
    server_.reset();
    if (!folder_.empty()) {
        // The overload with an error code does not throw for a file that cannot be removed, which
        // in a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool XServer::available(WindowManager manager)
{
    // Absent is tested first, so that the null from programOf() never reaches onPath().
    return onPath("Xvfb") && (manager == WindowManager::Absent || onPath(programOf(manager)));
}

const char *XServer::name(WindowManager manager)
{
    switch (manager) {
    case WindowManager::Absent: return "no window manager";
    case WindowManager::Openbox: return "openbox";
    case WindowManager::IceWM: return "icewm";
    case WindowManager::Mutter: return "mutter";
    case WindowManager::KWin: return "kwin";
    }
    return "";
}

std::optional<XServer::WindowManager> XServer::named(const std::string &name)
{
    // Absent is left out, so its text "no window manager" finds nothing, like any unknown name.
    // "kwin" is found, but "kwin_x11" is not, since the comparison is with name().
    for (const WindowManager manager :
         {WindowManager::Openbox, WindowManager::IceWM, WindowManager::Mutter, WindowManager::KWin}) {
        if (name == XServer::name(manager))
            return manager;
    }
    return std::nullopt;
}

} // namespace harness
