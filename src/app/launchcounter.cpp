// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/launchcounter.h"

#include "records/numbers.h"

namespace app {

// Every step goes on when the one before failed: a missing file reads as the
// empty text, a text that is no number writes an empty line, and a write that
// fails (such as through a link that leads out of the folder) is skipped,
// with one line on standard error that says why.
LaunchCount readLaunchCounter(const QString& path) {
    LaunchCount count;
    count.shown = records::readFields(path, 1).value.fields.value(0);
    if (const auto value = records::readNumber(count.shown))
        count.next = records::numberText(*value + 1);
    return count;
}

void saveLaunchCount(const QString& path, const QString& next) {
    if (const records::Result written = records::writeLines(path, {records::Line{next}}); !written)
        qWarning("The launch count was not saved: %s", qUtf8Printable(written.error));
}

QString updateLaunchCounter(const QString& path) {
    const LaunchCount count = readLaunchCounter(path);
    saveLaunchCount(path, count.next);
    return count.shown;
}

records::Result resetLaunchCounter(const QString& path) {
    return records::writeLines(path, {records::Line{QStringLiteral("1")}});
}

} // namespace app
