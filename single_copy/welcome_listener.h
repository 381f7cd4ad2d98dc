// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running copy's socket, where a later start asks for the welcome window.
// It serves only processes of its own user. Whatever its clients do, it goes
// on listening: it serves a handful at once, letting go of the oldest for a
// newcomer, hangs up on one that has not asked within moments, and listens
// afresh whenever listening fails. A flood of connections costs it a few at
// each turn of the event loop, never the loop itself, and nothing it keeps.
#include <QObject>
#include <QString>
#include <QTimer>
#include <list>

class QSocketNotifier;

namespace single_copy {

class WelcomeListener final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostCallers = 8;
    static constexpr int kCallerTimeMs = 2000;
    // Connections taken from the queue before the event loop has its turn again.
    static constexpr int kMostTakenPerTurn = 16;

    // How long a caller may take to ask; tests give a shorter time.
    explicit WelcomeListener(QString path, int callerTimeMs = kCallerTimeMs);
    // Removes its socket, unless something else has taken its place.
    ~WelcomeListener() override;

    // Listens at the path, clearing whatever stands there. When it cannot, it
    // says why on standard error and tries again later, less often each time.
    void listen();
    bool isListening() const { return fd_ >= 0; }
    // Listening, and its socket is still the one at the path.
    bool standsAtItsPath() const;

Q_SIGNALS:
    void welcomeAsked();

private:
    class Caller;

    void takeCallers();
    void admit(int fd);
    bool heardAll(int fd, QByteArray &heard);
    void hear(Caller *caller);
    void hangUp(Caller *caller);
    void stopListening();
    void tryAgainLater(const QString &problem);

    QString path_;
    int callerTimeMs_;
    int fd_ = -1;
    // Which file its socket is, to know it again at the path.
    quint64 device_ = 0;
    quint64 inode_ = 0;
    QSocketNotifier *incoming_ = nullptr;
    std::list<Caller *> callers_;  // oldest first; owned
    QTimer retry_;
    int retryMs_;
    bool failing_ = false;
    QTimer resume_;  // after the process ran out of file descriptors
};

} // namespace single_copy
