// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/result.h"

#include <QString>

namespace files {

// Delete-by-name rule: removes the file `name` relative to the working
// directory. A name that is the exact name of a file (case as typed) removes
// that file alone, wildcards in it or not. Otherwise "*" and "?" in its last
// part make it a pattern, which takes exactly the files a file list of that
// pattern shows in that folder: regular files (or links to them) whose names
// match ignoring case (see listMatch, regularFiles). Matching files go to the
// desktop's trash (see moveToTrash), so a mistaken delete can be undone; a
// file that no trash takes stays where it is, and the failure names it and
// says why. Nothing is ever removed outright.
// Deletes stay inside the working directory: an absolute name, or one whose
// directory part leads out of it (".." above it, or a symbolic link to a
// folder outside it), is refused and nothing is deleted. The empty name, a
// name that matches nothing and a file that stays are failures; of a pattern,
// the files the trash took are in the trash even so.
struct DeleteCounts {
    int deleted = 0; // files moved to the trash
    int kept = 0;    // files that matched but stayed: no trash took them
};
using DeleteResult = ResultOf<DeleteCounts>;
DeleteResult deleteByName(const QString& name);

} // namespace files
