// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/nativename.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace files {

// One entry of a folder: its name as the folder holds it, and as shown.
struct FolderEntry {
    NativeName native;
    QString name;
};

// The regular files in the folder `nativeFolder`, in no order: a symbolic link to a regular file counts; a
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
// nativePath takes every shown name back to its entry.
QList<FolderEntry> folderEntries(const NativeName& nativeFolder);

// The names of the same entries one by one, in no order: `take` gets a name
// of plain ASCII without control characters as `plain` (its characters, one
// byte each) with `shown` nullptr, and any other name as its shown text.
// `maybeLinks`, when given, counts the folder's entries that are links, or of
// a type the folder does not tell.
void forEachRegularFile(const NativeName& nativeFolder,
                        const std::function<void(std::string_view plain, QString* shown)>& take,
                        size_t* maybeLinks = nullptr);

// Whether `name` is plain ASCII without control characters: a name that
// reads the same in every encoding, and on every system.
bool isPlainName(std::string_view name);

// The shown names of folderEntries(`folder`).
QStringList regularFiles(const QString& folder);

// The entry a name names, the inverse of the names shown above. Where names
// are bytes, each part of `path` (relative to the working folder, or absolute) is, in
// this order: its bytes, when it holds a byte escape; its UTF-8 bytes, when an
// entry has that name; its windows-1252 bytes, when the code page holds
// every character and an entry has that name; the same two with its control
// pictures read as the characters they show; else its UTF-8 bytes, so that
// files the program makes get UTF-8 names (never a control character). A
// name of plain ASCII costs nothing. Where names are UTF-16, it is the name.
NativeName nativePath(const QString& path);

// nativePath of the single name `name` in the folder `nativeFolder`, which is
// empty for the working folder.
NativeName nativeName(const NativeName& nativeFolder, QStringView name);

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
