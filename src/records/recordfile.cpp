// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/recordfile.h"

#include "files/codepage.h"
#include "files/folderfiles.h"
#include "files/systemio.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// An open descriptor, closed when it goes. A close after the data has been
// flushed cannot lose it, so its result is not looked at.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Flushes the folder `folder` (an open descriptor), so that a name made or
// renamed in it is on disk too. Best effort: the file's own data is already
// flushed.
void flushFolder(int folder) {
    const Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable)
        ::fsync(readable.get());
}

// Where a write goes: the folder that holds the file, open, and the file's
// own name in it, which is no symbolic link.
struct WriteTarget {
    Descriptor folder;
    QByteArray name;
    bool exists = false; // a regular file has that name now
    mode_t mode = 0;     // its permission bits
};

// True when a name, as typed, leads out of the working folder by itself: an
// absolute path, or one whose ".." parts climb above its start.
bool leadsOutAsTyped(const QByteArray& native) {
    if (native.startsWith('/'))
        return true;
    int depth = 0;
    for (const QByteArray& part : native.split('/')) {
        if (part == "..")
            --depth;
        else if (!part.isEmpty() && part != ".")
            ++depth;
        if (depth < 0)
            return true;
    }
    return false;
}

// The text a symbolic link holds; empty, with errno set, when it cannot be read.
QByteArray linkText(int folder, const QByteArray& name) {
    QByteArray text(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(folder, name.constData(), text.data(), size_t(text.size()));
    text.resize(qMax<ssize_t>(n, 0));
    return text;
}

bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A symbolic link followed by the walk below: an answer like the system's own.
constexpr int kMaxLinks = 40;

// Finds the file a write of `native` reaches, following symbolic links one
// part at a time, each folder opened from the one before without following
// a link (so nothing changed meanwhile can lead the write elsewhere). Unless
// the name as typed leads out by itself, a write never goes through a link
// (the file's own or a folder's on the way) to a place outside the working
// folder: it is refused, naming the link and where it leads. Nor does it make
// the missing file a link of the file's own name leads to.
bool findWriteTarget(const QByteArray& native, WriteTarget& target, QString& reason) {
    const bool confined = !leadsOutAsTyped(native);
    struct Part {
        QByteArray name;
        int typed;       // the part of the name as typed that it comes from
        QByteArray link; // the text of the link it comes from, if any
    };
    std::deque<Part> parts;
    QList<QByteArray> typed;
    for (const QByteArray& name : native.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        parts.push_back({name, int(typed.size()), {}});
        typed.append(name);
    }
    const int fileTyped = int(typed.size()) - 1;

    struct stat rootInfo {};
    struct Folder {
        Descriptor fd;
        bool inside; // within the working folder
    };
    std::vector<Folder> folders;
    const auto enter = [&](Descriptor fd, bool parentInside) {
        struct stat info {};
        const bool known = ::fstat(fd.get(), &info) == 0;
        folders.push_back({std::move(fd), parentInside || (known && sameEntry(info, rootInfo))});
    };
    const auto fail = [&](int error) {
        const QString dangling = error == ENOENT ? danglingLink(native) : QString();
        reason = dangling.isEmpty() ? systemReason(error) : dangling;
        return false;
    };
    {
        Descriptor root(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!root || ::fstat(root.get(), &rootInfo) != 0)
            return fail(errno);
        if (native.startsWith('/')) {
            Descriptor top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!top)
                return fail(errno);
            enter(std::move(top), false);
        } else {
            folders.push_back({std::move(root), true});
        }
    }

    // The typed part whose link took the walk out of the folder, and that link's text.
    int leftBy = -1;
    QByteArray leftThrough;
    const auto noteWhetherLeft = [&](const Part& part, bool wasInside) {
        if (wasInside && !folders.back().inside) {
            leftBy = part.typed;
            leftThrough = part.link;
        }
    };
    bool fileIsALink = false;
    int links = 0;
    bool found = false;
    while (!parts.empty()) {
        const Part part = std::move(parts.front());
        parts.pop_front();
        const bool wasInside = folders.back().inside;
        const int here = folders.back().fd.get();
        if (part.name == "..") {
            if (folders.size() > 1) {
                folders.pop_back();
            } else {
                Descriptor up(::openat(here, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!up)
                    return fail(errno);
                folders.clear();
                enter(std::move(up), false);
            }
            noteWhetherLeft(part, wasInside);
            continue;
        }
        const bool last = parts.empty();
        struct stat info {};
        if (::fstatat(here, part.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last)
                return fail(errno);
            target.name = part.name;
            found = true;
            break;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMaxLinks)
                return fail(ELOOP);
            const QByteArray text = linkText(here, part.name);
            if (text.isEmpty())
                return fail(errno ? errno : ENOENT);
            if (part.typed == fileTyped)
                fileIsALink = true;
            const QList<QByteArray> names = text.split('/');
            for (auto name = names.crbegin(); name != names.crend(); ++name) {
                if (!name->isEmpty() && *name != ".")
                    parts.push_front({*name, part.typed, text});
            }
            if (text.startsWith('/')) {
                Descriptor top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!top)
                    return fail(errno);
                folders.clear();
                enter(std::move(top), false);
                noteWhetherLeft({{}, part.typed, text}, wasInside);
            }
            continue;
        }
        if (last) {
            if (!S_ISREG(info.st_mode)) {
                reason = notRegular(info.st_mode);
                return false;
            }
            target.name = part.name;
            target.exists = true;
            target.mode = info.st_mode & 07777;
            found = true;
            break;
        }
        if (!S_ISDIR(info.st_mode))
            return fail(ENOTDIR);
        Descriptor next(::openat(here, part.name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return fail(errno);
        enter(std::move(next), wasInside);
        noteWhetherLeft(part, wasInside);
    }
    if (!found) {
        // The name ends in a folder ("sub/..", or a link to one).
        reason = notRegular(S_IFDIR);
        return false;
    }
    // A write never makes the file a link names: it would make it where the
    // link says, possibly anywhere.
    if (!target.exists && fileIsALink)
        return fail(ENOENT);
    if (confined && !folders.back().inside) {
        if (leftBy < 0 || leftBy == fileTyped) {
            // Where the file's own link leads in the end: where the write would go.
            QByteArray where =
                linkText(AT_FDCWD, "/proc/self/fd/" + QByteArray::number(folders.back().fd.get()));
            where = where.startsWith('/') ? (where == "/" ? "" : where) + '/' + target.name : leftThrough;
            reason = QStringLiteral("it is a link to \"%1\", outside the e-fed folder")
                         .arg(QFile::decodeName(where));
        } else {
            const QString where = QFile::decodeName(leftThrough);
            const QString folder = decodeFileName(typed.mid(0, leftBy + 1).join('/'));
            reason = QStringLiteral("its folder \"%1\" is a link to \"%2\", outside the e-fed folder")
                         .arg(folder, where);
        }
        return false;
    }
    target.folder = std::move(folders.back().fd);
    return true;
}

// A new file in `folder` that has no name yet, so that a crash leaves
// nothing behind; none where the file system cannot make one.
Descriptor makeUnnamedFile(int folder) {
    // The mode is masked by the umask, as for any file made.
    return Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
}

// The errors of a file system (or kernel) that makes no unnamed files.
bool unnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

enum class Linked { Done, NameTaken, Unsupported, Failed };

// Gives the unnamed file `fd` the name `name` in `folder`, only where no
// entry has that name.
Linked nameUnnamedFile(int fd, int folder, const QByteArray& name, QString& reason) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    int made = ::linkat(AT_FDCWD, self, folder, name.constData(), AT_SYMLINK_FOLLOW);
    int error = errno;
    bool noProc = false;
    if (made != 0 && error == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        // No /proc: the system may still take the descriptor itself.
        noProc = true;
        made = ::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH);
        error = errno;
    }
    if (made == 0)
        return Linked::Done;
    if (error == EEXIST)
        return Linked::NameTaken;
    reason = systemReason(error);
    if (noProc || error == EPERM || error == EOPNOTSUPP || error == ENOSYS)
        return Linked::Unsupported;
    return Linked::Failed;
}

