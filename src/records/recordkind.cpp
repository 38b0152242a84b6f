// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/recordkind.h"

#include "files/wildcard.h"

namespace records {

namespace {

// Holds the table of record file kinds, keyed by extension, and the naming rules for saving them.
// The table takes its field counts from the enums in the header, so its names stay in step with
// them. Lookups and list patterns read that one table, while the save helpers work on the name
// alone.
QStringList numbered(const QString& what, int count) {
    QStringList names;
    // Counts from 1, as people do: "move" with 2 gives "move 1" and "move 2".
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("%1 %2").arg(what).arg(i));
    return names;
}

// The names of a kind's fields, one for each field of `Field`.
template <class Field, std::size_t N> QStringList fieldNames(const char* const (&names)[N]) {
    static_assert(N == fieldCount<Field>(), "one name for each field of the kind");
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

std::vector<RecordKind> makeKinds() {
    const QStringList staff = fieldNames<StaffField>({"name", "heel or face letter"});
    // The gimmick entry subtracts FirstMove (1) from the count (11), giving "move 1" to "move 10"
    // after the name. The last kind has no writing window and no fields.
    return {
        {".fed", "*.fed", "Form6 Efed Attributes",
         fieldNames<FedField>(
             {"president's name", "e-fed initials", "e-fed name", "web URL", "president's e-mail"}),
         "Federation files"},
        {".wre", "*.wre", "Form4 E-fed Rosters",
         fieldNames<WrestlerField>({"name", "finisher", "hometown", "height", "weight"}), "Wrestler files"},
        {".are", "*.are", "Form3 Arenas", fieldNames<ArenaField>({"arena name", "maximum capacity"}),
         "Arena files"},
        {".gim", "*.gim", "Form5 Gimmicks",
         QStringList{"gimmick name"} +
             numbered("move", fieldCount<GimmickField>() - static_cast<int>(GimmickField::FirstMove)),
         "Gimmick files"},
        {".ref", "*.ref", "Form8 Referees", staff, "Referee files"},
        {".ann", "*.ann", "Form9 Announcers", staff, "Announcer files"},
        {".comm", "*.comm", "Form10 Commentators", staff, "Commentator files"},
        {".titl", "*.titl", "Form13 Titles", fieldNames<TitleField>({"title name", "singles or tag"}),
         "Title files"},
        {".gml", "*.gml", "Form18 Move Lists", numbered("move", fieldCount<MoveListField>()),
         "Move list files"},
        {".wpf", "*.wpf", "Form2 Game Players",
         fieldNames<PlayerField>({"name", "energy", "finisher", "money", "wins", "loses"}),
         "Career player files"},
        {".sav", "*.sav", "", {}, "Saved career files"},
    };
}

} // namespace

const std::vector<RecordKind>& recordKinds() {
    // Built once, on the first call, and never changed afterwards, so pointers handed out by
    // recordKind stay valid.
    static const std::vector<RecordKind> kinds = makeKinds();
    return kinds;
}

const RecordKind* recordKind(const QString& extension) {
    for (const RecordKind& kind : recordKinds()) {
        // The match is exact, dot and case included: "wre" and ".WRE" both find nothing.
        if (kind.extension == extension)
            return &kind;
    }
    return nullptr;
}

QString listPattern(const QString& extension) {
    const RecordKind* kind = recordKind(extension);
    // An unknown extension stops a build with assertions on; otherwise the caller gets an empty
    // pattern.
    Q_ASSERT_X(kind, "listPattern", qPrintable(extension));
    return kind ? kind->pattern : QString();
}

// Nothing is trimmed or checked for: "Bob.wre" with ".wre" gives "Bob.wre.wre".
QString recordFileName(const QString& answer, const QString& extension) { return answer + extension; }

Result checkSaveName(const QString& fileName) {
    // A null character means that no wildcard was found.
    const QChar wildcard = files::firstWildcard(fileName);
    if (wildcard.isNull())
        return {};
    return Result::failure(
        QStringLiteral(
            "Cannot save \"%1\": a file name cannot hold the character \"%2\", so nothing was written.")
            .arg(fileName, wildcard));
}

} // namespace records
