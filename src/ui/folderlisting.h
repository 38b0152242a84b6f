// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// The working folder's regular files (a symbolic link to one counts), read
// once and shared by every file list of the program. The folder is read again
// only when it has changed since: the system's file notifications say so, and
// where the folder cannot be watched, or its file system does not announce
// every change (a network or FUSE folder), it is read at every request. Keyed by the
// folder's absolute path, so a change of working folder reads the new one.
//
// The names matching `pattern` (files::listMatch: wildcards "*" and "?", case
// ignored), sorted by name ignoring case, ties by exact name. For an unchanged
// folder the same shared list is handed out again, so callers can tell
// "unchanged" from its data pointer.
QStringList matchingFiles(const QString& pattern);

// How many times a folder has been read so far.
quint64 folderReads();

// Sort order of the lists: by name ignoring case, ties by exact name.
bool listsBefore(const QString& a, const QString& b);

} // namespace ui
