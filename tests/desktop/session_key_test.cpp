// The key a running copy is known by comes from the socket its window-system
// connection reached, so that every name for one X server gives one key, and
// two servers never share one.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_key.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A listening socket, and a connection to it as an X client holds one.
class Connection {
public:
    // A path starting with '@' names the abstract namespace.
    static Connection unixSocket(const QByteArray &path)
    {
        Connection c;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), path.size());
        // An abstract name is exactly the bytes counted here, its '@' turned into the leading zero
        // byte. A path in the file system also counts its ending zero, which the cleared address
        // already holds. With two bytes before sun_path, "@ab" gives 2 + 3 = 5 and "/ab" gives 6.
        socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size());
        if (path.startsWith('@'))
            address.sun_path[0] = '\0';
        else
            size += 1;
        c.link(AF_UNIX, reinterpret_cast<sockaddr *>(&address), size);
        return c;
    }

    // On an address of this host, at any free port.
    static Connection tcp(const QByteArray &ip)
    {
        // The port stays 0 in the cleared address, so the system picks a free one at bind; it is
        // asked for afterwards, since the expected key depends on it.
        Connection c;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, ip.constData(), &address.sin_addr);
        c.link(AF_INET, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        sockaddr_in bound{};
        socklen_t size = sizeof(bound);
        getsockname(c.server_, reinterpret_cast<sockaddr *>(&bound), &size);
        c.port_ = ntohs(bound.sin_port);
        return c;
    }

    // Takes the descriptors and leaves -1 behind, so that the emptied object closes nothing.
    // Declaring this also rules out copies, which would close the same descriptors twice.
    Connection(Connection &&other) noexcept
        : server_(std::exchange(other.server_, -1)), client_(std::exchange(other.client_, -1)), port_(other.port_)
    {
    }
    // Closing does not remove a socket's file, so a path in the file system can be bound only once
    // while its folder lasts; the tests give each connection a path of its own.
    ~Connection()
    {
        for (const int fd : {server_, client_}) {
            if (fd >= 0)
                close(fd);
        }
    }

    // -1 when any step of the connection failed, which tests check before they ask for a key. The
    // descriptor still belongs to this object and is closed with it.
    int client() const { return client_; }
    int port() const { return port_; }

private:
    Connection() = default;
    // Listens and connects in one thread without ever accepting: the connection completes in the
    // listen queue. When a step fails, client_ is left at -1.
    void link(int family, sockaddr *address, socklen_t size)
    {
        server_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(server_, address, size) != 0 || listen(server_, 4) != 0)
            return;
        // Bound to port 0, so the real port has to be filled in before connecting. This writes
        // into the caller's address.
        if (family == AF_INET)
            getsockname(server_, address, &size);
        client_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(client_, address, size) != 0) {
            close(client_);
            client_ = -1;
        }
    }

    int server_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// An address of this host that is not a loopback one, if it has one.
QByteArray ownAddress()
{
    // Takes the first IPv4 address that does not start with 127. An empty result, also when the
    // list cannot be read, makes the test skip that row.
    ifaddrs *addresses = nullptr;
    QByteArray found;
    if (getifaddrs(&addresses) != 0)
        return found;
    for (ifaddrs *a = addresses; a && found.isEmpty(); a = a->ifa_next) {
        // An interface may be listed without any address.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(a->ifa_addr)->sin_addr, text, sizeof(text));
        if (!QByteArray(text).startsWith("127."))
            found = text;
    }
    freeifaddrs(addresses);
    return found;
}

// Between one and kLongestSessionKey characters, from a short list that leaves out the slash, the
// space and the colon.
bool safeInAFileName(const QString &key)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9._-]{1,%1}$").arg(desktop::kLongestSessionKey));
    return safe.match(key).hasMatch();
}

} // namespace

