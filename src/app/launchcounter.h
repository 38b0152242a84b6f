// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/recordfile.h"

#include <QString>

namespace app {

// The launch counter kept in `path` (data.dat): reads the count, and writes
// the count plus one back. A step that fails is skipped; the text read is
// returned for the main window to show, the empty text when there was none.
// A count that cannot be saved is told on standard error.
// The new count replaces the file whole (records::writeLines), so programs
// started at once never leave it empty; at worst their starts count once.
QString updateLaunchCounter(const QString& path);

// updateLaunchCounter in two steps, for a window that shows the count before
// it saves the next: the text read, and the text to write back.
struct LaunchCount {
    QString shown;
    QString next;
};
LaunchCount readLaunchCounter(const QString& path);
void saveLaunchCount(const QString& path, const QString& next);

// Starts the count again: writes "1" to `path`.
records::Result resetLaunchCounter(const QString& path);

} // namespace app
