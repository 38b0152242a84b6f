// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/folderfiles.h"

#include "records/codepage.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace records {

namespace {

// Lists the regular files of a folder and translates between the bytes a file system stores for a
// name and the text shown for it. The listing tries ASCII, then UTF-8, then windows-1252;
// nativeName and nativePath go the other way and look on the disk to learn which encoding a name
// has. Apart from that, a file system's type number decides whether a folder counts as announcing
// its changes, and a replaceable probe can supply that number.
bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

#ifdef Q_OS_UNIX
// lstat does not follow links, so a broken link still counts as an existing entry.
bool entryExists(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}
#endif

// While null, folderAnnouncesChanges asks fileSystemType instead.
FileSystemProbe probe = nullptr;

} // namespace

void forEachRegularFile(const QByteArray& nativeFolder,
                        const std::function<void(const char* native, size_t length, QString&& name)>& take,
                        size_t* maybeLinks) {
#ifdef Q_OS_UNIX
    // A folder that cannot be opened ends here without a call to `take`, so callers cannot tell it
    // from an empty one.
    DIR* dir = ::opendir(nativeFolder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        bool regular = entry->d_type == DT_REG;
        // Some file systems leave the type unknown, so those entries need a stat too. They are
        // counted with the links, which makes the count an upper bound.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            if (maybeLinks)
                ++*maybeLinks;
            // A link counts when it leads to a regular file; a broken one does not.
            struct stat st;
            regular = ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular)
            continue;
        const size_t length = std::strlen(entry->d_name);
        const QByteArrayView native(entry->d_name, qsizetype(length));
        QString name;
        if (std::all_of(native.begin(), native.end(), [](char c) { return uchar(c) < 0x80; })) {
            // The common case: plain ASCII reads the same in every encoding.
            name = QString::fromLatin1(native);
        } else if (std::optional<QString> utf8 = decodeUtf8(native.toByteArray())) {
            name = *std::move(utf8);
        } else {
            // Example: the lone byte E9 is not valid UTF-8 and reads as "é" here. If the folder
            // also holds "é" stored as C3 A9, this entry gets its escaped name instead.
            name = decodeCp1252(native.toByteArray());
            // The same text as another entry's UTF-8 name would lead back to
            // that entry (nativeName prefers UTF-8): this one shows escaped.
            struct stat st;
            if (::fstatat(dirFd, name.toUtf8().constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                name = escapedFileName(native.toByteArray());
        }
        // The bytes belong to the directory stream and may be overwritten by the next readdir, so
        // `take` must copy what it keeps.
        take(entry->d_name, length, std::move(name));
    }
    ::closedir(dir);
#else
    if (maybeLinks)
        ++*maybeLinks; // unknown here: every change reads the folder again
    for (const QString& name :
         QDir(QFile::decodeName(nativeFolder)).entryList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        const QByteArray native = QFile::encodeName(name);
        take(native.constData(), size_t(native.size()), QString(name));
    }
#endif
}

QList<FolderEntry> folderEntries(const QByteArray& nativeFolder) {
    QList<FolderEntry> entries;
    forEachRegularFile(nativeFolder, [&entries](const char* native, size_t length, QString&& name) {
        entries.append({QByteArray(native, qsizetype(length)), std::move(name)});
    });
    return entries;
}

QStringList regularFiles(const QString& folder) {
    QStringList names;
    const QList<FolderEntry> entries = folderEntries(QFile::encodeName(folder));
    names.reserve(entries.size());
    for (const FolderEntry& entry : entries)
        names.append(entry.name);
    return names;
}

// Finds the stored bytes for a shown name. ASCII names return at once, without touching the disk,
// because both encodings agree on them.
QByteArray nativeName(const QByteArray& nativeFolder, QStringView name) {
    if (isAscii(name))
        return name.toLatin1();
    const QByteArray utf8 = encodeUtf8FileName(name);
#ifdef Q_OS_UNIX
    if (hasEscapedByte(name))
        return utf8;
    // An empty folder gives an empty prefix, so the lookup is relative to the working directory;
    // "data" becomes "data/", and an existing slash is not doubled.
    const QByteArray prefix =
        nativeFolder.isEmpty() || nativeFolder.endsWith('/') ? nativeFolder : nativeFolder + '/';
    // UTF-8 must be tried before windows-1252: the listing escapes a windows-1252 name that
    // clashes with a UTF-8 one, relying on this order.
    if (entryExists(prefix + utf8))
        return utf8;
    if (!firstUnencodable(name.toString())) {
        const QByteArray cp1252 = encodeCp1252(name.toString());
        if (entryExists(prefix + cp1252))
            return cp1252;
    }
#else
    Q_UNUSED(nativeFolder);
#endif
    // Neither form exists, as for a file yet to be created: the name is UTF-8.
    return utf8;
}

QByteArray nativePath(const QString& path) {
    if (isAscii(path))
        return path.toLatin1();
    // Holds the part already translated, which serves as the folder in which the next part is
    // looked up. For "é/ü", "é" is settled first, then "ü" is sought inside the folder under its
    // stored bytes.
    QByteArray native;
    native.reserve(path.size() * 2);
    qsizetype from = 0;
    while (true) {
        const qsizetype slash = path.indexOf(u'/', from);
        const QStringView part = QStringView(path).sliced(from, (slash < 0 ? path.size() : slash) - from);
        native += nativeName(native, part);
        if (slash < 0)
            break;
        native += '/';
        from = slash + 1;
    }
    return native;
}

bool announcesChanges(qint64 type) {
    // The f_type values of linux/magic.h and of the file systems that keep their own.
    constexpr quint32 kUnannounced[] = {
        0x6969,     // NFS
        0x517B,     // SMB (smbfs)
        0xFE534D42, // SMB2
        0xFF534D42, // CIFS
        0x65735546, // FUSE: sshfs, rclone, virtiofs, GlusterFS, ...
        0x5346414F, // AFS (OpenAFS)
        0x6B414653, // kAFS
        0x73757245, // Coda
        0x00C36400, // Ceph
        0x0BD00BD0, // Lustre
        0x01021997, // 9p (v9fs): virtual machine and WSL shares
        0x564C,     // NetWare (NCP)
        0x01161970, // GFS2
        0x7461636F, // OCFS2
        0x47504653, // GPFS
        0x20030528, // OrangeFS (PVFS2)
        0x786F4256, // VirtualBox shared folders (vboxsf)
    };
    // The type may arrive sign-extended from a 32-bit field: 0xFFFFFFFFFF534D42 must be cut to
    // 0xFF534D42 to match the table.
    const auto value = quint32(quint64(type) & 0xFFFFFFFFu);
    return std::find(std::begin(kUnannounced), std::end(kUnannounced), value) == std::end(kUnannounced);
}

std::optional<qint64> fileSystemType(const QString& folder) {
#ifdef Q_OS_LINUX
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    return qint64(info.f_type);
#else
    Q_UNUSED(folder);
    return std::nullopt;
#endif
}

bool folderAnnouncesChanges(const QString& folder) {
    const std::optional<qint64> type = probe ? probe(folder) : fileSystemType(folder);
    // An unknown type counts as not announcing, so callers do not wait for notices that may never
    // come.
    return type && announcesChanges(*type);
}

void setFileSystemProbe(FileSystemProbe newProbe) { probe = newProbe; }

} // namespace records
