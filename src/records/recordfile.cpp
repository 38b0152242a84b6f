// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/recordfile.h"

#include "files/codepage.h"
#include "files/folderfiles.h"
#include "files/systemio.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

// The system would cut such a name short at the NUL and reach another file.
const QString kNulInName = QStringLiteral("a file name cannot hold the NUL character");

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
    qsizetype size = 0;
    for (const Line& line : lines) {
        for (const QString& piece : line)
            size += piece.size();
        size += 2;
    }
    bytes.reserve(size);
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

// Why a symbolic link cannot be followed to a file: the text it holds names
// nothing. Empty when `native` is no such link.
QString danglingLink(const QByteArray& native) {
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return {};
    QByteArray target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
    target.resize(qMax<ssize_t>(n, 0));
    return QStringLiteral("it is a link to \"%1\", which does not exist").arg(QFile::decodeName(target));
}

// Why `native` could not be opened (`error` being the open's errno): what the
// entry is when it is no regular file or a link to nothing, else the
// system's reason. Only failures pay for these extra looks.
QString openFailure(const QByteArray& native, int error) {
    struct stat info {};
    if (::stat(native.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return notRegular(info.st_mode);
    } else if (errno == ENOENT) {
        if (QString dangling = danglingLink(native); !dangling.isEmpty())
            return dangling;
    }
    return systemReason(error);
}

// Opening never blocks (a FIFO, a device) and never makes a controlling
// terminal. O_NONBLOCK stays set: it changes nothing for a regular file.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Opens `native` (a path as the file system holds it) with `flags`, only when it is a regular file (following
// symbolic links). With `create`, a missing file is made, but never the
// missing target of a symbolic link: a link to nothing is refused. The entry
// is looked at before the open, and the open file again with one fstat that
// also gives its size, so an entry changed in between is caught too. Returns the descriptor
// and sets `size` (and `created`, when given), or returns -1 with `reason` set.
int openRegular(const QByteArray& native, int flags, bool create, off_t& size, QString& reason,
                bool* created = nullptr) {
    // A device or FIFO is refused before it is opened: opening one can have
    // effects of its own (a tape rewinds, a reader sees a writer come).
    struct stat before {};
    if (::stat(native.constData(), &before) == 0 && !S_ISREG(before.st_mode)) {
        reason = notRegular(before.st_mode);
        return -1;
    }
    int fd = ::open(native.constData(), flags | kOpenFlags);
    if (fd < 0 && errno == ENOENT && create) {
        // O_EXCL makes the file only where no entry is, a link to nothing
        // included (which gives EEXIST).
        fd = ::open(native.constData(), flags | kOpenFlags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            size = 0;
            if (created)
                *created = true;
            return fd;
        }
        // Made by someone else meanwhile, or a link to nothing: look again.
        if (errno == EEXIST)
            fd = ::open(native.constData(), flags | kOpenFlags);
    }
    if (fd < 0) {
        reason = openFailure(native, errno);
        return -1;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        reason = known ? notRegular(info.st_mode) : systemReason(errno);
        ::close(fd);
        return -1;
    }
    size = info.st_size;
    return fd;
}

// Writes `bytes` and flushes them to the disk, so that what is reported saved
// survives a power cut; the reason when either fails.
std::optional<QString> writeAndFlush(int fd, const QByteArray& bytes) {
    if (auto failed = writeAll(fd, bytes))
        return failed;
    if (::fdatasync(fd) != 0)
        return QStringLiteral("the data did not reach the disk: %1").arg(systemReason(errno));
    return std::nullopt;
}

// Flushes the folder that holds `file`, so that a name made or renamed in it
// is on disk too.
// Best effort: the file's own data is already flushed.
void flushFolderOf(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : file.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Appends the bytes to `path`; a write or flush that fails is cut back to the
// length the file had once open, and a file this append made is removed.
Result appendBytes(const QString& path, const QByteArray& bytes) {
    QString reason;
    off_t oldSize = 0;
    bool created = false;
    const QByteArray native = nativePath(path);
    const int fd = openRegular(native, O_WRONLY | O_APPEND, true, oldSize, reason, &created);
    if (fd < 0)
        return writeFailure(path, reason);
    if (const auto failed = writeAndFlush(fd, bytes)) {
        if (created)
            ::unlink(native.constData());
        else if (::ftruncate(fd, oldSize) != 0)
            qWarning("could not cut %s back to %lld bytes", qPrintable(path), qlonglong(oldSize));
        ::close(fd);
        return writeFailure(path, *failed);
    }
    if (::close(fd) != 0)
        return writeFailure(path, systemReason(errno));
    // A new file is on the disk only once its folder's entry is.
    if (created)
        flushFolderOf(native);
    return {};
}

// Finds the file that replacing `native` writes: `native` itself, or, for a
// symbolic link, the regular file it leads to, so that the link stays a link.
// False, with `reason` set, when there is none to replace: a link to nothing,
// an entry that is no regular file, or a file this user may not write.
// `exists` tells whether there is a file now, and `mode` its permission bits.
bool findReplacementTarget(const QByteArray& native, QByteArray& target, bool& exists, mode_t& mode,
                           QString& reason) {
    struct stat info {};
    target = native;
    exists = false;
    if (::lstat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            return true;
        reason = systemReason(errno);
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(native.constData(), nullptr);
        if (!resolved) {
            const int error = errno;
            const QString dangling = error == ENOENT ? danglingLink(native) : QString();
            reason = dangling.isEmpty() ? systemReason(error) : dangling;
            return false;
        }
        target = resolved;
        std::free(resolved);
        if (::stat(target.constData(), &info) != 0) {
            reason = systemReason(errno);
            return false;
        }
    }
    if (!S_ISREG(info.st_mode)) {
        reason = notRegular(info.st_mode);
        return false;
    }
    // A file this user may not write stays as it is, although the folder
    // would let it be replaced.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        reason = systemReason(errno);
        return false;
    }
    exists = true;
    mode = info.st_mode & 07777;
    return true;
}

// Makes a new, hidden file beside `target` for its replacement, with a name
// no other writer uses; -1 with `reason` set when it cannot.
int makeTemporaryBeside(const QByteArray& target, QByteArray& temporary, QString& reason) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + '.' + name + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        const int fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno == ENOENT) {
            reason = systemReason(errno);
            return -1;
        }
        if (errno != EEXIST) {
            reason = QStringLiteral("no file can be made beside it: %1").arg(systemReason(errno));
            return -1;
        }
    }
    reason = QStringLiteral("no free name for a file beside it");
    return -1;
}

