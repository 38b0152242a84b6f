// SPDX-License-Identifier: GPL-3.0-or-later
// The wildcard matcher against a small reference model (a table over every
// pair of positions), on whole characters, with and without case; and the
// file lists' match (with its suffix shortcut) against the same model
// ignoring case.

#include "files/wildcard.h"
#include "check.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace {

QList<char32_t> points(const QString& text, bool fold) {
    QList<char32_t> out;
    for (char32_t c : text.toUcs4())
        out.append(fold ? QChar::toCaseFolded(c) : c);
    return out;
}

// match[i][j]: the first i characters of the pattern match the first j of the name.
bool reference(const QList<char32_t>& p, const QList<char32_t>& s) {
    std::vector<std::vector<char>> match(p.size() + 1, std::vector<char>(s.size() + 1, 0));
    match[0][0] = 1;
    for (qsizetype i = 1; i <= p.size(); ++i) {
        match[i][0] = p[i - 1] == U'*' && match[i - 1][0];
        for (qsizetype j = 1; j <= s.size(); ++j) {
            if (p[i - 1] == U'*')
                match[i][j] = match[i - 1][j] || match[i][j - 1];
            else
                match[i][j] = (p[i - 1] == U'?' || p[i - 1] == s[j - 1]) && match[i - 1][j - 1];
        }
    }
    return match[p.size()][s.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The pattern, a NUL, then the name, both UTF-8.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0 || bytes.size() > 4096)
        return 0;
    const QString pattern = QString::fromUtf8(bytes.left(nul));
    const QString name = QString::fromUtf8(bytes.mid(nul + 1));
    for (bool fold : {false, true}) {
        const bool got = files::wildcardMatch(pattern, name, fold ? Qt::CaseInsensitive : Qt::CaseSensitive);
        const bool want = reference(points(pattern, fold), points(name, fold));
        FUZZ_CHECK(got == want, "\"%s\" against \"%s\" (%s case): %d, expected %d", qPrintable(pattern),
                   qPrintable(name), fold ? "ignoring" : "minding", got, want);
    }
    const bool listed = files::listMatch(name, pattern);
    const bool want = reference(points(pattern, true), points(name, true));
    FUZZ_CHECK(listed == want, "list of \"%s\" shows \"%s\": %d, expected %d", qPrintable(pattern),
               qPrintable(name), listed, want);
    return 0;
}
