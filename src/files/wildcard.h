// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <string_view>

namespace files {

// True when `name` matches `pattern` as a whole: "*" matches any run of
// characters (none included) and "?" exactly one character; every other
// character stands for itself, case included. Characters are whole code points,
// so a character outside the basic plane (an emoji) is one "?". The match is a
// greedy scan with one fallback point: no regular expression, no recursion,
// and at most length(pattern) x length(name) steps, whatever the pattern.
bool wildcardMatch(QStringView pattern, QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The first wildcard ("*" or "?") in `text`; a null QChar when there is none.
QChar firstWildcard(QStringView text);

// Whether a file list of `pattern` shows the file `name`: a whole-name match
// ignoring case. A wildcard delete takes exactly these names, so "*.ref"
// deletes every file the list of "*.ref" shows and nothing else.
bool listMatch(QStringView name, QStringView pattern);

// listMatch for many names against one pattern: the pattern is looked at
// once. `pattern` must outlive it.
class ListPattern {
public:
    explicit ListPattern(QStringView pattern);
    bool matches(QStringView name) const;
    // The same for a name of plain ASCII, given as its bytes.
    bool matchesAscii(std::string_view name) const;

private:
    QStringView pattern_;
    QStringView suffix_; // the pattern is "*" and this plain ASCII suffix
    bool suffixOnly_ = false;
};

} // namespace files
