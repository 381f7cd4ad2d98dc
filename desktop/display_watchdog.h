// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt connects to the display anew when the application is made, and asks it
// more before the first window shows, all without a deadline: a display that
// stops answering meanwhile would hold the start for ever, showing nothing.
// While armed, this asks the display again at every kDisplayAnswerMs; once
// it does not answer, the start ends with the message that says so. A start
// that is only slow, on a busy machine, is left alone.
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace desktop {

class DisplayWatchdog {
public:
    // The display as the check takes it, and the program's name for the message.
    DisplayWatchdog(QByteArray qtPlatform, QByteArray display, QByteArray waylandDisplay, QString program);
    ~DisplayWatchdog();
    DisplayWatchdog(const DisplayWatchdog &) = delete;
    DisplayWatchdog &operator=(const DisplayWatchdog &) = delete;

    // Once the first window can show: from then on it costs nothing.
    void disarm();

private:
    void watch();

    const QByteArray qtPlatform_, display_, waylandDisplay_;
    const QString program_;
    std::mutex mutex_;
    std::condition_variable disarmed_;
    bool armed_ = true;
    std::thread thread_;
};

} // namespace desktop
