// Lets the programs of one more local user into the X server of $DISPLAY, as
// `xhost +si:localuser:NAME` does. The XWayland that a compositor starts
// admits only the compositor's own user; a test run as root starts sway as
// another user and needs its own clients let in.
// Usage: x_access_for_user NAME
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool failed = false;

int noteError(Display *, XErrorEvent *)
{
    failed = true;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: x_access_for_user NAME\n");
        return 2;
    }
    Display *x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "x_access_for_user: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(noteError);
    char type[] = "localuser";
    XServerInterpretedAddress user{static_cast<int>(std::strlen(type)), static_cast<int>(std::strlen(argv[1])), type,
                                   argv[1]};
    XHostAddress host{FamilyServerInterpreted, sizeof user, reinterpret_cast<char *>(&user)};
    XAddHost(x, &host);
    XSync(x, False);
    XCloseDisplay(x);
    return failed ? 1 : 0;
}
