// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bytefile.h"

#include "files/codepage.h"
#include "files/folderfiles.h"
#include "files/posix/systemio.h"

#include <QFile>
#include <QIODevice>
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
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace files {

namespace {

// The system would cut such a name short at the NUL and reach another file.
const QString kNulInName = QStringLiteral("a file name cannot hold the NUL character");

QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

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

// A regular file open to read, at the cost of the reads themselves: it reads
// with pread at the device's position (no seek of its own), and knows its
// end from the size seen when it was opened, so the read that would only
// find that end is never made. Should the file read on past that size, it is
// looked at again: it grew, or another entry took its name in the moment
// between the look and the open, and only a regular file is read on.
class ReadFile : public QIODevice {
public:
    ReadFile(int fd, qint64 size) : fd_(fd), size_(size) { QIODevice::open(ReadOnly | Unbuffered); }
    ~ReadFile() override { ::close(fd_); }
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;
    qint64 size() const override { return size_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 from = pos();
        if (from >= endAt_ || maxSize <= 0)
            return 0;
        ssize_t n;
        do
            n = ::pread(fd_, data, size_t(maxSize), off_t(from));
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            // Another entry (a FIFO, a folder) took the name as it was opened.
            const int error = errno;
            struct stat info {};
            const bool other = ::fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode);
            setErrorString(other ? notRegular(info.st_mode) : systemReason(error));
            return -1;
        }
        if (from + n > size_) {
            struct stat info {};
            if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
                setErrorString(info.st_mode ? notRegular(info.st_mode) : systemReason(errno));
                return -1;
            }
            size_ = qMax<qint64>(info.st_size, from + n);
        }
        // A short read of a regular file ends at its end: the next one would
        // only find nothing. Where the size seen says more should follow, it
        // is read again.
        if (n < maxSize && from + n >= size_)
            endAt_ = from + n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    int fd_;
    qint64 size_;
    qint64 endAt_ = std::numeric_limits<qint64>::max();
};

// Opens `native` (a path as the file system holds it) to read, only when it
// is a regular file (following symbolic links). The entry is looked at before
// the open, as opening a device or FIFO can have effects of its own (a tape
// rewinds, a reader sees a writer come); an entry changed in the moment
// between is caught by ReadFile as it reads. The open file, or why it could
// not be had.
ResultOf<std::unique_ptr<QIODevice>> openRegularToRead(const QByteArray& native) {
    using Opened = ResultOf<std::unique_ptr<QIODevice>>;
    struct stat info {};
    const bool seen = ::stat(native.constData(), &info) == 0;
    if (seen && !S_ISREG(info.st_mode))
        return Opened::failure(notRegular(info.st_mode));
    const int fd = ::open(native.constData(), O_RDONLY | kOpenFlags);
    if (fd < 0)
        return Opened::failure(openFailure(native, errno));
    // Only where the look before failed and the open did not.
    if (!seen && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        const QString reason = info.st_mode ? notRegular(info.st_mode) : systemReason(errno);
        ::close(fd);
        return Opened::failure(reason);
    }
    return Opened::success(std::make_unique<ReadFile>(fd, qint64(info.st_size)));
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
    nlink_t links = 0;   // and its number of names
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
            target.links = info.st_nlink;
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
} // namespace

Result appendBytes(const QString& path, const QByteArray& bytes) {
    if (path.contains(QChar(0)))
        return writeFailure(path, kNulInName);
    const QByteArray native = nativePath(path);
    // The entry may change between the look and the open (removed, made, or
    // made a link by someone else): then it is looked at again.
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        QString reason;
        WriteTarget target;
        if (!findWriteTarget(native, target, reason))
            return writeFailure(path, reason);
        // A hidden file a save without unnamed files left when it was ended:
        // before the file was made, or once it had its name too (then the
        // file has a second link). Other appends read no folder.
        if (!target.exists || target.links > 1)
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

namespace {

// Replaces the contents of `path` whole: the bytes go to a new file beside it
// (unnamed until it is flushed, where `unnamed` and the file system allow),
// which is then renamed over it. A reader sees the old contents or the new,
// never an empty or half-written file, and a failure leaves the old file as
// it was.
Result replaceWith(const QString& path, const QByteArray& bytes, bool unnamed) {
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
                return replaceWith(path, bytes, false);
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

} // namespace

Result replaceBytes(const QString& path, const QByteArray& bytes) {
    if (path.contains(QChar(0)))
        return writeFailure(path, kNulInName);
    return replaceWith(path, bytes, true);
}

ResultOf<std::unique_ptr<QIODevice>> openToRead(const QString& path) {
    using Opened = ResultOf<std::unique_ptr<QIODevice>>;
    const auto failed = [&path](const QString& reason) {
        return Opened::failure(QStringLiteral("Cannot read file %1: %2").arg(quoted(path), reason));
    };
    if (path.contains(QChar(0)))
        return failed(kNulInName);
    Opened opened = openRegularToRead(nativePath(path));
    if (!opened)
        return failed(opened.error);
    return opened;
}

Result writeFailure(const QString& path, const QString& reason) {
    return Result::failure(QStringLiteral("Cannot write file %1: %2").arg(quoted(path), reason));
}

} // namespace files
