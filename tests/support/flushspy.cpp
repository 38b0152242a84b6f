// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/flushspy.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// Counts calls to fdatasync and notes the device and inode of the last file, by defining that
// function itself and finding the real one with dlsym(RTLD_NEXT). FlushSpy objects only reset,
// switch and read these file-wide atomics, so a second one alive at once would reset the first
// one's results.
std::atomic<bool> watching{false};
std::atomic<int> failure{0};
std::atomic<int> flushes{0};
std::atomic<dev_t> device{0};
std::atomic<ino_t> inode{0};

} // namespace

// Calls from the program reach this definition before the C library's.
extern "C" int fdatasync(int fd) {
    if (watching) {
        ++flushes;
        struct stat info {};
        if (::fstat(fd, &info) == 0) {
            device = info.st_dev;
            inode = info.st_ino;
        }
        if (const int error = failure) {
            errno = error;
            return -1;
        }
    }
    using Flush = int (*)(int);
    static const Flush system = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fdatasync"));
    return system(fd);
}

FlushSpy::FlushSpy(int failWith) {
    flushes = 0;
    device = 0;
    inode = 0;
    failure = failWith;
    // Set last, so a flush on another thread finds the state already reset.
    watching = true;
}

FlushSpy::~FlushSpy() {
    watching = false;
    failure = 0;
}

int FlushSpy::count() const { return flushes; }
dev_t FlushSpy::lastDevice() const { return device; }
ino_t FlushSpy::lastInode() const { return inode; }