// What is added to a failure where the file could not be put back as it was.
const QString kMayHoldPart =
    QStringLiteral("; it could not be cut back, so the file may hold part of a record");

// A name for a hidden file beside `name` that tells which process made it:
// ".<name>.<pid>-<random>.tmp".
QByteArray temporaryName(const QByteArray& name) {
    return '.' + name + '.' + QByteArray::number(qlonglong(::getpid())) + '-' +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
}

// Removes the hidden files for `name` in `folder` that a process left when
// it was ended before it could rename or link them: those whose process is
// gone. One without a process number, as older builds named them, counts as
// left once it is an hour old.
void removeLeftTemporaries(int folder, const QByteArray& name) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const QByteArray prefix = '.' + name + '.';
    QList<QByteArray> left;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!entryName.startsWith(prefix) || !entryName.endsWith(".tmp"))
            continue;
        const QByteArray middle = entryName.mid(prefix.size(), entryName.size() - prefix.size() - 4);
        const qsizetype dash = middle.indexOf('-');
        bool isNumber = false;
        const qlonglong pid = dash > 0 ? middle.left(dash).toLongLong(&isNumber) : 0;
        bool gone = false;
        if (isNumber && pid > 0 && pid != ::getpid()) {
            gone = ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        } else if (dash < 0 && !middle.isEmpty()) {
            struct stat info {};
            gone = ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
                   info.st_mtime < ::time(nullptr) - 3600;
        }
        if (gone)
            left.append(entryName);
    }
    for (const QByteArray& entryName : left)
        ::unlinkat(fd, entryName.constData(), 0);
    ::closedir(dir);
}