// Sockets and names of the usual form must give an exact key. For unusual ones the tests ask only
// that the keys fit in a file name and differ from each other, so how such a key is built may
// change without touching them.
class SessionKeyTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private Q_SLOTS:
    void xServerSocketGivesItsDisplayNumber_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("the X server's socket in the file system")
            << folder_.filePath(".X11-unix/X7").toLocal8Bit() << "x7";
        // Abstract names are not kept apart by a temporary folder, so the process number keeps two
        // runs at the same time from asking for one name.
        QTest::newRow("the X server's socket in the abstract namespace")
            << QByteArray("@ardenvue-test-") + QByteArray::number(getpid()) + "/.X11-unix/X7" << "x7";
        QTest::newRow("a display number of several digits") << folder_.filePath(".X11-unix/X1024").toLocal8Bit()
                                                             << "x1024";
    }
    void xServerSocketGivesItsDisplayNumber()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, key);
        // bind makes no folders, so the socket's folder must be there first. It may already stand
        // from an earlier row.
        QVERIFY(QDir().mkpath(folder_.filePath(".X11-unix")));
        const Connection connection = Connection::unixSocket(path);
        QVERIFY(connection.client() >= 0);
        QCOMPARE(desktop::xServerKey(connection.client()), key);
    }

    // TCP port 6000 + N is display N. This host's own addresses reach the
    // same server as its local socket; the key says nothing of the address.
    void tcpToThisHostGivesItsDisplayNumber_data()
    {
        QTest::addColumn<QByteArray>("ip");
        QTest::newRow("loopback") << QByteArray("127.0.0.1");
        QTest::newRow("another loopback address, as the host's own name may give") << QByteArray("127.0.1.1");
        // Looked up while the table is built; it is empty on a host with loopback only, and the
        // row is then skipped.
        QTest::newRow("the host's own network address") << ownAddress();
    }
    void tcpToThisHostGivesItsDisplayNumber()
    {
        QFETCH(QByteArray, ip);
        if (ip.isEmpty())
            QSKIP("this host has no network address but loopback");
        const Connection connection = Connection::tcp(ip);
        QVERIFY(connection.client() >= 0);
        // The port is whatever was free: 40123 would have to give x34123. The same formula holds
        // for every address in the table, so an address that found its way into the key would fail
        // here.
        QCOMPARE(desktop::xServerKey(connection.client()), QStringLiteral("x%1").arg(connection.port() - 6000));
    }

    void otherSocketsGiveKeysOfTheirOwn()
    {
        QVERIFY(QDir().mkpath(folder_.filePath("others")));
        // The temporary connection lives until the whole expression is done, so its descriptor is
        // still open while the key is made and closed before the next one.
        const auto keyAt = [&](const char *name) {
            return desktop::xServerKey(Connection::unixSocket(folder_.filePath(name).toLocal8Bit()).client());
        };
        // An X7 outside .X11-unix, and names close to each other. The colon and the trailing space
        // may not stand in a key, yet dropping them must not make two of these the same.
        const QStringList keys = {keyAt("others/X7"), keyAt("others/X8"), keyAt("others/xserver"),
                                  keyAt("others/xserver:7"), keyAt("others/X7 ")};
        for (const QString &key : keys)
            QVERIFY2(safeInAFileName(key), qPrintable(keys.join(" | ")));
        // A set keeps one of each, so equal sizes mean that no two keys are alike.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }

    void waylandSocketGivesItsName_data()
    {
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QString>("key");
        // The bare name and the whole path must give the same key, since both can name one socket.
        QTest::newRow("named within the runtime folder") << QByteArray("wayland-1") << "wl-wayland-1";
        QTest::newRow("named by its whole path") << QByteArray("/run/user/1000/wayland-1") << "wl-wayland-1";
        QTest::newRow("not named: libwayland's default") << QByteArray() << "wl-wayland-0";
    }
    void waylandSocketGivesItsName()
    {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QString, key);
        QCOMPARE(desktop::waylandKey(waylandDisplay), key);
    }

    void unusualWaylandNamesGiveSafeKeysOfTheirOwn()
    {
        const Connection x17 = Connection::unixSocket(folder_.filePath("X17").toLocal8Bit());
        // Replacing the space by an underscore would make the first two alike. The third has
        // slashes and ends in x17, close to the X socket's name, so keys must also differ between
        // the two functions. The 200 letters try the length as the others try the characters.
        const QStringList keys = {desktop::waylandKey("wayland 1"), desktop::waylandKey("wayland_1"),
                                  desktop::waylandKey("../../etc/x17"), desktop::waylandKey(QByteArray(200, 'w')),
                                  desktop::xServerKey(x17.client())};
        for (const QString &key : keys)
            QVERIFY2(safeInAFileName(key), qPrintable(keys.join(" | ")));
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }
};

// Needs neither an X server nor a Wayland compositor: the sockets are the test's own, and the
// Wayland keys are made from names alone.
QTEST_GUILESS_MAIN(SessionKeyTest)
#include "session_key_test.moc"
