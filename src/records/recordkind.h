// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/recordfile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace records {

// One kind of record file. The extension is the whole of its identity.
struct RecordKind {
    QString extension;  // with its dot
    QString pattern;    // of the file lists that show it
    QString writtenBy;  // the window that writes it, empty when none does
    QStringList fields; // in file order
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
