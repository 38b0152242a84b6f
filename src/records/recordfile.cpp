#include "records/recordfile.h"

#include "records/codepage.h"

#include <QFile>

namespace records {

namespace {

QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

Result writeFailure(const QString& path, const QString& reason) {
    return Result::failure(QStringLiteral("Cannot write file %1: %2").arg(quoted(path), reason));
}

// The character at `pos` as the user would see it, with its code point: a
// surrogate pair is shown as the one character it makes.
QString describeCharacter(const QString& text, qsizetype pos) {
    char32_t code = text[pos].unicode();
    QString shown(text[pos]);
    if (text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[pos], text[pos + 1]);
        shown = text.mid(pos, 2);
    }
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(shown, QString::number(uint(code), 16).toUpper().rightJustified(4, '0'));
}

// Encodes every line, each ended by CR LF, or explains which character the
// code page cannot hold.
Result encodeLines(const QString& path, const QList<Line>& lines, QByteArray& bytes) {
    for (const Line& line : lines) {
        for (const QString& piece : line) {
            if (const auto bad = firstUnencodable(piece)) {
                const QString what = describeCharacter(piece, piece.indexOf(*bad));
                return writeFailure(
                    path, QStringLiteral("the character %1 cannot be stored in the windows-1252 code "
                                         "page of record files; nothing was written")
                              .arg(what));
            }
            bytes += encodeCp1252(piece);
        }
        bytes += "\r\n";
    }
    return {};
}

// Opens `path` in `mode` and writes the lines; a write that fails part way is
// cut back to the length the file had once open. The file is unbuffered so
// that a failed write is seen at once and nothing is left to flush later.
Result writeBytes(const QString& path, QIODevice::OpenMode mode, const QList<Line>& lines) {
    QByteArray bytes;
    if (Result encoded = encodeLines(path, lines, bytes); !encoded)
        return encoded;

    QFile file(path);
    if (!file.open(mode | QIODevice::Unbuffered))
        return writeFailure(path, file.errorString());
    const qint64 oldSize = file.size();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        const QString reason = file.errorString();
        file.resize(oldSize);
        file.close();
        return writeFailure(path, reason);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return writeFailure(path, file.errorString());
    return {};
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

Result appendLines(const QString& path, const QList<Line>& lines) {
    return writeBytes(path, QIODevice::WriteOnly | QIODevice::Append, lines);
}

Result appendRecord(const QString& path, const QStringList& fields) {
    QList<Line> lines;
    lines.reserve(fields.size());
    for (const QString& field : fields)
        lines.append(Line{field});
    return appendLines(path, lines);
}

Result writeLines(const QString& path, const QList<Line>& lines) {
    return writeBytes(path, QIODevice::WriteOnly | QIODevice::Truncate, lines);
}

FieldReader::FieldReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

bool FieldReader::next(QString& field) {
    const qsizetype size = bytes_.size();
    const char* data = bytes_.constData();

    // Consumes the line end at pos_ (CR LF counts as one).
    auto consumeLineEnd = [&] {
        if (data[pos_] == '\r' && pos_ + 1 < size && data[pos_ + 1] == '\n')
            pos_ += 2;
        else
            pos_ += 1;
    };
    // Finds the first comma or line end from `from`, or the end of the data.
    auto findStop = [&](qsizetype from) {
        while (from < size && data[from] != ',' && !isLineEnd(data[from]))
            ++from;
        return from;
    };

    while (pos_ < size && data[pos_] == ' ')
        ++pos_;
    if (pos_ >= size)
        return false;

    if (isLineEnd(data[pos_])) {
        consumeLineEnd();
        field.clear();
        return true;
    }

    if (data[pos_] == '"') {
        const qsizetype start = pos_ + 1;
        qsizetype end = start;
        while (end < size && data[end] != '"' && !isLineEnd(data[end]))
            ++end;
        field = decodeCp1252(bytes_.mid(start, end - start));
        // A closing quote is followed by text that is skipped up to the next
        // comma or line end; without one, the field ran to the line end.
        pos_ = (end < size && data[end] == '"') ? findStop(end + 1) : end;
    } else {
        const qsizetype end = findStop(pos_);
        field = decodeCp1252(bytes_.mid(pos_, end - pos_));
        pos_ = end;
    }

    if (pos_ < size) {
        if (data[pos_] == ',')
            ++pos_;
        else
            consumeLineEnd();
    }
    return true;
}

ReadResult readFields(const QString& path, int count) {
    ReadResult result;
    result.fields = QStringList(qMax(count, 0), QString());

    // No file chosen: nothing to open (and nothing for Qt to warn about).
    if (path.isEmpty()) {
        result.error = QStringLiteral("No file name given to read.");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read file %1: %2").arg(quoted(path), file.errorString());
        return result;
    }
    result.opened = true;
    FieldReader reader(file.readAll());
    file.close();

    while (result.read < count && reader.next(result.fields[result.read]))
        ++result.read;
    return result;
}

} // namespace records
