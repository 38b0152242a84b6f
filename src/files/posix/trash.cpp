// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/trash.h"

#include "files/home.h"

#include "files/posix/systemio.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QScopeGuard>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Renames `from` to `to` unless `to` exists (then false with EEXIST), in one
// step where the file system can: a file that lands in files/ meanwhile is
// never replaced. Where it cannot, a look just before the rename stands in.
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// Numbered names tried in files/ before the trash counts as full.
constexpr int kMaxNumber = 10000;

constexpr char kInfoSuffix[] = ".trashinfo";

QString shown(const QByteArray& path) { return QFile::decodeName(path); }

// The folder holding an absolute path; "/" for an entry at the root.
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray joined(const QByteArray& dir, const QByteArray& name) {
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

// The absolute path of `path` with its folder resolved, the entry itself not
// (a link stays the link); empty when the folder cannot be resolved.
QByteArray absoluteEntry(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : path.left(slash));
    char* resolved = ::realpath(dir.constData(), nullptr);
    if (!resolved)
        return {};
    const QByteArray absolute = joined(QByteArray(resolved), path.mid(slash + 1));
    std::free(resolved);
    return absolute;
}

// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash (see dataHome); empty
// without a home.
QByteArray homeTrashPath() {
    const QByteArray data = dataHome();
    return data.isEmpty() ? QByteArray() : joined(data, "Trash");
}

// The device of `path`, or of its nearest ancestor that exists.
bool deviceOfNearest(QByteArray path, dev_t& device) {
    for (;;) {
        struct stat st {};
        if (::stat(path.constData(), &st) == 0) {
            device = st.st_dev;
            return true;
        }
        if (path == "/")
            return false;
        path = parentOf(path);
    }
}

// The top folder of the mount that holds `dir` (absolute, resolved), found by
// climbing while the parent is on the same device.
QByteArray mountTop(QByteArray dir, dev_t device) {
    while (dir != "/") {
        const QByteArray parent = parentOf(dir);
        struct stat st {};
        if (::stat(parent.constData(), &st) != 0 || st.st_dev != device)
            break;
        dir = parent;
    }
    return dir;
}

// Folders made for one move; those still empty are removed again unless the
// move succeeded, so a failed trash leaves no trace.
class MadeFolders {
public:
    MadeFolders() = default;
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    ~MadeFolders() {
        if (kept_)
            return;
        for (auto it = made_.crbegin(); it != made_.crend(); ++it)
            ::rmdir(it->constData());
    }
    void add(const QByteArray& dir) { made_.append(dir); }
    void keep() { kept_ = true; }

private:
    QList<QByteArray> made_;
    bool kept_ = false;
};

