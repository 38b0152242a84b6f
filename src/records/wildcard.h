// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

namespace records {

// True when `name` matches `pattern` as a whole: "*" matches any run of
// characters (none included) and "?" exactly one character; every other
// character stands for itself, case included. Characters are whole code points,
// so a character outside the basic plane (an emoji) is one "?". The match is a
// greedy scan with one fallback point: no regular expression, no recursion,
// and at most length(pattern) x length(name) steps, whatever the pattern.
// Deletes match case as the file system does; file lists ignore it.
bool wildcardMatch(QStringView pattern, QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace records
