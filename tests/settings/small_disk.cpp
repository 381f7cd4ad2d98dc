// Runs a program over a small file system of its own: a size-limited tmpfs
// mounted at the folder given, in a mount namespace that ends with the
// program, so that nothing of it is seen or left outside. Root needs only the
// mount namespace; another user enters a user namespace first, as its root.
// Where the system refuses either, it says why and ends with 77 (skipped).
//
//   small_disk FOLDER TMPFS-OPTIONS PROGRAM [ARGUMENT...]
//
// The program finds the folder in ARDENVUE_SMALL_DISK.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int kRefused = 77;

int refused(const char *what)
{
    std::fprintf(stderr, "small_disk: %s: %s\n", what, std::strerror(errno));
    return kRefused;
}

bool writeFile(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: small_disk FOLDER TMPFS-OPTIONS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return refused("no mount namespace");
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return refused("no user and mount namespace");
        if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return refused("no user mapping in the namespace");
    }
    // The mount must not reach the namespace the program came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return refused("mounts not made private");
    if (::mount("ardenvue-small-disk", argv[1], "tmpfs", MS_NOSUID | MS_NODEV, argv[2]) != 0)
        return refused("no tmpfs");
    ::setenv("ARDENVUE_SMALL_DISK", argv[1], 1);
    ::execv(argv[3], argv + 3);
    std::perror("small_disk: exec");
    return 1;
}
