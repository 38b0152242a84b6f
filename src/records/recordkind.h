// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    QString listName;   // what a list of its files is called, such as "Wrestler files"
};

const std::vector<RecordKind>& recordKinds();
// The kind of an extension such as ".wre"; nullptr for an unknown one.
const RecordKind* recordKind(const QString& extension);
// The list pattern of a known extension, such as "*.wre" for ".wre".
QString listPattern(const QString& extension);

// The file of a record: the user's answer followed by the extension, unchanged.
QString recordFileName(const QString& answer, const QString& extension);

} // namespace records