// Makes `dir` and its missing parents with mode 0700. Returns the reason
// when `dir` is not a folder afterwards.
std::optional<QString> makePath(const QByteArray& dir, MadeFolders& made) {
    struct stat st {};
    if (::stat(dir.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::nullopt : std::optional(systemReason(ENOTDIR));
    if (errno != ENOENT)
        return systemReason(errno);
    const QByteArray parent = parentOf(dir);
    if (parent != dir) {
        if (auto reason = makePath(parent, made))
            return reason;
    }
    if (::mkdir(dir.constData(), 0700) == 0)
        made.add(dir);
    else if (errno != EEXIST)
        return systemReason(errno);
    return std::nullopt;
}

// A trash folder of the user's own: a real folder (not a link) owned by them,
// made with mode 0700 when missing.
std::optional<QString> ownFolder(const QByteArray& dir, MadeFolders& made) {
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0) {
        if (errno != ENOENT)
            return QStringLiteral("the trash folder \"%1\" cannot be used (%2)")
                .arg(shown(dir), systemReason(errno));
        if (::mkdir(dir.constData(), 0700) != 0)
            return QStringLiteral("the trash folder \"%1\" could not be made (%2)")
                .arg(shown(dir), systemReason(errno));
        made.add(dir);
        if (::lstat(dir.constData(), &st) != 0)
            return QStringLiteral("the trash folder \"%1\" cannot be used (%2)")
                .arg(shown(dir), systemReason(errno));
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return QStringLiteral(
                   "the trash folder \"%1\" is a link or not the user's own folder, so it is not safe "
                   "to use")
            .arg(shown(dir));
    return std::nullopt;
}

// The trash at the top of a mount: $topdir/.Trash/$uid where $topdir/.Trash is
// a real folder with the sticky bit (so users cannot remove each other's
// trash), else $topdir/.Trash-$uid. Where the top is the e-fed folder itself
// the trash is made there too: a hidden folder, which no file list shows.
std::optional<QString> volumeTrash(const QByteArray& topdir, MadeFolders& made, QByteArray& trashDir) {
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray shared = joined(topdir, ".Trash");
    struct stat st {};
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray mine = joined(shared, uid);
        if (!ownFolder(mine, made)) {
            trashDir = mine;
            return std::nullopt;
        }
    }
    trashDir = joined(topdir, ".Trash-" + uid);
    return ownFolder(trashDir, made);
}

// files/ and info/ of a trash folder: real folders, made 0700 when missing.
std::optional<QString> trashSubfolder(const QByteArray& dir, MadeFolders& made) {
    if (::mkdir(dir.constData(), 0700) == 0)
        made.add(dir);
    else if (errno != EEXIST)
        return QStringLiteral("the trash folder \"%1\" could not be made (%2)")
            .arg(shown(dir), systemReason(errno));
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("the trash folder \"%1\" is not a folder").arg(shown(dir));
    return std::nullopt;
}

// The longest name files/ can take in `infoDir`'s file system such that
// NAME.trashinfo still fits in info/.
qsizetype nameLimit(const QByteArray& infoDir) {
    errno = 0;
    const long max = ::pathconf(infoDir.constData(), _PC_NAME_MAX);
    const qsizetype limit = (max > 0 ? max : 255) - qsizetype(std::strlen(kInfoSuffix));
    return qMax<qsizetype>(limit, 16);
}

// `text` cut to at most `size` bytes, never inside a UTF-8 sequence.
QByteArray cutAt(const QByteArray& text, qsizetype size) {
    if (text.size() <= size)
        return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    return text.left(size);
}

// The name a file named `base` gets in files/ at try `number`: "name", then
// "name.2", "name.3"... with the number before the extension ("Earl.2.ref"),
// so the file keeps its type in the trash. A name too long for the trash's
// file system is cut short before its extension; its .trashinfo keeps the
// real name in Path=, so it is restored under its own name.
QByteArray nameInTrash(const QByteArray& base, int number, qsizetype limit) {
    const qsizetype dot = base.lastIndexOf('.');
    QByteArray stem = dot > 0 ? base.left(dot) : base;
    QByteArray extension = dot > 0 ? base.mid(dot) : QByteArray();
    const QByteArray suffix = number == 1 ? QByteArray() : '.' + QByteArray::number(number);
    if (stem.size() + suffix.size() + extension.size() <= limit)
        return stem + suffix + extension;
    if (extension.size() > limit / 2) { // no type worth keeping
        stem = base;
        extension.clear();
    }
    return cutAt(stem, limit - suffix.size() - extension.size()) + suffix + extension;
}

// Local time as the trash records it: YYYY-MM-DDThh:mm:ss.
QByteArray deletionDate() {
    const std::time_t now = std::time(nullptr);
    ::tzset(); // localtime_r need not look at TZ again by itself
    std::tm local{};
    char text[32] = {};
    if (::localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return QByteArray(text);
}

TrashResult notTrashed(QString reason) {
    TrashResult result;
    result.reason = std::move(reason);
    return result;
}

// Flushes a folder's entries (a name just linked into it) to the disk. A file
// system that cannot flush folders (EINVAL) keeps them as it keeps them.
std::optional<QString> flushFolder(const QByteArray& dir) {
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    std::optional<QString> failed;
    if (::fsync(fd) != 0 && errno != EINVAL)
        failed = systemReason(errno);
    ::close(fd);
    return failed;
}

// The host's name as it may stand in a file name.
QByteArray hostTag() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "host";
    QByteArray tag;
    for (const char* c = name; *c; ++c)
        tag += (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') ? *c : '_';
    return tag.isEmpty() ? QByteArray("host") : tag;
}

// What this program keeps in a trash folder while it moves a file there,
// beside files/ and info/ where trash clients never look, each named
// KIND HOST "-" PID "-" COUNT:
// - ".grx-trashinfo-": the .trashinfo of a rename, written and flushed before
//   it is linked into info/, so info/ never shows an empty or half-written
//   one; removed once the file is in files/. While it lives its info/ twin is
//   the same inode: that is how a later move knows an info file for a
//   leftover of this program.
// - ".grx-trashcopy-": the same for a move by copy.
// - ".grx-trashdata-": the copy itself, until it is whole and flushed.
enum class Way { Rename, Copy };
constexpr char kInfoTemporary[] = ".grx-trashinfo-";
constexpr char kCopyInfoTemporary[] = ".grx-trashcopy-";
constexpr char kDataTemporary[] = ".grx-trashdata-";

QByteArray temporaryName(const char* kind, int count) {
    return kind + hostTag() + '-' + QByteArray::number(::getpid()) + '-' + QByteArray::number(count);
}

bool processIsGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Moves into the trash run one at a time in this process, so a temporary of
// this process found in a trash folder is a stale one.
QMutex& moveLock() {
    static QMutex lock;
    return lock;
}

// True when the temporary `name` of kind `kind` was left by this host's
// process that is gone, or by this process between moves.
bool isStale(const QByteArray& name, const char* kind) {
    const QByteArray prefix = kind + hostTag() + '-';
    if (!name.startsWith(prefix))
        return false;
    const QList<QByteArray> parts = name.mid(prefix.size()).split('-');
    bool isNumber = false;
    const pid_t pid = parts.size() == 2 ? pid_t(parts[0].toInt(&isNumber)) : 0;
    return isNumber && (pid == ::getpid() || processIsGone(pid));
}

QByteArray percentDecoded(const QByteArray& text) { return QByteArray::fromPercentEncoding(text); }

// The Path= of a .trashinfo, decoded; empty when it has none.
QByteArray pathIn(const QByteArray& infoFile) {
    QFile file(QFile::decodeName(infoFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.read(64 * 1024).split('\n')) {
        if (line.startsWith("Path="))
            return percentDecoded(line.mid(5));
    }
    return {};
}

// True when the files at `a` and `b` hold the same bytes.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    QFile first(QFile::decodeName(a));
    QFile second(QFile::decodeName(b));
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        const QByteArray block = first.read(1 << 16);
        if (block.isEmpty() || block != second.read(block.size()))
            return false;
    }
    return second.atEnd();
}

// Clears what a crash (or a failed clean-up) of this program left in
// `trashDir`. For each stale info temporary, the info/ entry linked to it is
// removed when its file never reached files/ (the file is then still where it
// was, so the info would name a file that is not in the trash). A move by
// copy that reached files/ but did not remove the original is undone where
// the original still holds the same bytes. Stale copies that never reached
// files/ are removed. Nothing that cannot be proven such a leftover is
// touched.
void clearLeftovers(const QByteArray& trashDir) {
    QList<std::pair<QByteArray, struct stat>> infos;
    QList<QByteArray> copies;
    if (DIR* dir = ::opendir(trashDir.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            const bool info = isStale(name, kInfoTemporary) || isStale(name, kCopyInfoTemporary);
            if (!info && !isStale(name, kDataTemporary))
                continue;
            struct stat st {};
            if (::lstat(joined(trashDir, name).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (info)
                infos.append({name, st});
            else
                copies.append(name);
        }
        ::closedir(dir);
    }
    for (const QByteArray& copy : copies)
        ::unlink(joined(trashDir, copy).constData());
    const QByteArray infoDir = joined(trashDir, "info");
    const QByteArray filesDir = joined(trashDir, "files");
    const qsizetype suffix = qsizetype(std::strlen(kInfoSuffix));
    for (const auto& [temporary, st] : infos) {
        const bool byCopy = temporary.startsWith(kCopyInfoTemporary);
        bool allCleared = true;
        DIR* dir = st.st_nlink > 1 ? ::opendir(infoDir.constData()) : nullptr;
        if (st.st_nlink > 1 && !dir)
            allCleared = false;
        while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
            const QByteArray name(entry->d_name);
            const QByteArray infoFile = joined(infoDir, name);
            struct stat info {};
            if (!name.endsWith(kInfoSuffix) || ::lstat(infoFile.constData(), &info) != 0 ||
                info.st_ino != st.st_ino || info.st_dev != st.st_dev)
                continue;
            const QByteArray trashed = joined(filesDir, name.chopped(suffix));
            struct stat file {};
            if (::lstat(trashed.constData(), &file) == 0) {
                if (!byCopy)
                    continue; // the move was done: the info is the file's own
                const QByteArray original = pathIn(infoFile);
                struct stat there {};
                if (original.isEmpty() || ::lstat(original.constData(), &there) != 0 ||
                    !sameBytes(original, trashed))
                    continue; // the original was removed (or is another file now): the copy is the record
                if (::unlink(trashed.constData()) != 0) {
                    allCleared = false;
                    continue;
                }
            }
            if (::unlink(infoFile.constData()) != 0)
                allCleared = false;
        }
        if (dir)
            ::closedir(dir);
        // Kept as the proof while an info of its own could not be cleared.
        if (allCleared)
            ::unlink(joined(trashDir, temporary).constData());
    }
}

// A temporary file of kind `kind` made in `trashDir`, open for writing.
int makeTemporary(const QByteArray& trashDir, const char* kind, QByteArray& path) {
    static int count = 0;
    for (int tries = 0; tries < 100; ++tries) {
        path = joined(trashDir, temporaryName(kind, ++count));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Flushes and closes `fd`; the reason when either fails (or `failed` was
// already set).
std::optional<QString> flushAndClose(int fd, std::optional<QString> failed) {
    if (!failed && ::fdatasync(fd) != 0)
        failed = systemReason(errno);
    if (::close(fd) != 0 && !failed)
        failed = systemReason(errno);
    return failed;
}

// Copies the regular file `from` into the new file open as `fd` (which is
// closed), with its mode, and flushes it; a file that changed while it was
// copied (its size or time) fails too.
std::optional<QString> copyWhole(const QByteArray& from, const struct stat& original, int fd) {
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return flushAndClose(fd, systemReason(errno));
    std::optional<QString> failed;
    off_t copied = 0;
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = systemReason(errno);
            break;
        }
        if (n == 0)
            break;
        if ((failed = writeAll(fd, block.left(n))))
            break;
        copied += n;
    }
    ::close(in);
    if (!failed && ::fchmod(fd, original.st_mode & 07777) != 0)
        failed = systemReason(errno);
    struct stat now {};
    if (!failed &&
        (::lstat(from.constData(), &now) != 0 || now.st_size != copied ||
         now.st_mtim.tv_sec != original.st_mtim.tv_sec || now.st_mtim.tv_nsec != original.st_mtim.tv_nsec))
        failed = QStringLiteral("it changed while it was copied");
    return flushAndClose(fd, failed);
}

// Moves `path` into `trashDir`: writes the info under a temporary name and
// flushes it; then, for a name free in files/ and info/, links it into
// info/NAME.trashinfo (which fails where that name exists), flushes info/ and
// renames the file to files/NAME. By copy (`way`), the file is first copied,
// flushed and checked under a temporary name, that copy is renamed into
// files/ instead, and the original is removed last.
TrashResult moveInto(const QByteArray& path, const struct stat& file, const QByteArray& trashDir,
                     const QByteArray& infoPath, Way way, bool* crossed = nullptr) {
    const QMutexLocker locked(&moveLock());
    clearLeftovers(trashDir);

    const QByteArray filesDir = joined(trashDir, "files");
    const QByteArray infoDir = joined(trashDir, "info");
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray info =
        "[Trash Info]\nPath=" + trashInfoPath(infoPath) + "\nDeletionDate=" + deletionDate() + '\n';
    const auto unwritable = [](const QByteArray& dir, const QString& reason) {
        return notTrashed(
            QStringLiteral("the trash folder \"%1\" could not be written (%2)").arg(shown(dir), reason));
    };

    QByteArray copy; // by copy: the copy, until it is in files/
    const auto removeCopy = qScopeGuard([&copy] {
        if (!copy.isEmpty())
            ::unlink(copy.constData());
    });
    if (way == Way::Copy) {
        if (!S_ISREG(file.st_mode))
            return notTrashed(QStringLiteral("it is not a regular file, so it is not copied"));
        const int fd = makeTemporary(trashDir, kDataTemporary, copy);
        if (fd < 0) {
            const int error = errno;
            copy.clear();
            return unwritable(trashDir, systemReason(error));
        }
        if (const auto failed = copyWhole(path, file, fd))
            return unwritable(filesDir, *failed);
        if (!sameBytes(path, copy))
            return unwritable(filesDir, QStringLiteral("the copy does not read back as the file"));
    }

    QByteArray temporary;
    const int fd = makeTemporary(trashDir, way == Way::Copy ? kCopyInfoTemporary : kInfoTemporary, temporary);
    if (fd < 0)
        return unwritable(infoDir, systemReason(errno));
    if (const auto failed = flushAndClose(fd, writeAll(fd, info))) {
        ::unlink(temporary.constData());
        return unwritable(infoDir, *failed);
    }
    // The temporary goes once no info/ entry of it can be left behind.
    bool keepTemporary = false;
    const auto removeTemporary = qScopeGuard([&] {
        if (!keepTemporary)
            ::unlink(temporary.constData());
    });
    // Takes back an info/ entry (and a copy in files/) of a move that failed;
    // what cannot be removed is left with the temporary, so the next move
    // into this trash knows it for a leftover.
    const auto withdraw = [&keepTemporary](const QByteArray& infoFile, const QByteArray& trashedCopy = {}) {
        if (!trashedCopy.isEmpty() && ::unlink(trashedCopy.constData()) != 0) {
            keepTemporary = true;
            return;
        }
        if (::unlink(infoFile.constData()) != 0)
            keepTemporary = true;
    };

    const qsizetype limit = nameLimit(infoDir);
    for (int number = 1; number <= kMaxNumber; ++number) {
        const QByteArray name = nameInTrash(base, number, limit);
        const QByteArray infoFile = joined(infoDir, name + kInfoSuffix);
        const QByteArray trashed = joined(filesDir, name);
        // A file left in files/ without its info (a crash of some other
        // program) keeps its name: rename would replace it.
        struct stat st {};
        if (::lstat(trashed.constData(), &st) == 0)
            continue;
        if (::link(temporary.constData(), infoFile.constData()) != 0) {
            if (errno == EEXIST)
                continue;
            if (errno == ENAMETOOLONG)
                return notTrashed(QStringLiteral("its name is too long for the trash"));
            return unwritable(infoDir, systemReason(errno));
        }
        if (const auto unflushed = flushFolder(infoDir)) {
            withdraw(infoFile);
            return unwritable(infoDir, *unflushed);
        }
        if (!renameNoReplace(way == Way::Copy ? copy : path, trashed)) {
            const int error = errno;
            withdraw(infoFile);
            if (error == EEXIST)
                continue; // put there by someone else since the look above
            if (error == EXDEV && crossed)
                *crossed = true;
            if (error == EXDEV)
                return notTrashed(
                    QStringLiteral("the trash folder \"%1\" is on another file system").arg(shown(trashDir)));
            return notTrashed(QStringLiteral("it could not be moved into the trash folder \"%1\" (%2)")
                                  .arg(shown(trashDir), systemReason(error)));
        }
        if (way == Way::Copy) {
            copy.clear(); // in files/ now
            // The copy is on the disk under its name before the original goes.
            const auto unflushed = flushFolder(filesDir);
            if (unflushed || ::unlink(path.constData()) != 0) {
                const QString reason = unflushed ? *unflushed : systemReason(errno);
                withdraw(infoFile, trashed);
                return notTrashed(
                    QStringLiteral("its copy in the trash folder \"%1\" could not be made final (%2)")
                        .arg(shown(trashDir), reason));
            }
        }
        TrashResult result;
        result.trashed = true;
        result.trashDir = trashDir;
        result.trashName = name;
        return result;
    }
    return notTrashed(QStringLiteral("the trash already holds too many files of that name"));
}

} // namespace

QByteArray trashInfoPath(const QByteArray& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr char kMarks[] = "-_.!~*'()/";
    QByteArray encoded;
    encoded.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || (byte != 0 && std::strchr(kMarks, byte));
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

namespace {

// The home trash, made where missing; the reason when it cannot be.
std::optional<QString> homeTrash(const QByteArray& trashDir, MadeFolders& made) {
    if (trashDir.isEmpty())
        return QStringLiteral("no home folder is known");
    if (auto reason = makePath(trashDir, made))
        return QStringLiteral("the trash folder \"%1\" could not be made (%2)").arg(shown(trashDir), *reason);
    if (auto reason = trashSubfolder(joined(trashDir, "files"), made))
        return reason;
    return trashSubfolder(joined(trashDir, "info"), made);
}

} // namespace

TrashResult moveToTrash(const QByteArray& path) {
    struct stat file {};
    if (::lstat(path.constData(), &file) != 0)
        return notTrashed(systemReason(errno));
    const QByteArray absolute = absoluteEntry(path);
    if (absolute.isEmpty())
        return notTrashed(systemReason(errno));

    const QByteArray home = homeTrashPath();
    dev_t homeDevice{};
    if (!home.isEmpty() && deviceOfNearest(home, homeDevice) && homeDevice == file.st_dev) {
        MadeFolders made;
        if (auto unusable = homeTrash(home, made))
            return notTrashed(*unusable);
        // The home trash records absolute paths.
        bool crossed = false;
        TrashResult result = moveInto(path, file, home, absolute, Way::Rename, &crossed);
        if (!result && crossed) // a bind mount of the home's own file system
            result = moveInto(path, file, home, absolute, Way::Copy);
        if (result)
            made.keep();
        return result;
    }

    // A trash at the top of the file's own mount records paths relative to that top.
    std::optional<QString> unusable;
    {
        MadeFolders made;
        QByteArray trashDir;
        const QByteArray topdir = mountTop(parentOf(absolute), file.st_dev);
        unusable = volumeTrash(topdir, made, trashDir);
        if (!unusable)
            unusable = trashSubfolder(joined(trashDir, "files"), made);
        if (!unusable)
            unusable = trashSubfolder(joined(trashDir, "info"), made);
        if (!unusable) {
            const QByteArray infoPath = topdir == "/" ? absolute.mid(1) : absolute.mid(topdir.size() + 1);
            TrashResult result = moveInto(path, file, trashDir, infoPath, Way::Rename);
            if (result)
                made.keep();
            return result;
        }
    }
    // Where the drive's own trash cannot be had, the home trash takes a copy;
    // the file is removed only once that copy is whole on the disk.
    MadeFolders made;
    std::optional<QString> noHome = homeTrash(home, made);
    TrashResult result = noHome ? notTrashed(*noHome) : moveInto(path, file, home, absolute, Way::Copy);
    if (result) {
        made.keep();
        return result;
    }
    return notTrashed(
        QStringLiteral("%1, and the home trash could not take a copy: %2").arg(*unusable, result.reason));
}

TrashResult moveToTrash(const QString& path) { return moveToTrash(QFile::encodeName(path)); }

} // namespace files
