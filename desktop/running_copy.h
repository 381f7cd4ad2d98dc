#pragma once
// One running copy per user session. The first start holds a lock and listens
// on a local socket beside it, both in the user's runtime folder and named
// after the display; a later start finds the lock taken, asks the running
// copy to show its welcome window, and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace desktop {

class RunningCopy final : public QObject {
    Q_OBJECT
public:
    // Names the lock and the socket after this folder and display.
    RunningCopy(const QString &folder, const QByteArray &display);

    enum class Start {
        First,      // this is the running copy from now on
        HandedOver, // the running copy took the request; this start ends
        NoAnswer,   // a running copy holds the lock but did not answer
    };
    Start start();

    // For the user, when the start could not be handed over.
    QString noAnswerMessage() const;

Q_SIGNALS:
    // A later start asked for the welcome window.
    void welcomeWindowAsked();

private:
    void listen();
    void answer(QLocalSocket *socket);
    Start handOver();

    QString socketPath_;
    QLockFile lock_;
    QLocalServer server_;
};

// The user's runtime folder, where the session's running copy is found.
QString runtimeFolder();
// The display of the session, as the program will use it.
QByteArray sessionDisplay();

} // namespace desktop
