// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/folderfiles.h"

#include <algorithm>
#include <iterator>

namespace files {

namespace {

FileSystemProbe probe = nullptr;

} // namespace

bool isPlainName(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) >= 0x20 && uchar(c) < 0x7F; });
}

QStringList regularFiles(const QString& folder) {
    QStringList names;
    const QList<FolderEntry> entries = folderEntries(nativePath(folder));
    names.reserve(entries.size());
    for (const FolderEntry& entry : entries)
        names.append(entry.name);
    return names;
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
    const auto value = quint32(quint64(type) & 0xFFFFFFFFu);
    return std::find(std::begin(kUnannounced), std::end(kUnannounced), value) == std::end(kUnannounced);
}

bool folderAnnouncesChanges(const QString& folder) {
    const std::optional<qint64> type = probe ? probe(folder) : fileSystemType(folder);
    return type && announcesChanges(*type);
}

void setFileSystemProbe(FileSystemProbe newProbe) { probe = newProbe; }

} // namespace files
