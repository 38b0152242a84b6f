#pragma once

#include <QString>
#include <QStringList>

namespace records {

// The outcome of one file operation: on failure, a message for the user that
// names the file and the reason.
struct Result {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
    static Result failure(QString message) { return {false, std::move(message)}; }
};

// One line to write: its pieces are written one after another with nothing
// between them, then CR LF. A record of fields is a list of one-piece lines.
using Line = QStringList;

// Writing rule: opens `path` for append (created when absent), writes every
// line and closes it. Checks every character against the code page before the
// file is touched; if the write fails part way, the file is cut back to its
// old length, so a failed save never leaves half a record behind.
Result appendLines(const QString& path, const QList<Line>& lines);

// Appends one record: each field on a line of its own.
Result appendRecord(const QString& path, const QStringList& fields);

// Opens `path` for output (emptying it, or creating it) and writes the lines.
Result writeLines(const QString& path, const QList<Line>& lines);

// Reads fields by the list-input rules from bytes already in memory.
class FieldReader {
public:
    explicit FieldReader(QByteArray bytes);
    // The next field; false at end of file (and `field` is left unchanged).
    bool next(QString& field);

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

// Reading rule: the first `count` fields of a file.
struct ReadResult {
    bool opened = false; // false: the file could not be opened for input
    QString error;       // why it could not be opened
    QStringList fields;  // always `count` entries; a field that could not be read is empty
    int read = 0;        // how many fields were actually read before end of file
};
ReadResult readFields(const QString& path, int count);

} // namespace records
