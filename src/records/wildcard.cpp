// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/wildcard.h"

#include <QList>

#include <algorithm>

namespace records {

namespace {

// The code points of `text`; a surrogate that is not part of a pair stands for
// itself, so no two different names ever decode alike.
QList<char32_t> codePoints(QStringView text, Qt::CaseSensitivity cs) {
    QList<char32_t> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points.append(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            points.append(c.unicode());
        }
        if (cs == Qt::CaseInsensitive)
            points.back() = QChar::toCaseFolded(points.back());
    }
    return points;
}

} // namespace

bool wildcardMatch(QStringView pattern, QStringView name, Qt::CaseSensitivity cs) {
    const QList<char32_t> p = codePoints(pattern, cs);
    const QList<char32_t> s = codePoints(name, cs);
    qsizetype pi = 0, si = 0;
    // Where the last star was seen, and the first character of the name it
    // has not yet swallowed: on a mismatch the star takes one more character.
    qsizetype starAt = -1, resumeAt = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == U'*') {
            starAt = pi++;
            resumeAt = si;
        } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (starAt >= 0) {
            pi = starAt + 1;
            si = ++resumeAt;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

QChar firstWildcard(QStringView text) {
    for (const QChar c : text) {
        if (c == u'*' || c == u'?')
            return c;
    }
    return {};
}

bool listMatch(QStringView name, QStringView pattern) {
    // The lists' own patterns, "*" and an extension, are a suffix test. Kept
    // to ASCII suffixes, where comparing UTF-16 units and comparing whole
    // characters cannot differ.
    if (pattern.startsWith(u'*')) {
        const QStringView suffix = pattern.mid(1);
        const bool plainAscii = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            return c.unicode() < 0x80 && c != u'*' && c != u'?';
        });
        // "*" alone is answered here: a null name ends with no empty suffix.
        if (plainAscii)
            return suffix.isEmpty() || name.endsWith(suffix, Qt::CaseInsensitive);
    }
    return wildcardMatch(pattern, name, Qt::CaseInsensitive);
}

} // namespace records
