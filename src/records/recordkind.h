// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/result.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <iterator>
#include <vector>

namespace records {

// Every record operation reports as the file layer does.
using files::Result;
using files::ResultOf;

// The fields of each kind of record, in file order. `Count` is how many
// fields one record of the kind holds: the windows that write, read and show
// a kind take their counts and places from here, so a field added to a list
// is followed by the compiler to every one of them.
enum class FedField { PresidentsName, Initials, Name, WebUrl, PresidentsEmail, Count };
enum class WrestlerField { Name, Finisher, Hometown, Height, Weight, Count };
enum class ArenaField { Name, Capacity, Count };
// A gimmick's name, then one to ten moves; Count is the longest record.
enum class GimmickField { Name, FirstMove, Count = FirstMove + 10 };
// Referees, announcers and commentators alike.
enum class StaffField { Name, HeelOrFace, Count };
enum class TitleField { Name, SinglesOrTag, Count };
enum class MoveListField { FirstMove, Count = 20 };
enum class PlayerField { Name, Energy, Finisher, Money, Wins, Loses, Count };

template <class Field> constexpr int fieldCount() { return static_cast<int>(Field::Count); }

// A record of the kind of `Field`, from its texts in file order. A list that
// does not hold one text for each field does not compile.
template <class Field, std::size_t N> QStringList recordOf(const QString (&texts)[N]) {
    static_assert(N == fieldCount<Field>(), "one text for each field of the record, in file order");
    return QStringList(std::begin(texts), std::end(texts));
}

// The fields of one record as read, each named by its kind's field.
template <class Field> struct Record {
    QStringList fields; // in file order; a field that was not read is empty
    QString operator[](Field field) const { return fields.value(static_cast<int>(field)); }
};

// One kind of record file. The extension is the whole of its identity.
struct RecordKind {
    QString extension;  // with its dot
    QString pattern;    // of the file lists that show it
    QString writtenBy;  // the window that writes it, empty when none does
    QStringList fields; // in file order
    QString listName;   // what a list of its files is called, such as "Wrestler files"
};

const std::vector<RecordKind>& recordKinds();
// The kind of an extension such as ".wre"; nullptr for an unknown one.
const RecordKind* recordKind(const QString& extension);
// The list pattern of a known extension, such as "*.wre" for ".wre".
QString listPattern(const QString& extension);

// The file a save writes: the user's answer followed by the extension (a
// record kind's, or ".txt" for a write-up), unchanged.
QString recordFileName(const QString& answer, const QString& extension);

// Whether a save may write the file `fileName` that the user named. A name
// holding "*" or "?", in its directory part too, is refused: typed in a
// delete box, such a name reads as a pattern for every file it matches. The
// message names the file and the character. Saves check it right after the
// file-name answer, before any further prompt and before anything is written.
Result checkSaveName(const QString& fileName);

} // namespace records
