// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <sys/types.h>

// Makes chosen system calls of the program fail, or ends the process at
// them, while it lives: by kind of call, by a part of the path the call is
// given (for calls on a descriptor, the path the descriptor was opened on,
// as /proc/self/fd names it; an open that makes an unnamed file, O_TMPFILE,
// has " (unnamed file)" after its folder's path) and by the n-th such call. A test program that
// uses it links tests/support/faultinject.cpp, whose definitions stand in
// for the C library's open, openat, write, fdatasync, fsync, ftruncate,
// close, rename, renameat, renameat2, link, linkat, unlink and mkdir.
//
// One injector at a time; its faults end with it.
class FaultInjector {
public:
    enum class Call { Any, Open, Write, Fdatasync, Fsync, Ftruncate, Close, Rename, Link, Unlink, Mkdir };

    FaultInjector();
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    // The nth call (counting from 1; 0 for every one) of `call` whose path
    // holds `pathPart` (empty for any path) fails with `error` and does
    // nothing. For a rename or link either path may match.
    FaultInjector& fail(Call call, const char* pathPart, int error, int nth = 0);
    // The same, but the process is killed by SIGKILL just before that call
    // (nth 0 is taken as 1): a crash at exactly that instant.
    FaultInjector& killAt(Call call, const char* pathPart, int nth = 1);
    // Runs `action` just before that call (nth 0 is taken as 1), which then
    // goes ahead: another program changing the folder at exactly that instant.
    FaultInjector& runBefore(Call call, const char* pathPart, std::function<void()> action, int nth = 1);

    // How many calls of `call` whose path held `pathPart` were seen since
    // the injector started (failed ones included).
    int count(Call call, const char* pathPart = "") const;
};

// Watches the program's data flushes (fdatasync) while it lives: how many
// there were and which file the last one flushed, and, when given an error
// number, makes every flush fail with it. Built on the same stand-ins, so it
// links tests/support/faultinject.cpp too.
class FlushSpy {
public:
    explicit FlushSpy(int failWith = 0);
    ~FlushSpy();
    FlushSpy(const FlushSpy&) = delete;
    FlushSpy& operator=(const FlushSpy&) = delete;

    int count() const;
    // The device and inode of the file the last flush was given.
    dev_t lastDevice() const;
    ino_t lastInode() const;
};
