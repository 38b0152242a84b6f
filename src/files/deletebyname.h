// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/result.h"

#include <QString>

namespace records {

// Delete-by-name rule: removes the file `name` relative to the working
// directory. A name that is the exact name of a file (case as typed) removes
// that file alone, wildcards in it or not. Otherwise "*" and "?" in its last
// part make it a pattern, which takes exactly the files a file list of that
// pattern shows in that folder: regular files (or links to them) whose names
// match ignoring case (see listMatch, regularFiles). Matching files go to the
// desktop's trash (see moveToTrash), so a mistaken delete can be undone; where
// no trash takes a file it is removed outright, and `removedOutright` says so.
// Deletes stay inside the working directory: an absolute name, or one whose
// directory part leads out of it (".." above it, or a symbolic link to a
// folder outside it), is refused and nothing is deleted. The empty name, a
// name that matches nothing and a file that cannot be removed are failures.
struct DeleteResult : Result {
    int deleted = 0;
    // For the user when some files did not go to the trash: which, and why;
    // empty when every deleted file is in the trash.
    QString removedOutright;
};
DeleteResult deleteByName(const QString& name);

} // namespace records
