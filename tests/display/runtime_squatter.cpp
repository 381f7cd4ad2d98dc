// Another user's squat on the running copy's files: run by a test as that
// user, it makes a folder where the victim's would be, holds a lock there and
// answers every caller on a socket as a running copy would. It writes "ready"
// to its log once it listens, then each caller's user id; it ends when killed.
//
//   runtime_squatter FOLDER MODE KEY LOG [LINK]
//
// MODE is the folder's, in octal; KEY names the files as the program does;
// LINK, if given, is made a symbolic link to the folder.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void note(const std::string &log, const std::string &line)
{
    if (FILE *file = std::fopen(log.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    const std::string folder = argv[1], key = argv[3], log = argv[4];
    const mode_t mode = mode_t(std::strtol(argv[2], nullptr, 8));
    if (mkdir(folder.c_str(), 0700) != 0 || chmod(folder.c_str(), mode) != 0)
        return 3;
    if (argc > 5 && symlink(folder.c_str(), argv[5]) != 0)
        return 4;

    const std::string lock = folder + "/ardenvue-" + key + ".lock";
    const int lockFd = open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    if (lockFd < 0 || flock(lockFd, LOCK_EX) != 0 || write(lockFd, "1\n", 2) != 2)
        return 5;

    const std::string path = folder + "/ardenvue-" + key + ".socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || chmod(path.c_str(), 0777) != 0 || listen(listener, 16) != 0)
        return 6;
    note(log, "ready");

    for (;;) {
        const int caller = accept(listener, nullptr, nullptr);
        if (caller < 0)
            continue;
        ucred peer{};
        socklen_t size = sizeof(peer);
        getsockopt(caller, SOL_SOCKET, SO_PEERCRED, &peer, &size);
        note(log, std::to_string(peer.uid));
        char line[64];
        if (recv(caller, line, sizeof(line), 0) > 0)
            send(caller, "done\n", 5, MSG_NOSIGNAL);
        close(caller);
    }
}
