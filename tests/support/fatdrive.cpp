// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fatdrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs `program` to its end; empty when it succeeded, else what went wrong.
QString run(const QString& program, const QStringList& arguments) {
    // Falls back to the sbin folders, where mkfs.vfat often lives and which an ordinary user's
    // PATH may leave out.
    const QString found = QStandardPaths::findExecutable(program).isEmpty()
                              ? QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin"})
                              : QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return program + " is not installed (scripts/setup.sh installs it)";
    QProcess process;
    // Merged so that the text read after a failure holds what the program wrote to stderr too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(found, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return program + " did not run: " + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + " failed: " + QString::fromLocal8Bit(process.readAll());
    return {};
}

// The device number of the file system holding `path`, or 0 when stat fails.
dev_t deviceOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : dev_t(0);
}

} // namespace

QString FatDrive::unavailable() {
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return QStringLiteral(
            "FUSE is unavailable here (no usable /dev/fuse), so no FAT drive can be mounted");
    return {};
}

// Each step that fails sets error_ and returns with mounted_ still false, so the destructor then
// unmounts nothing. The path is made absolute here because the working folder may change before
// the unmount.
FatDrive::FatDrive(const QString& mountPoint) : mountPoint_(QFileInfo(mountPoint).absoluteFilePath()) {
    const QString image = mountPoint_ + ".img";
    QFile file(image);
    // 32 << 20 is 33554432 bytes (32 MiB); resize gives the image its length without writing data.
    if (!QDir().mkpath(mountPoint_) || !file.open(QIODevice::WriteOnly) || !file.resize(32 << 20)) {
        error_ = "cannot make " + image + ": " + file.errorString();
        return;
    }
    file.close();
    if (QString failed = run("mkfs.vfat", {"-F", "16", image}); !failed.isEmpty()) {
        error_ = failed;
        return;
    }
    // fusefat mounts before it goes to the background, so the drive is
    // there once it returns.
    if (QString failed = run("fusefat", {"-o", "rw+", image, mountPoint_}); !failed.isEmpty()) {
        error_ = failed;
        return;
    }
    // A mounted folder lies on another device than its parent; equal numbers mean it is still a
    // plain folder.
    mounted_ = deviceOf(mountPoint_) != deviceOf(mountPoint_ + "/..");
    if (!mounted_)
        error_ = "fusefat returned, but nothing is mounted at " + mountPoint_;
}

FatDrive::~FatDrive() {
    if (!mounted_)
        return;
    const QString here = QDir::currentPath();
    // A working folder inside keeps the mount busy, and a plain unmount would fail. The added
    // slash keeps a sibling such as /tmp/usb2 from matching /tmp/usb.
    if (here == mountPoint_ || here.startsWith(mountPoint_ + '/'))
        QDir::setCurrent(mountPoint_ + "/..");
    const QString fusermount =
        QStandardPaths::findExecutable("fusermount").isEmpty() ? "fusermount3" : "fusermount";
    // If something still holds the drive, -z detaches it at once and finishes when the last use
    // ends.
    if (!run(fusermount, {"-u", mountPoint_}).isEmpty())
        run(fusermount, {"-u", "-z", mountPoint_});
}
