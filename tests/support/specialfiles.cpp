// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/specialfiles.h"

#include <QFile>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Creates FIFOs, sockets, links to /dev/zero and folders, names them in words and checks that an
// entry is of a given kind. The three functions switch over the same kinds, so a new kind needs a
// case in each. Watchdog limits how long the process may run while it lives.
void makeSpecialEntry(const QString& name, SpecialEntry kind) {
    const QByteArray path = QFile::encodeName(name);
    switch (kind) {
    case SpecialEntry::Fifo:
        QVERIFY2(::mkfifo(path.constData(), 0644) == 0, strerror(errno));
        break;
    case SpecialEntry::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The strict comparison leaves at least one byte of the zeroed address as terminator.
        QVERIFY(size_t(path.size()) < sizeof address.sun_path);
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::close(fd);
        QVERIFY2(bound == 0, strerror(errno));
        break;
    }
    case SpecialEntry::LinkToDevZero:
        QVERIFY2(::symlink("/dev/zero", path.constData()) == 0, strerror(errno));
        break;
    case SpecialEntry::Folder:
        QVERIFY2(::mkdir(path.constData(), 0755) == 0, strerror(errno));
        break;
    }
}

QString specialEntryWord(SpecialEntry kind) {
    switch (kind) {
    case SpecialEntry::Fifo:
        return "a FIFO";
    case SpecialEntry::Socket:
        return "a socket";
    // Names what the link leads to, not the link.
    case SpecialEntry::LinkToDevZero:
        return "a character device";
    case SpecialEntry::Folder:
        return "a folder";
    }
    return {};
}

bool isSpecialEntry(const QString& name, SpecialEntry kind) {
    struct stat info {};
    // lstat() does not follow links, so a link is seen as one and not as the device behind it.
    if (::lstat(QFile::encodeName(name).constData(), &info) != 0)
        return false;
    switch (kind) {
    case SpecialEntry::Fifo:
        return S_ISFIFO(info.st_mode);
    case SpecialEntry::Socket:
        return S_ISSOCK(info.st_mode);
    case SpecialEntry::LinkToDevZero:
        return S_ISLNK(info.st_mode) && QFile::symLinkTarget(name) == "/dev/zero";
    case SpecialEntry::Folder:
        return S_ISDIR(info.st_mode);
    }
    return false;
}

// When the time runs out SIGALRM ends the process, unless it is handled. A process has one alarm,
// so a second Watchdog replaces the first one's.
Watchdog::Watchdog(unsigned seconds) { ::alarm(seconds); }

Watchdog::~Watchdog() { ::alarm(0); }
