// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_screenshot.h"

#include <QImage>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>

namespace harness {

// Fetches the root window's pixels in one request, copies them into a QImage of the same size and
// writes that as a PNG. The result is false when the display cannot be opened, the pixel layout is
// not the one the copy relies on, or the file cannot be written.
bool saveXScreen(const std::string &display, const std::string &path)
{
    Display *x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes screen{};
    XImage *image = XGetWindowAttributes(x, root, &screen)
        ? XGetImage(x, root, 0, 0, screen.width, screen.height, AllPlanes, ZPixmap)
        : nullptr;
    bool saved = false;
    // Xvfb's 24-bit screens hold each pixel as 0x00RRGGBB in 32 bits, as QImage does.
    if (image && image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00
        && image->blue_mask == 0xFF) {
        QImage picture(screen.width, screen.height, QImage::Format_RGB32);
        // Rows are copied singly because bytes_per_line is the image's own stride and may include
        // padding; at a width of 1600 each copy takes 6400 bytes.
        for (int y = 0; y < screen.height; ++y)
            std::memcpy(picture.scanLine(y), image->data + y * image->bytes_per_line, screen.width * 4);
        saved = picture.save(QString::fromStdString(path), "PNG");
    }
    if (image)
        XDestroyImage(image);
    XCloseDisplay(x);
    return saved;
}

} // namespace harness
