// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/posting.h"

#include "files/codepage.h"

#include <QStringList>

namespace match {

namespace {

// Tab stays; every other control character is shown, never sent as it is.
QString withoutControls(QString line) {
    for (QChar& c : line) {
        const char16_t u = c.unicode();
        if (u == u'\t')
            continue;
        if (u < 0x20 || u == 0x7F)
            c = files::withControlPictures(QString(c)).at(0);
        else if (u >= 0x80 && u < 0xA0)
            c = QChar(char16_t(0xFFFD));
    }
    return line;
}

// BBCode has no escape character. An empty italic pair after each "[" keeps
// it from opening a tag ("[b]" in a name stays "[b]" on the page) on every
// board that knows [i], and shows nothing itself.
QString escapedBBCode(const QString& line) {
    QString escaped = line;
    escaped.replace(u'[', QStringLiteral("[[i][/i]"));
    return escaped;
}

bool isTitle(const QStringList& lines, qsizetype i) {
    return (i == 0 || lines.at(i - 1).isEmpty()) &&
           (lines.at(i) == u"Singles Match" || lines.at(i) == u"Hardcore Match");
}

} // namespace

std::optional<PostFormat> postFormatNamed(const QString& name) {
    const QString n = name.toLower();
    if (n == u"text")
        return PostFormat::Text;
    if (n == u"bbcode")
        return PostFormat::BBCode;
    if (n == u"html")
        return PostFormat::Html;
    return std::nullopt;
}

QByteArray postWriteUp(const QByteArray& bytes, PostFormat format) {
    QStringList lines = files::decodeCp1252(bytes).split(u'\n');
    // The line end after the last line starts no line of its own.
    if (lines.last().isEmpty())
        lines.removeLast();
    QString out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines[i] = line;
        const bool title = isTitle(lines, i);
        line = withoutControls(line);
        switch (format) {
        case PostFormat::Text:
            out += line;
            break;
        case PostFormat::BBCode:
            line = escapedBBCode(line);
            out += title ? QStringLiteral("[b]%1[/b]").arg(line) : line;
            break;
        case PostFormat::Html:
            line = line.toHtmlEscaped();
            out += title ? QStringLiteral("<p><strong>%1</strong></p>").arg(line)
                         : QStringLiteral("<p>%1</p>").arg(line);
            break;
        }
        out += u'\n';
    }
    return out.toUtf8();
}

} // namespace match
