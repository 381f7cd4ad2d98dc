// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_check.h"

#if ARDENVUE_X11
#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>
#endif
#if ARDENVUE_WAYLAND
#include <wayland-client.h>
#endif

namespace desktop {

#if ARDENVUE_X11
namespace {

// Finds out whether a window system can be used by asking it before Qt does. displayProblem picks
// the question from the platform name, and answerWithin runs it on a detached thread, so the
// caller waits a bounded time. The outcome is yes, no or nothing in time, and doesNotAnswer puts
// the last two into words. A build without X11 reports no problem for any display.
enum class Answer { Yes, No, None };

// Neither libxcb nor libwayland has a deadline of its own: the question is
// asked aside, and left there when its answer does not come in time.
Answer answerWithin(std::function<bool()> question, int ms)
{
    // Shared with the thread, which may outlive this call: after a timeout, a late set_value still
    // finds a live promise.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    std::thread([question = std::move(question), answer] { answer->set_value(question()); }).detach();
    if (answered.wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready)
        return Answer::None;
    return answered.get() ? Answer::Yes : Answer::No;
}

QString doesNotAnswer(const QString &display, Answer answer)
{
    return answer == Answer::None
        ? QStringLiteral("%1 does not answer within %2 seconds").arg(display).arg(kDisplayAnswerMs / 1000)
        : QStringLiteral("%1 does not answer").arg(display);
}

bool xDisplayAnswers(const QByteArray &display)
{
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for, and the object released either way.
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A Wayland display is a socket, named absolutely or within the runtime folder.
bool waylandDisplayAnswers(const QByteArray &waylandDisplay)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray path = waylandDisplay.startsWith('/') ? waylandDisplay : runtime + '/' + waylandDisplay;
    sockaddr_un address{};
    // Without a runtime folder, "wayland-0" would become "/wayland-0", a path at the root.
    if (runtime.isEmpty() && !waylandDisplay.startsWith('/'))
        return false;
    // An equal length is refused too: the zeroed address must keep one byte to end the path.
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        if (fd >= 0)
            close(fd);
        return false;
    }
#if ARDENVUE_WAYLAND
    // A stopped compositor still takes connections: only a round trip tells.
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    close(fd);
    wl_display *display = own >= 0 ? wl_display_connect_to_fd(own) : nullptr;
    // A round trip returns the number of events dispatched, so 0 is also an answer; -1 is a
    // failure.
    const bool answers = display && wl_display_roundtrip(display) >= 0;
    if (display)
        wl_display_disconnect(display);
    return answers;
#else
    close(fd);
    return true;
#endif
}

// Qt's Wayland backend comes in a package of its own (qt6-wayland).
bool waylandBackendInstalled()
{
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        if (!QDir(folder + QStringLiteral("/platforms")).entryList({QStringLiteral("libqwayland-*")}).isEmpty())
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> displayProblem(const QByteArray &qtPlatform, const QByteArray &display,
                                      const QByteArray &waylandDisplay)
{
    if (qtPlatform == "xcb") {
        // libxcb takes an empty name as a request to read DISPLAY itself, so it is caught before
        // asking.
        if (display.isEmpty())
            return QStringLiteral("DISPLAY is not set");
        // Captured by copy, since the thread may still be using the name after this function has
        // returned.
        const Answer answer = answerWithin([display] { return xDisplayAnswers(display); }, kDisplayAnswerMs);
        if (answer != Answer::Yes)
            return doesNotAnswer(QStringLiteral("the X display \"%1\"").arg(QString::fromLocal8Bit(display)), answer);
    } else if (qtPlatform == "wayland") {
        const Answer answer
            = answerWithin([waylandDisplay] { return waylandDisplayAnswers(waylandDisplay); }, kDisplayAnswerMs);
        if (answer != Answer::Yes)
            return doesNotAnswer(
                QStringLiteral("the Wayland display \"%1\"").arg(QString::fromLocal8Bit(waylandDisplay)), answer);
        if (!waylandBackendInstalled())
            return QStringLiteral("Qt's Wayland support is not installed (package qt6-wayland)");
    } else if (qtPlatform.isEmpty()) {
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    // Reached by a display that answered, and by other platform names, such as "offscreen", which
    // are not checked.
    return std::nullopt;
}
#else
// Elsewhere the window system is always there.
std::optional<QString> displayProblem(const QByteArray &, const QByteArray &, const QByteArray &)
{
    return std::nullopt;
}
#endif

QString noDisplayMessage(const QString &reason, const QString &program)
{
    // Both values go in with one call, so a "%2" inside the reason is not replaced by the
    // program's name.
    return QStringLiteral("ardenvue: no display to show its windows on (%1); start %2 in your desktop session")
        .arg(reason, program);
}

} // namespace desktop