// A replacement file beside the one it replaces, and its name.
struct Replacement {
    Descriptor fd;
    QByteArray name;
    bool named = false; // the name is on disk already
};

// Makes a hidden, named file in `folder` for a replacement, with a name no
// other writer uses; false with `reason` set when it cannot.
bool makeNamedReplacement(int folder, const QByteArray& name, Replacement& made, QString& reason) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        made.name = temporaryName(name);
        made.fd = Descriptor(::openat(folder, made.name.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (made.fd) {
            made.named = true;
            return true;
        }
        if (errno != EEXIST) {
            reason = QStringLiteral("no file can be made beside it: %1").arg(systemReason(errno));
            return false;
        }
    }
    reason = QStringLiteral("no free name for a file beside it");
    return false;
}

// Makes the file `target` names with `bytes` as its contents: they are
// written and flushed into an unnamed file, which is then given the name, so
// the file appears whole or not at all. NameTaken: another writer made the
// file meanwhile, and nothing was written. Where the file system makes no
// unnamed files (network and older file systems), a hidden file beside it
// takes their place and is linked to the name; where it has no links either
// (FAT), the file is made first and then written, as a plain open would do
// it, and a failed write removes it again.
Linked writeNewFile(const WriteTarget& target, const QByteArray& bytes, QString& reason) {
    const int folder = target.folder.get();
    const char* name = target.name.constData();
    Descriptor fd = makeUnnamedFile(folder);
    if (fd) {
        if (const auto failed = writeAndFlush(fd.get(), bytes)) {
            reason = *failed;
            return Linked::Failed;
        }
        const Linked linked = nameUnnamedFile(fd.get(), folder, target.name, reason);
        if (linked == Linked::Done)
            flushFolder(folder);
        if (linked != Linked::Unsupported)
            return linked;
    } else if (!unnamedFilesUnsupported(errno)) {
        reason = systemReason(errno);
        return Linked::Failed;
    }

    Replacement hidden;
    if (makeNamedReplacement(folder, target.name, hidden, reason)) {
        const auto failed = writeAndFlush(hidden.fd.get(), bytes);
        const int made = failed ? -1 : ::linkat(folder, hidden.name.constData(), folder, name, 0);
        const int error = errno;
        ::unlinkat(folder, hidden.name.constData(), 0);
        if (failed) {
            reason = *failed;
            return Linked::Failed;
        }
        if (made == 0) {
            flushFolder(folder);
            return Linked::Done;
        }
        if (error == EEXIST)
            return Linked::NameTaken;
        if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) {
            reason = systemReason(error);
            return Linked::Failed;
        }
    }

    fd = Descriptor(::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666));
    if (!fd) {
        if (errno == EEXIST)
            return Linked::NameTaken;
        reason = systemReason(errno);
        return Linked::Failed;
    }
    if (const auto failed = writeAndFlush(fd.get(), bytes)) {
        reason = *failed;
        if (::unlinkat(folder, name, 0) != 0)
            reason += kMayHoldPart;
        return Linked::Failed;
    }
    flushFolder(folder);
    return Linked::Done;
}

// Appends `bytes` to the open file `fd` of `size` bytes; a write or flush
// that fails is cut back to that length. A last line without a line end
// (written by another program) is ended first, so the new first line is not
// glued onto it.
std::optional<QString> appendToFile(int fd, off_t size, bool readable, QByteArray bytes) {
    char lastByte = '\n';
    if (size > 0 && readable && ::pread(fd, &lastByte, 1, size - 1) == 1 && lastByte != '\n')
        bytes.prepend("\r\n");
    if (auto failed = writeAndFlush(fd, bytes)) {
        if (::ftruncate(fd, size) != 0)
            *failed += kMayHoldPart;
        return failed;
    }
    return std::nullopt;
}

