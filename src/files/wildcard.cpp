// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/wildcard.h"

#include <QList>

#include <algorithm>
#include <type_traits>

namespace files {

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

namespace {

// Whether the `length` units at `name` (UTF-16, or bytes of plain ASCII) end
// with `suffix`, ignoring case. Plain ASCII, as record names and extensions
// mostly are, is compared here; anything else as Qt folds it.
template <class Unit> bool endsWithIgnoringCase(const Unit* name, qsizetype length, QStringView suffix) {
    const qsizetype n = suffix.size();
    if (length < n)
        return false;
    const Unit* tail = name + (length - n);
    const char16_t* s = suffix.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const auto a = char16_t(std::make_unsigned_t<Unit>(tail[i]));
        const char16_t b = s[i];
        if (a == b)
            continue;
        if ((a | b) >= 0x80) {
            if constexpr (sizeof(Unit) == 1)
                return QString::fromLatin1(tail, n).compare(suffix, Qt::CaseInsensitive) == 0;
            else
                return QStringView(tail, n).compare(suffix, Qt::CaseInsensitive) == 0;
        }
        // Two ASCII characters alike but for case are letters one bit apart.
        const char16_t lower = a | 0x20;
        if (lower != (b | 0x20) || lower < 'a' || lower > 'z')
            return false;
    }
    return true;
}

} // namespace

ListPattern::ListPattern(QStringView pattern) : pattern_(pattern) {
    // The lists' own patterns, "*" and an extension, are a suffix test. Kept
    // to ASCII suffixes, where comparing UTF-16 units and comparing whole
    // characters cannot differ.
    if (pattern.startsWith(u'*')) {
        suffix_ = pattern.mid(1);
        suffixOnly_ = std::all_of(suffix_.begin(), suffix_.end(),
                                  [](QChar c) { return c.unicode() < 0x80 && c != u'*' && c != u'?'; });
    }
}

bool ListPattern::matches(QStringView name) const {
    if (suffixOnly_)
        return endsWithIgnoringCase(name.utf16(), name.size(), suffix_);
    return wildcardMatch(pattern_, name, Qt::CaseInsensitive);
}

bool ListPattern::matchesAscii(std::string_view name) const {
    if (suffixOnly_)
        return endsWithIgnoringCase(name.data(), qsizetype(name.size()), suffix_);
    return matches(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

bool listMatch(QStringView name, QStringView pattern) { return ListPattern(pattern).matches(name); }

} // namespace files
