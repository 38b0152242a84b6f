// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/recordkind.h"

#include "records/wildcard.h"

namespace records {

namespace {

QStringList numbered(const QString& what, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("%1 %2").arg(what).arg(i));
    return names;
}

std::vector<RecordKind> makeKinds() {
    const QStringList staff = {QStringLiteral("name"), QStringLiteral("heel or face letter")};
    return {
        {".fed",
         "*.fed",
         "Form6 Efed Attributes",
         {"president's name", "e-fed initials", "e-fed name", "web URL", "president's e-mail"}},
        {".wre", "*.wre", "Form4 E-fed Rosters", {"name", "finisher", "hometown", "height", "weight"}},
        {".are", "*.are", "Form3 Arenas", {"arena name", "maximum capacity"}},
        // A gimmick has one to ten moves; the list holds the longest record.
        {".gim", "*.gim", "Form5 Gimmicks", QStringList{"gimmick name"} + numbered("move", 10)},
        {".ref", "*.ref", "Form8 Referees", staff},
        {".ann", "*.ann", "Form9 Announcers", staff},
        {".comm", "*.comm", "Form10 Commentators", staff},
        {".titl", "*.titl", "Form13 Titles", {"title name", "singles or tag"}},
        {".gml", "*.gml", "Form18 Move Lists", numbered("move", 20)},
        {".wpf", "*.wpf", "Form2 Game Players", {"name", "energy", "finisher", "money", "wins", "loses"}},
        {".sav", "*.sav", "", {}},
    };
}

} // namespace

const std::vector<RecordKind>& recordKinds() {
    static const std::vector<RecordKind> kinds = makeKinds();
    return kinds;
}

const RecordKind* recordKind(const QString& extension) {
    for (const RecordKind& kind : recordKinds()) {
        if (kind.extension == extension)
            return &kind;
    }
    return nullptr;
}

QString listPattern(const QString& extension) {
    const RecordKind* kind = recordKind(extension);
    Q_ASSERT_X(kind, "listPattern", qPrintable(extension));
    return kind ? kind->pattern : QString();
}

QString recordFileName(const QString& answer, const QString& extension) { return answer + extension; }

Result checkSaveName(const QString& fileName) {
    const QChar wildcard = firstWildcard(fileName);
    if (wildcard.isNull())
        return {};
    return Result::failure(
        QStringLiteral(
            "Cannot save \"%1\": a file name cannot hold the character \"%2\", so nothing was written.")
            .arg(fileName, wildcard));
}

} // namespace records