// Replaces the contents of `path` whole: the bytes go to a new file beside it,
// flushed, which is then renamed over it. A reader sees the old contents or
// the new, never an empty or half-written file, and a failure leaves the old
// file as it was.
Result replaceBytes(const QString& path, const QByteArray& bytes) {
    const QByteArray native = nativePath(path);
    QString reason;
    QByteArray target;
    bool exists = false;
    mode_t mode = 0;
    if (!findReplacementTarget(native, target, exists, mode, reason))
        return writeFailure(path, reason);
    QByteArray temporary;
    const int fd = makeTemporaryBeside(target, temporary, reason);
    if (fd < 0)
        return writeFailure(path, reason);
    // The replacement keeps the permissions of the file it replaces.
    if (exists && ::fchmod(fd, mode) != 0)
        qWarning("could not give %s the permissions of %s", temporary.constData(), target.constData());
    std::optional<QString> failed = writeAndFlush(fd, bytes);
    if (::close(fd) != 0 && !failed)
        failed = systemReason(errno);
    if (!failed && ::rename(temporary.constData(), target.constData()) != 0)
        failed = systemReason(errno);
    if (failed) {
        ::unlink(temporary.constData());
        return writeFailure(path, *failed);
    }
    flushFolderOf(target);
    return {};
}

// Encodes the lines, then appends them to `path` or replaces its contents.
Result writeBytes(const QString& path, bool append, const QList<Line>& lines) {
    if (path.contains(QChar(0)))
        return writeFailure(path, kNulInName);
    QByteArray bytes;
    if (Result encoded = encodeLines(path, lines, bytes); !encoded)
        return encoded;
    return append ? appendBytes(path, bytes) : replaceBytes(path, bytes);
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
    if (path.contains(QChar(0))) {
        result.error = QStringLiteral("Cannot read file %1: %2").arg(quoted(path), kNulInName);
        return result;
    }
    QString reason;
    off_t size = 0;
    const int fd = openRegular(nativePath(path), O_RDONLY, false, size, reason);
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
