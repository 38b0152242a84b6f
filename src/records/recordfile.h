// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/result.h"
#include "records/recordkind.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace records {

// One line to write: its pieces are written one after another with nothing
// between them, then CR LF. A record of fields is a list of one-piece lines.
using Line = QStringList;

// Records are read and written as the file layer reads and writes bytes
// (files/bytefile.h): regular files only, never through a link out of the
// e-fed folder, every write flushed, a failure named with its file and reason.

// Writing rule: opens `path` for append (created when absent), writes every
// line, flushes and closes it. Checks every character against the code page
// before the file is touched; if the write or flush fails, the file is cut
// back to its old length, so a failed save never leaves half a record
// behind. A new file appears with all its lines or not at all, even when the
// program is ended half way. A file whose last line has no line end gets one
// (CR LF) before the new lines, so they are not glued onto it.
Result appendLines(const QString& path, const QList<Line>& lines);

// Appends one record: each field on a line of its own.
Result appendRecord(const QString& path, const QStringList& fields);

// Replaces the contents of `path` with the lines (creating it when absent):
// they are written to a new hidden file beside it, flushed, and renamed over
// it, so a reader sees the old contents or the new and never an empty file,
// and a failure leaves the file as it was. A hidden file a replacement left
// when its program was ended is removed by the next replacement of that file. Through a symbolic link the
// file it leads to is replaced and the link is kept; a file this user may not write is not replaced. The
// replacement keeps the file's permission bits (not its owner, nor other hard links to it).
Result writeLines(const QString& path, const QList<Line>& lines);

// The longest field a read keeps: what a text box holds. The rest of a
// longer field is scanned past, never stored.
inline constexpr qsizetype kMaxFieldLength = 32767;

// Reads fields by the list-input rules, from bytes in memory or from an open
// device. A device is read in small blocks and only as far as the fields asked
// for, so memory stays small whatever the size of the file.
class FieldReader {
public:
    explicit FieldReader(QByteArray bytes);
    // `device` is not owned; it must stay open while the reader is used, and
    // be seekable (a quote without a closing quote sends the reader back to
    // the end of its line).
    explicit FieldReader(QIODevice* device);
    // The next field; false at end of file (and `field` is left unchanged).
    bool next(QString& field);
    // Why the device stopped giving bytes before its end; empty otherwise.
    QString errorString() const { return error_; }

private:
    bool fill();
    qint64 offset() const { return blockStart_ + pos_; }
    void seekTo(qint64 offset);
    template <class Find> bool scanTo(Find find, QByteArray* kept);
    void consumeLineEnd();

    QIODevice* device_ = nullptr;
    QByteArray block_;
    qsizetype pos_ = 0;
    qint64 blockStart_ = 0;
    qint64 noQuoteFrom_ = -1; // no double quote at or after this offset, when known
    QString error_;
};

// Reading rule: the first `count` fields of a file, read only as far as
// those fields go; each field is cut to kMaxFieldLength characters. A file
// that cannot be opened, or whose reading stops early on an error, fails
// with the reason; the fields read up to there are kept even so.
struct ReadFields {
    QStringList fields; // always `count` entries; a field that could not be read is empty
    int read = 0;       // how many fields were actually read before end of file
};
using ReadResult = ResultOf<ReadFields>;
ReadResult readFields(const QString& path, int count);

// The first fields of `path`, as many as one record of `Field`'s kind holds.
template <class Field> Record<Field> readRecord(const QString& path) {
    return {readFields(path, fieldCount<Field>()).value.fields};
}

} // namespace records