// Appends the bytes to `path`, which is made when absent (see writeNewFile).
Result appendBytes(const QString& path, const QByteArray& bytes) {
    const QByteArray native = nativePath(path);
    // The entry may change between the look and the open (removed, made, or
    // made a link by someone else): then it is looked at again.
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        QString reason;
        WriteTarget target;
        if (!findWriteTarget(native, target, reason))
            return writeFailure(path, reason);
        // A hidden file a save without unnamed files left when it was ended.
        removeLeftTemporaries(target.folder.get(), target.name);
        if (!target.exists) {
            const Linked made = writeNewFile(target, bytes, reason);
            if (made == Linked::Done)
                return {};
            if (made != Linked::NameTaken)
                return writeFailure(path, reason);
            if (attempt == kAttempts)
                return writeFailure(path, systemReason(EEXIST));
        }
        const int folder = target.folder.get();
        const char* name = target.name.constData();
        // Read access only serves to see how the file ends.
        bool readable = true;
        Descriptor fd(::openat(folder, name, O_RDWR | O_APPEND | O_NOFOLLOW | kOpenFlags));
        if (!fd && errno == EACCES) {
            readable = false;
            fd = Descriptor(::openat(folder, name, O_WRONLY | O_APPEND | O_NOFOLLOW | kOpenFlags));
        }
        if (!fd) {
            if ((errno == ENOENT || errno == ELOOP) && attempt < kAttempts)
                continue;
            return writeFailure(path, systemReason(errno));
        }
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0)
            return writeFailure(path, systemReason(errno));
        if (!S_ISREG(info.st_mode))
            return writeFailure(path, notRegular(info.st_mode));
        if (const auto failed = appendToFile(fd.get(), info.st_size, readable, bytes))
            return writeFailure(path, *failed);
        return {};
    }
}

// Replaces the contents of `path` whole: the bytes go to a new file beside it
// (unnamed until it is flushed, where the file system allows), which is then
// renamed over it. A reader sees the old contents or the new, never an empty
// or half-written file, and a failure leaves the old file as it was.
Result replaceBytes(const QString& path, const QByteArray& bytes, bool unnamed = true) {
    const QByteArray native = nativePath(path);
    QString reason;
    WriteTarget target;
    if (!findWriteTarget(native, target, reason))
        return writeFailure(path, reason);
    const int folder = target.folder.get();
    // A file this user may not write stays as it is, although the folder
    // would let it be replaced.
    if (target.exists && ::faccessat(folder, target.name.constData(), W_OK, AT_EACCESS) != 0)
        return writeFailure(path, systemReason(errno));
    removeLeftTemporaries(folder, target.name);

    Replacement replacement;
    if (unnamed)
        replacement.fd = makeUnnamedFile(folder);
    if (!replacement.fd) {
        if (unnamed && !unnamedFilesUnsupported(errno))
            return writeFailure(path,
                                QStringLiteral("no file can be made beside it: %1").arg(systemReason(errno)));
        if (!makeNamedReplacement(folder, target.name, replacement, reason))
            return writeFailure(path, reason);
    }
    const auto removeNamed = [&] {
        if (replacement.named)
            ::unlinkat(folder, replacement.name.constData(), 0);
    };
    // The replacement keeps the permissions of the file it replaces.
    if (target.exists && ::fchmod(replacement.fd.get(), target.mode) != 0)
        qWarning("could not give the new contents of %s its permissions", qPrintable(path));
    if (const auto failed = writeAndFlush(replacement.fd.get(), bytes)) {
        removeNamed();
        return writeFailure(path, *failed);
    }
    if (!replacement.named) {
        // Named only now, so that a crash before leaves nothing behind.
        for (int attempt = 0; attempt < 100 && !replacement.named; ++attempt) {
            replacement.name = temporaryName(target.name);
            const Linked linked = nameUnnamedFile(replacement.fd.get(), folder, replacement.name, reason);
            if (linked == Linked::Unsupported)
                return replaceBytes(path, bytes, false);
            if (linked == Linked::Failed)
                return writeFailure(path, reason);
            replacement.named = linked == Linked::Done;
        }
        if (!replacement.named)
            return writeFailure(path, QStringLiteral("no free name for a file beside it"));
    }
    replacement.fd.reset();
    if (::renameat(folder, replacement.name.constData(), folder, target.name.constData()) != 0) {
        const int error = errno;
        removeNamed();
        return writeFailure(path, systemReason(error));
    }
    flushFolder(folder);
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
