// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

namespace files {

// One entry of a folder: its name as the folder holds it, and as shown.
struct FolderEntry {
    QByteArray native;
    QString name;
};

// The regular files in the folder `nativeFolder` (its path as the file system
// holds it), in no order: a symbolic link to a regular file counts; a
// folder, a broken link, a FIFO, a socket and a device do not. Dot files
// count. The file lists show these files and a wildcard delete takes its
// matches from them, so the two never disagree.
//
// Names are shown as decodeFileName reads them: UTF-8, or
// windows-1252 for a name that is not valid UTF-8 (files copied from older
// systems), with each C0 control character and DEL as its control picture
// (withControlPictures), which a one-line box keeps. Only when that text
// would lead to another entry (the windows-1252 reading is another entry's
// UTF-8 name, or the pictures are another's own name), or the name holds a
// control character without a picture, is the name shown escaped instead
// (escapedFileName), so that no two entries ever show the same text.
// nativePath takes every shown name back to its entry's bytes.
QList<FolderEntry> folderEntries(const QByteArray& nativeFolder);

// The same entries one by one, in no order: `take` gets each name's bytes
// and its shown text, or nullptr for a name of plain ASCII without control
// characters, which shows as its bytes. `maybeLinks`, when given, counts the
// folder's entries that are links, or of a type the folder does not tell.
void forEachRegularFile(const QByteArray& nativeFolder,
                        const std::function<void(const char* native, size_t length, QString* shown)>& take,
                        size_t* maybeLinks = nullptr);

// Whether `length` bytes at `native` are plain ASCII without control
// characters: a name that reads the same in every encoding.
bool isPlainName(const char* native, size_t length);

// The shown names of folderEntries(`folder`).
QStringList regularFiles(const QString& folder);

// The bytes of the entry a name names, the inverse of the names shown above.
// Each part of `path` (relative to the working folder, or absolute) is, in
// this order: its bytes, when it holds a byte escape; its UTF-8 bytes, when an
// entry has that name; its windows-1252 bytes, when the code page holds
// every character and an entry has that name; the same two with its control
// pictures read as the characters they show; else its UTF-8 bytes, so that
// files the program makes get UTF-8 names (never a control character). A
// name of plain ASCII costs nothing.
QByteArray nativePath(const QString& path);

// nativePath of the single name `name` in the folder `nativeFolder`, which is
// empty for the working folder.
QByteArray nativeName(const QByteArray& nativeFolder, QStringView name);

// Whether the system announces every change of the names in a folder on a
// file system of type `type` (statfs f_type). Not on network file systems,
// whose other clients change the folder unseen (NFS, SMB, CIFS, AFS, Coda,
// Ceph, Lustre, 9p, NetWare), nor on cluster file systems shared by several
// machines (GFS2, OCFS2, GPFS, OrangeFS), nor on FUSE mounts (sshfs, rclone,
// virtiofs, ...) and the shared folders of virtual machines (vboxsf), whose
// contents change behind the kernel's back.
bool announcesChanges(qint64 type);

// The file system type of `folder`, as statfs gives it; none when it cannot be had.
std::optional<qint64> fileSystemType(const QString& folder);

// Whether a watch of `folder` hears of every change to its names; false when
// its file system cannot be told.
bool folderAnnouncesChanges(const QString& folder);

// For tests: folderAnnouncesChanges then takes the file system type from
// `probe` instead of statfs. nullptr restores statfs.
using FileSystemProbe = std::optional<qint64> (*)(const QString& folder);
void setFileSystemProbe(FileSystemProbe probe);

} // namespace files
