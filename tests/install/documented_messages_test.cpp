// The messages the README and the manual page quote are the program's own,
// to the character, and each window the program may show in place of its
// own windows is quoted in both: the program's messages are taken from the
// functions that make them, never from a copy.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_messages.h"
#include "display_check.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// A compositor that answers a client's round trips and nothing else: enough
// for the display check to find a display, so that it goes on to Qt's support.
class RoundTripCompositor {
public:
    explicit RoundTripCompositor(const QString &path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || listen(fd_, 4) != 0)
            return;
        thread_ = std::thread([this] { serve(); });
    }
    ~RoundTripCompositor()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            close(fd_);
    }
    bool listening() const { return thread_.joinable(); }

private:
    void serve()
    {
        pollfd incoming{fd_, POLLIN, 0};
        while (!done_ && poll(&incoming, 1, 50) == 0) {
        }
        const int client = done_ ? -1 : accept(fd_, nullptr, nullptr);
        for (quint32 message[3]; client >= 0 && !done_;) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, 50) == 0)
                continue;
            // Each request: object, size and opcode, then its arguments.
            if (recv(client, message, 8, MSG_WAITALL) != 8)
                break;
            const quint32 size = message[1] >> 16, opcode = message[1] & 0xffff;
            char arguments[256];
            if (size < 8 || size - 8 > sizeof(arguments) || recv(client, arguments, size - 8, MSG_WAITALL) != ssize_t(size - 8))
                break;
            if (message[0] == 1 && opcode == 0 && size == 12) {  // wl_display.sync: its callback is done
                std::memcpy(&message[0], arguments, 4);
                message[1] = (12 << 16) | 0;
                message[2] = 0;
                send(client, message, sizeof(message), MSG_NOSIGNAL);
            }
        }
        if (client >= 0)
            close(client);
    }

    int fd_ = -1;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Every message a user may meet instead of the program's windows, as the
// program makes it, with these for what varies.
QStringList programMessages()
{
    const QString program = QStringLiteral("ardenvue");
    QStringList messages;
    QTemporaryDir folder;
    // Qt's Wayland support as a machine without it has it: not at all.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({folder.path()});
    RoundTripCompositor compositor(folder.filePath("wayland-0"));
    for (const auto &[platform, display, wayland] :
         {std::tuple<QByteArray, QByteArray, QByteArray>{"", "", ""},
          {"xcb", "", ""},
          {"wayland", "", QFile::encodeName(folder.filePath("wayland-0"))}}) {
        if (const auto problem = desktop::displayProblem(platform, display, wayland))
            messages << desktop::noDisplayMessage(*problem, program);
    }
    QCoreApplication::setLibraryPaths(libraryPaths);

    const QString lock = "/run/user/1000/ardenvue-x0.lock", socket = "/run/user/1000/ardenvue-x0.socket";
    using single_copy::CopyMessage;
    for (const CopyMessage &message :
         {single_copy::noAnswerMessage({"process 1234 (ardenvue)", true, lock, socket, 5000}),
          single_copy::noAnswerMessage({{}, false, lock, socket, 5000}),
          single_copy::noAnswerMessage({{}, true, lock, socket, 5000}),
          single_copy::startsUnsureMessage(single_copy::CannotLook::NoPlace, "the user database names no home"),
          single_copy::startsUnsureMessage(single_copy::CannotLook::LockUnusable,
                                           "no lock file " + lock + ": No space left on device")})
        messages << message.line << message.headline << message.advice;
    return messages;
}

QStringList windowHeadlines()
{
    QStringList headlines;
    for (const single_copy::CopyMessage &message :
         {single_copy::noAnswerMessage({"process 1234 (ardenvue)", true, "l", "s", 5000}),
          single_copy::noAnswerMessage({{}, true, "l", "s", 5000}),
          single_copy::startsUnsureMessage(single_copy::CannotLook::NoPlace, "p")})
        headlines << message.headline;
    return headlines;
}

QString section(const QString &text, const QString &start, const QString &nextStart)
{
    const qsizetype from = text.indexOf(start);
    const qsizetype to = from < 0 ? -1 : text.indexOf(nextStart, from + start.size());
    return from < 0 ? QString() : text.mid(from, to < 0 ? -1 : to - from);
}

// The messages a document quotes where it tells what they mean: the
// README's troubleshooting in bold, the manual page's diagnostics as tags.
QStringList quotes(const QString &document)
{
    QFile file(QStringLiteral(ARDENVUE_SOURCE_DIR "/") + document);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList found;
    if (document.endsWith(".md")) {
        static const QRegularExpression bold(QStringLiteral("\\*\\*\"([^\"]+)\"\\*\\*"));
        for (const auto &match : bold.globalMatch(section(text, "## Troubleshooting", "\n---")))
            found << match.captured(1).simplified();
    } else {
        static const QRegularExpression tag(QStringLiteral("\\n\\.TP\\n\\.B \"(.+)\"\\n"));
        for (const auto &match : tag.globalMatch(section(text, ".SH DIAGNOSTICS", "\n.SH ")))
            found << match.captured(1)
                         .replace("\\-", "-")
                         .replace("\\(dq", "\"")
                         .replace(QRegularExpression("\\\\fI[^\\\\]*\\\\fP"), "...");
    }
    return found;
}

// What stands for a varying part in a quote: "..." or "(...)".
bool saysWhatTheProgramSays(const QString &quote, const QStringList &messages)
{
    QStringList parts = quote.split("...");
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    const QRegularExpression said(parts.join(".*"));
    return std::any_of(messages.begin(), messages.end(), [&](const QString &m) { return said.match(m).hasMatch(); });
}

} // namespace

class DocumentedMessagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quotesAreTheProgramsWords_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("quote");  // none: the document quotes nothing where it should
        for (const char *document : {"README.md", "packaging/ardenvue.1.in"}) {
            const QStringList quoted = quotes(document);
            if (quoted.isEmpty())
                QTest::addRow("%s quotes nothing", document) << QString(document) << QString();
            for (const QString &quote : quoted)
                QTest::addRow("%s: %s", document, qPrintable(quote)) << QString(document) << quote;
        }
    }
    void quotesAreTheProgramsWords()
    {
        QFETCH(QString, document);
        QFETCH(QString, quote);
        QVERIFY2(!quote.isEmpty(), qPrintable(document + " quotes no messages where it should"));
        const QStringList messages = programMessages();
        QVERIFY2(saysWhatTheProgramSays(quote, messages),
                 qPrintable("the program never says \"" + quote + "\"; it says:\n" + messages.join('\n')));
    }

    void everyWindowIsQuoted_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("headline");
        for (const char *document : {"README.md", "packaging/ardenvue.1.in"}) {
            for (const QString &headline : windowHeadlines())
                QTest::addRow("%s: %s", document, qPrintable(headline)) << QString(document) << headline;
        }
    }
    void everyWindowIsQuoted()
    {
        QFETCH(QString, document);
        QFETCH(QString, headline);
        QVERIFY2(quotes(document).contains(headline), qPrintable(quotes(document).join('\n')));
    }
};

QTEST_GUILESS_MAIN(DocumentedMessagesTest)
#include "documented_messages_test.moc"
