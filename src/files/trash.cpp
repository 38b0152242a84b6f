// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/trash.h"

#include "files/systemio.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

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

QString shown(const QByteArray& path) { return QFile::decodeName(path); }

QByteArray withoutTrailingSlashes(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// The folder holding an absolute path; "/" for an entry at the root.
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray joined(const QByteArray& dir, const QByteArray& name) {
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

bool isInside(const QByteArray& path, const QByteArray& root) {
    if (root.isEmpty())
        return false;
    return path == root || path.startsWith(root.endsWith('/') ? root : root + '/');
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

// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash; an XDG_DATA_HOME that is not
// absolute is ignored, and without HOME the password database names the home.
QByteArray homeTrashPath() {
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (!data.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/')) {
            const passwd* user = ::getpwuid(::getuid());
            home = user && user->pw_dir ? QByteArray(user->pw_dir) : QByteArray();
        }
        if (!home.startsWith('/'))
            return {};
        data = joined(withoutTrailingSlashes(home), ".local/share");
    }
    return joined(withoutTrailingSlashes(data), "Trash");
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
// made with mode 0700 when missing unless it would lie inside `keepOut`.
std::optional<QString> ownFolder(const QByteArray& dir, const QByteArray& keepOut, MadeFolders& made) {
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0) {
        if (errno != ENOENT)
            return QStringLiteral("the trash folder \"%1\" cannot be used (%2)")
                .arg(shown(dir), systemReason(errno));
        if (isInside(dir, keepOut))
            return QStringLiteral("its file system has no trash, and none is made inside the working folder");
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
// trash), else $topdir/.Trash-$uid.
std::optional<QString> volumeTrash(const QByteArray& topdir, const QByteArray& keepOut, MadeFolders& made,
                                   QByteArray& trashDir) {
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray shared = joined(topdir, ".Trash");
    struct stat st {};
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray mine = joined(shared, uid);
        if (!ownFolder(mine, keepOut, made)) {
            trashDir = mine;
            return std::nullopt;
        }
    }
    trashDir = joined(topdir, ".Trash-" + uid);
    return ownFolder(trashDir, keepOut, made);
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

// "name", then "name.2", "name.3"... with the number before the extension
// ("Earl.2.ref"), so the file keeps its type in the trash.
QByteArray numbered(const QByteArray& name, int number) {
    if (number == 1)
        return name;
    const QByteArray suffix = '.' + QByteArray::number(number);
    const qsizetype dot = name.lastIndexOf('.');
    return dot <= 0 ? name + suffix : name.left(dot) + suffix + name.mid(dot);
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

// Reserves info/NAME.trashinfo for a name free in files/ too, writes and
// flushes it, then renames the file to files/NAME.
TrashResult moveInto(const QByteArray& path, const QByteArray& trashDir, const QByteArray& infoPath) {
    const QByteArray filesDir = joined(trashDir, "files");
    const QByteArray infoDir = joined(trashDir, "info");
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray info =
        "[Trash Info]\nPath=" + trashInfoPath(infoPath) + "\nDeletionDate=" + deletionDate() + '\n';

    for (int number = 1; number <= kMaxNumber; ++number) {
        const QByteArray name = numbered(base, number);
        const QByteArray infoFile = joined(infoDir, name + ".trashinfo");
        const int fd =
            ::open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            if (errno == ENAMETOOLONG)
                return notTrashed(QStringLiteral("its name is too long for the trash"));
            return notTrashed(QStringLiteral("the trash folder \"%1\" could not be written (%2)")
                                  .arg(shown(infoDir), systemReason(errno)));
        }
        // A file left in files/ without its info (a crash of some other
        // program) keeps its name: rename would replace it.
        struct stat st {};
        if (::lstat(joined(filesDir, name).constData(), &st) == 0) {
            ::close(fd);
            ::unlink(infoFile.constData());
            continue;
        }
        std::optional<QString> failed = writeAll(fd, info);
        if (!failed && ::fdatasync(fd) != 0)
            failed = systemReason(errno);
        if (::close(fd) != 0 && !failed)
            failed = systemReason(errno);
        if (failed) {
            ::unlink(infoFile.constData());
            return notTrashed(QStringLiteral("the trash folder \"%1\" could not be written (%2)")
                                  .arg(shown(infoDir), *failed));
        }
        if (!renameNoReplace(path, joined(filesDir, name))) {
            const int error = errno;
            ::unlink(infoFile.constData());
            if (error == EEXIST)
                continue; // put there by someone else since the look above
            if (error == EXDEV)
                return notTrashed(
                    QStringLiteral("the trash folder \"%1\" is on another file system").arg(shown(trashDir)));
            return notTrashed(QStringLiteral("it could not be moved into the trash folder \"%1\" (%2)")
                                  .arg(shown(trashDir), systemReason(error)));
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

TrashResult moveToTrash(const QByteArray& path, const QByteArray& keepOut) {
    struct stat file {};
    if (::lstat(path.constData(), &file) != 0)
        return notTrashed(systemReason(errno));
    const QByteArray absolute = absoluteEntry(path);
    if (absolute.isEmpty())
        return notTrashed(systemReason(errno));

    MadeFolders made;
    QByteArray trashDir = homeTrashPath();
    QByteArray infoPath = absolute; // the home trash records absolute paths
    dev_t homeDevice{};
    std::optional<QString> unusable;
    if (!trashDir.isEmpty() && deviceOfNearest(trashDir, homeDevice) && homeDevice == file.st_dev) {
        if (auto reason = makePath(trashDir, made))
            unusable = QStringLiteral("the trash folder \"%1\" could not be made (%2)")
                           .arg(shown(trashDir), *reason);
    } else {
        // A trash at the top of the file's own mount records paths relative to that top.
        const QByteArray topdir = mountTop(parentOf(absolute), file.st_dev);
        unusable = volumeTrash(topdir, keepOut, made, trashDir);
        infoPath = topdir == "/" ? absolute.mid(1) : absolute.mid(topdir.size() + 1);
    }
    if (!unusable)
        unusable = trashSubfolder(joined(trashDir, "files"), made);
    if (!unusable)
        unusable = trashSubfolder(joined(trashDir, "info"), made);
    if (unusable)
        return notTrashed(*unusable);

    TrashResult result = moveInto(path, trashDir, infoPath);
    if (result)
        made.keep();
    return result;
}

TrashResult moveToTrash(const QString& path, const QString& keepOut) {
    return moveToTrash(QFile::encodeName(path),
                       keepOut.isEmpty() ? QByteArray() : QFile::encodeName(keepOut));
}

} // namespace records
