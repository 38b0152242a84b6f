// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

// Watches the program's data flushes (fdatasync) while it lives: how many
// there were and which file the last one flushed, and, when given an error
// number, makes every flush fail with it. A test program that uses it links
// tests/support/flushspy.cpp, which stands in for the system's fdatasync.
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
