#pragma once
// How a window is shown as it wishes, whatever the window system: the steps
// of a showing in the order window systems need them, each window system's
// own part asked of its desktop, and the means that keeps it in front.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop.h"

#include <QObject>
#include <functional>
#include <map>

namespace desktop {

class WindowShowing final : public QObject {
public:
    explicit WindowShowing(Desktop &desktop) : desktop_(desktop) {}

    void show(QWidget &window, const Wish &wish);
    void hide(QWidget &window);
    void hidden(QWidget &window, bool byWindowSystem);
    void moveKeptWindows(const std::function<FrontMeans *(QWidget &window, FrontMeans &keptBy)> &means);

private:
    struct Shown {
        Wish wish;
        FrontMeans *means = nullptr;  // of the latest showing
        bool shownBefore = false;
        bool kept = false;  // kept in front now, by `means`
        // Shown as an ordinary window this time, whatever the session offers.
        bool ordinary = false;
        // How the next showing comes: as wished at first, then as the user left it.
        bool maximizedWhenHidden = false;
    };

    Shown &record(QWidget &window, const Wish &wish);
    void showHidden(QWidget &window, Shown &shown, bool firstShowing);
    void takeWorkArea(QWidget &window, Shown &shown);
    void placeOnMonitor(QWidget &window, const Shown &shown, bool firstShowing);
    void leaveRemovedMonitor(QWidget &window);
    void showAgain(QWidget &window, Shown &shown, FrontMeans &means);

    Desktop &desktop_;
    std::map<QWidget *, Shown> shown_;
};

} // namespace desktop
