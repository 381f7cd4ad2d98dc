#pragma once
// What a person sees on a screenshot of the output, told by colour. The
// user's window is pure green (#00FF00), a colour the program never paints;
// the notice and the main window are centred on the monitor and show an eye;
// the break window fills the work area and its background is white.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <string>

namespace harness {

// The user's windows are painted in it.
constexpr unsigned long kUserGreen = 0x00FF00;

class Screenshot {
public:
    // A PNG or PPM file.
    explicit Screenshot(const std::string &path);
    bool isValid() const { return !image_.isNull(); }

    // Shares from 0 to 1: of the user's green in the middle of the output,
    // and of green and of white over all of it.
    double greenInMiddle() const;
    double greenOverall() const;
    double whiteOverall() const;

    // The user's window covers the middle of the output.
    bool showsUserWindowInMiddle() const;
    // Something else covers it: the notice, or the main window.
    bool showsCycleWindowInMiddle() const;
    // The break window covers the output.
    bool showsBreakWindow() const;
    // Nothing but the user's window, filling the output as a full-screen one
    // does: no window of ours, framed or bare.
    bool showsOnlyUserWindow() const;

    // The shares, for a message: "middle 98% green; output 2% white, 97% green".
    std::string describe() const;

private:
    QImage image_;
};

} // namespace harness
