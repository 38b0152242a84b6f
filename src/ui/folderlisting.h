// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/namelist.h"

#include <QList>
#include <QString>

#include <cstddef>

namespace ui {

// The working folder's regular files (a symbolic link to one counts), read
// once and shared by every file list of the program. The folder is read again
// only when it has changed since: the system's file notifications say so, and
// where the folder cannot be watched, or its file system does not announce
// every change (a network or FUSE folder), it is read at every request. Keyed by the
// folder's absolute path, so a change of working folder reads the new one.
//
// The names matching `pattern` (files::listMatch: wildcards "*" and "?", case
// ignored), sorted by name ignoring case, ties by exact name (listsBefore).
// For an unchanged folder the same shared list is handed out again, so
// callers can tell "unchanged" by NameList::sharesRows.
NameList matchingFiles(const QString& pattern);

// One name that came into the list of the folder's files, or left it.
struct NameChange {
    QString name;
    bool added;
};

// What a list of the names matching `pattern` must do to show the folder as
// it is now, when it last showed it at `generation` (0: never). Either
// nothing, or the changes of its names since then, in order, or (after the
// folder was read whole, or the list is new or far behind) the `whole` list
// as matchingFiles gives it. The folder is read whole when the notifications
// cannot say what changed: they overflowed, the folder itself moved or went,
// a name of the change is not plain ASCII or is a link, or the folder is not
// watched.
struct ListChanges {
    quint64 generation = 0; // the folder's, to be handed in next time
    bool whole = false;
    NameList names;            // when whole
    QList<NameChange> changes; // otherwise
};
ListChanges listChanges(const QString& pattern, quint64 generation);

// For tests: more names than `limit` in the notifications since last asked
// read the folder whole, as an overflowed queue does; 0: no limit but the
// kernel's own queue.
void setWatchNamesLimit(size_t limit);

// How many times a folder has been read so far.
quint64 folderReads();

} // namespace ui
