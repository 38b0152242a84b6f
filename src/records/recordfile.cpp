// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/recordfile.h"

#include "records/codepage.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why an entry that is not a regular file cannot be read or written.
QString notRegular(mode_t mode) {
    const char* what = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a FIFO (named pipe)"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                                        : "a special file";
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(what));
}

// Opens `path` with `flags`, only when it is a regular file (following
// symbolic links), or absent when `flags` create it. The type is checked
// before the open, and again on the open file in case the entry changed in
// between; the open itself is non-blocking, so a FIFO put there meanwhile
// cannot hang it. Returns the descriptor, or -1 with `reason` set.
int openRegular(const QString& path, int flags, QString& reason) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            reason = notRegular(info.st_mode);
            return -1;
        }
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        reason = systemReason(errno);
        return -1;
    }
    const int fd = ::open(native.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = systemReason(errno);
        return -1;
    }
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        reason = known ? notRegular(info.st_mode) : systemReason(errno);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Writes all of `bytes` to `fd`; the system's reason when it cannot.
std::optional<QString> writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemReason(errno);
        if (n == 0)
            return QStringLiteral("the system accepted no more bytes");
        done += n;
    }
    return std::nullopt;
}

// Opens `path` for append or for output and writes the lines; a write that
// fails part way is cut back to the length the file had once open.
Result writeBytes(const QString& path, bool append, const QList<Line>& lines) {
    QByteArray bytes;
    if (Result encoded = encodeLines(path, lines, bytes); !encoded)
        return encoded;

    QString reason;
    const int fd = openRegular(path, O_WRONLY | O_CREAT | (append ? O_APPEND : 0), reason);
    if (fd < 0)
        return writeFailure(path, reason);
    struct stat info {};
    off_t oldSize = 0;
    if (append) {
        if (::fstat(fd, &info) == 0)
            oldSize = info.st_size;
    } else if (::ftruncate(fd, 0) != 0) {
        reason = systemReason(errno);
        ::close(fd);
        return writeFailure(path, reason);
    }
    if (const auto failed = writeAll(fd, bytes)) {
        if (::ftruncate(fd, oldSize) != 0)
            qWarning("could not cut %s back to %lld bytes", qPrintable(path), qlonglong(oldSize));
        ::close(fd);
        return writeFailure(path, *failed);
    }
    if (::close(fd) != 0)
        return writeFailure(path, systemReason(errno));
    return {};
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Blocks start small, as most records end within a few hundred bytes, and
// grow to their largest size for long fields.
constexpr qsizetype kFirstBlockSize = 4 * 1024;
constexpr qsizetype kBlockSize = 64 * 1024;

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

// Moves on to the first byte for which `stop` holds, or to the end of the
// data (then false). The bytes passed over are added to `kept`, if given, as
// long as it holds fewer than kMaxFieldLength.
template <class Stop> bool FieldReader::scanTo(Stop stop, QByteArray* kept) {
    while (fill()) {
        const char* data = block_.constData();
        const qsizetype size = block_.size();
        qsizetype end = pos_;
        while (end < size && !stop(data[end]))
            ++end;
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
    const auto isStop = [](char c) { return c == ',' || isLineEnd(c); };

    if (!scanTo([](char c) { return c != ' '; }, nullptr))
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
        const bool closed =
            (noQuoteFrom_ < 0 || start < noQuoteFrom_) && scanTo([](char c) { return c == '"'; }, &kept);
        if (closed) {
            ++pos_;
            scanTo(isStop, nullptr);
        } else {
            // No closing quote anywhere: the field is the rest of its line.
            noQuoteFrom_ = start;
            seekTo(start);
            kept.clear();
            scanTo(isLineEnd, &kept);
        }
    } else {
        scanTo(isStop, &kept);
    }
    field = decodeCp1252(kept);

    if (fill()) {
        if (block_[pos_] == ',')
            ++pos_;
        else
            consumeLineEnd();
    }
    return true;
}

ReadResult readFields(const QString& path, int count) {
    ReadResult result;
    result.fields = QStringList(qMax(count, 0), QString());

    // No file chosen: nothing to open.
    if (path.isEmpty()) {
        result.error = QStringLiteral("No file name given to read.");
        return result;
    }
    QString reason;
    const int fd = openRegular(path, O_RDONLY, reason);
    if (fd < 0) {
        result.error = QStringLiteral("Cannot read file %1: %2").arg(quoted(path), reason);
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.error = QStringLiteral("Cannot read file %1: %2").arg(quoted(path), file.errorString());
        return result;
    }
    result.opened = true;
    FieldReader reader(&file);
    while (result.read < count && reader.next(result.fields[result.read]))
        ++result.read;
    if (!reader.errorString().isEmpty())
        result.error = QStringLiteral("Cannot read file %1: %2").arg(quoted(path), reader.errorString());
    return result;
}

} // namespace records
