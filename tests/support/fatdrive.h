// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A FAT file system of its own, as on a USB stick: an image file formatted
// with mkfs.vfat beside `mountPoint` and mounted there read-write with
// fusefat while the object lives. On destruction it is unmounted by its path
// (fusermount -u), after leaving it should the working folder be inside.
class FatDrive {
public:
    explicit FatDrive(const QString& mountPoint);
    ~FatDrive();
    FatDrive(const FatDrive&) = delete;
    FatDrive& operator=(const FatDrive&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted.
    QString error() const { return error_; }
    QString top() const { return mountPoint_; }

    // Why no FUSE file system can be mounted here at all (no /dev/fuse);
    // empty where one can.
    static QString unavailable();

private:
    QString mountPoint_;
    bool mounted_ = false;
    QString error_;
};

// Skips the test where FUSE itself is unavailable; else mounts a FAT drive
// at `mountPoint` as `name`, failing the test where it cannot.
#define MOUNT_FAT_DRIVE(name, mountPoint)                                                                    \
    if (const QString why = FatDrive::unavailable(); !why.isEmpty())                                         \
        QSKIP(qPrintable(why));                                                                              \
    FatDrive name(mountPoint);                                                                               \
    QVERIFY2(name.mounted(), qPrintable(name.error()))
