#include "running_copy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace desktop {

namespace {

// The one request a later start makes, and the running copy's reply.
constexpr char kWelcomeRequest[] = "welcome\n";
constexpr char kDone[] = "done\n";
constexpr qint64 kLongestLine = 64;

// How long a later start looks for the running copy, and how often it looks
// while the running copy has taken the lock but does not listen yet.
constexpr qint64 kHandOverMs = 5000;
constexpr int kRetryMs = 50;

QString fileNameFor(const QByteArray &display)
{
    QString name = QStringLiteral("ardenvue");
    if (!display.isEmpty()) {
        name += QLatin1Char('-');
        for (const char c : display) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                || c == '-' || c == '_';
            name += plain ? QLatin1Char(c) : QLatin1Char('_');
        }
    }
    return name;
}

} // namespace

QString runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

QByteArray sessionDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    return display.isEmpty() ? qgetenv("WAYLAND_DISPLAY") : display;
}

RunningCopy::RunningCopy(const QString &folder, const QByteArray &display)
    : socketPath_(folder + QLatin1Char('/') + fileNameFor(display) + QStringLiteral(".socket")),
      lock_(folder + QLatin1Char('/') + fileNameFor(display) + QStringLiteral(".lock"))
{
    // A running copy's lock never grows stale with age; one left by a copy
    // that crashed or was killed is known by its dead process.
    lock_.setStaleLockTime(0);
}

RunningCopy::Start RunningCopy::start()
{
    if (lock_.tryLock(0)) {
        listen();
        return Start::First;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
        // Better two copies than a reminder that does not run at all.
        std::fprintf(stderr, "ardenvue: cannot tell whether it already runs (no lock file in %s); starting anyway\n",
                     qPrintable(QDir::toNativeSeparators(QFileInfo(socketPath_).path())));
        return Start::First;
    }
    return handOver();
}

QString RunningCopy::noAnswerMessage() const
{
    return QStringLiteral("ardenvue: it already runs, but the running copy did not answer at %1")
        .arg(QDir::toNativeSeparators(socketPath_));
}

void RunningCopy::listen()
{
    // A socket left by a copy that crashed or was killed.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath_)) {
        std::fprintf(stderr, "ardenvue: a second start will not find this one: %s\n",
                     qPrintable(server_.errorString()));
        return;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_.nextPendingConnection())
            answer(socket);
    });
}

void RunningCopy::answer(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kLongestLine)
                socket->abort();
            return;
        }
        if (socket->readLine(kLongestLine + 1) == kWelcomeRequest) {
            Q_EMIT welcomeWindowAsked();
            socket->write(kDone);
            socket->flush();
        }
        socket->disconnectFromServer();
    });
}

RunningCopy::Start RunningCopy::handOver()
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const auto left = [&] { return static_cast<int>(std::max<qint64>(0, kHandOverMs - waited.elapsed())); };
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(left())) {
            socket.write(kWelcomeRequest);
            socket.waitForBytesWritten(left());
            while (!socket.canReadLine() && socket.waitForReadyRead(left())) {
            }
            return socket.readLine(kLongestLine + 1) == kDone ? Start::HandedOver : Start::NoAnswer;
        }
        if (waited.elapsed() >= kHandOverMs)
            return Start::NoAnswer;
        QThread::msleep(kRetryMs);
        // The copy that held the lock may have ended meanwhile.
        if (lock_.tryLock(0)) {
            listen();
            return Start::First;
        }
    }
}

} // namespace desktop
