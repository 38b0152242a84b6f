// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/recordfile.h"

#include "files/bytefile.h"
#include "files/codepage.h"

#include <QIODevice>

#include <cstring>
#include <memory>

namespace records {

namespace {

using files::writeFailure;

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
    qsizetype size = 0;
    for (const Line& line : lines) {
        for (const QString& piece : line)
            size += piece.size();
        size += 2;
    }
    bytes.reserve(size);
    for (const Line& line : lines) {
        for (const QString& piece : line) {
            if (const auto bad = files::firstUnencodable(piece)) {
                const QString what = describeCharacter(piece, piece.indexOf(*bad));
                return writeFailure(
                    path, QStringLiteral("the character %1 cannot be stored in the windows-1252 code "
                                         "page of record files; nothing was written")
                              .arg(what));
            }
            bytes += files::encodeCp1252(piece);
        }
        bytes += "\r\n";
    }
    return {};
}

// Encodes the lines, then appends them to `path` or replaces its contents.
Result writeBytes(const QString& path, bool append, const QList<Line>& lines) {
    QByteArray bytes;
    if (Result encoded = encodeLines(path, lines, bytes); !encoded)
        return encoded;
    return append ? files::appendBytes(path, bytes) : files::replaceBytes(path, bytes);
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Blocks start small, as most records end within a few hundred bytes, and
// grow to their largest size for long fields, which are scanned at the speed
// of memchr whatever their length.
constexpr qsizetype kFirstBlockSize = 4 * 1024;
constexpr qsizetype kBlockSize = 256 * 1024;

// The first byte of data[from, size) that is one of `stops`, or `size`: one
// memchr a stop, each looking only before the nearest found so far, over
// windows of a few kB, so a short field costs no more than its length.
qsizetype findFirstOf(const char* data, qsizetype from, qsizetype size, QByteArrayView stops) {
    constexpr qsizetype kWindow = 4096;
    for (qsizetype start = from; start < size; start += kWindow) {
        const qsizetype windowEnd = qMin(size, start + kWindow);
        qsizetype end = windowEnd;
        for (char stop : stops) {
            if (const void* hit = std::memchr(data + start, stop, size_t(end - start)))
                end = static_cast<const char*>(hit) - data;
        }
        if (end < windowEnd)
            return end;
    }
    return size;
}

// The first byte of data[from, size) that is no blank, or `size`; eight at a time.
qsizetype skipBlanks(const char* data, qsizetype from, qsizetype size) {
    constexpr quint64 kBlanks = 0x2020202020202020ULL;
    for (quint64 word = 0; from + 8 <= size; from += 8) {
        std::memcpy(&word, data + from, 8);
        if (word != kBlanks)
            break;
    }
    while (from < size && data[from] == ' ')
        ++from;
    return from;
}

} // namespace

Result appendLines(const QString& path, const QList<Line>& lines) { return writeBytes(path, true, lines); }

Result appendRecord(const QString& path, const QStringList& fields) {
    QList<Line> lines;
    lines.reserve(fields.size());
    for (const QString& field : fields)
        lines.append(Line{field});
    return appendLines(path, lines);
}

Result writeLines(const QString& path, const QList<Line>& lines) { return writeBytes(path, false, lines); }

FieldReader::FieldReader(QByteArray bytes) : block_(std::move(bytes)) {}

FieldReader::FieldReader(QIODevice* device) : device_(device) {}

// Makes sure a byte is there at pos_, reading the next block when the current
// one is used up; false at the end of the data.
bool FieldReader::fill() {
    if (pos_ < block_.size())
        return true;
    if (!device_ || !error_.isEmpty())
        return false;
    const qsizetype size = qBound(kFirstBlockSize, 2 * block_.size(), kBlockSize);
    blockStart_ += block_.size();
    pos_ = 0;
    block_.resize(size);
    const qint64 n = device_->read(block_.data(), size);
    if (n < 0)
        error_ = device_->errorString();
    block_.resize(qMax<qint64>(n, 0));
    return n > 0;
}

void FieldReader::seekTo(qint64 offset) {
    if (offset >= blockStart_ && offset <= blockStart_ + block_.size()) {
        pos_ = offset - blockStart_;
        return;
    }
    if (!device_->seek(offset))
        error_ = device_->errorString();
    blockStart_ = offset;
    block_.clear();
    pos_ = 0;
}

// Moves on to the first byte that `find` (data, from, size) finds, or to the
// end of the data (then false). The bytes passed over are added to `kept`, if
// given, as long as it holds fewer than kMaxFieldLength.
template <class Find> bool FieldReader::scanTo(Find find, QByteArray* kept) {
    while (fill()) {
        const char* data = block_.constData();
        const qsizetype size = block_.size();
        const qsizetype end = find(data, pos_, size);
        if (kept && kept->size() < kMaxFieldLength)
            kept->append(data + pos_, qMin(end - pos_, kMaxFieldLength - kept->size()));
        pos_ = end;
        if (end < size)
            return true;
    }
    return false;
}

// Consumes the line end at pos_ (CR LF counts as one).
void FieldReader::consumeLineEnd() {
    const bool cr = block_[pos_] == '\r';
    ++pos_;
    if (cr && fill() && block_[pos_] == '\n')
        ++pos_;
}

bool FieldReader::next(QString& field) {
    const auto toStop = [](const char* d, qsizetype from, qsizetype size) {
        return findFirstOf(d, from, size, "\n\r,");
    };
    const auto toLineEnd = [](const char* d, qsizetype from, qsizetype size) {
        return findFirstOf(d, from, size, "\n\r");
    };

    if (!scanTo(skipBlanks, nullptr))
        return false;

    if (isLineEnd(block_[pos_])) {
        consumeLineEnd();
        field.clear();
        return true;
    }

    QByteArray kept;
    if (block_[pos_] == '"') {
        ++pos_;
        const qint64 start = offset();
        // The field runs to the next double quote, line ends included; then
        // the text up to the next comma or line end is skipped.
        const bool closed = (noQuoteFrom_ < 0 || start < noQuoteFrom_) &&
                            scanTo([](const char* d, qsizetype from,
                                      qsizetype size) { return findFirstOf(d, from, size, "\""); },
                                   &kept);
        if (closed) {
            ++pos_;
            scanTo(toStop, nullptr);
        } else {
            // No closing quote anywhere: the field is the rest of its line.
            noQuoteFrom_ = start;
            seekTo(start);
            kept.clear();
            scanTo(toLineEnd, &kept);
        }
    } else {
        scanTo(toStop, &kept);
    }
    field = files::decodeCp1252(kept);

    if (fill()) {
        if (block_[pos_] == ',')
            ++pos_;
        else
            consumeLineEnd();
    }
    return true;
}

ReadResult readFields(const QString& path, int count) {
    ReadFields read;
    read.fields = QStringList(qMax(count, 0), QString());

    // No file chosen: nothing to open.
    if (path.isEmpty())
        return ReadResult::failure(QStringLiteral("No file name given to read."), std::move(read));
    const files::ResultOf<std::unique_ptr<QIODevice>> file = files::openToRead(path);
    if (!file)
        return ReadResult::failure(file.error, std::move(read));
    FieldReader reader(file.value.get());
    while (read.read < count && reader.next(read.fields[read.read]))
        ++read.read;
    if (!reader.errorString().isEmpty())
        return ReadResult::failure(
            QStringLiteral("Cannot read file \"%1\": %2").arg(path, reader.errorString()), std::move(read));
    return ReadResult::success(std::move(read));
}

} // namespace records
