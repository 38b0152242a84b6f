// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bytefile.h"

#include "files/folderfiles.h"
#include "files/windows/savehook.h"
#include "files/windows/systemio.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <io.h>

namespace files {

namespace {

const QString kNulInName = QStringLiteral("a file name cannot hold the NUL character");
// What is added to a failure where the file could not be put back as it was.
const QString kMayHoldPart =
    QStringLiteral("; it could not be cut back, so the file may hold part of a record");
const QString kDevice = QStringLiteral("it is a device, not a regular file");
const QString kReadOnly = QStringLiteral("it is read-only");
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

QString shown(const std::wstring& path) { return QString::fromStdWString(path); }

// The reason for a failed open or rename (`use`: "write" or "read"):
// another program's hold on the file is said in plain words, as that is what
// the user can mend.
QString openReason(DWORD error, const char* use = "write") {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return QStringLiteral("another program has it open and lets no other %1 it; close it there "
                              "and try again")
            .arg(QLatin1String(use));
    return systemReason(error);
}

// Another program may hold a file for a moment (a virus scanner or a search
// indexer looking at a file just written, another GRX saving the same one):
// an open or rename it blocks is tried again for about half a second before
// it counts as failed. `deniedToo`: a rename onto a file open without
// sharing its deletion fails as "access denied".
constexpr int kHeldRetries = 20;
constexpr DWORD kHeldWaitMs = 25;

template <class Attempt> bool retriedWhileHeld(Attempt attempt, bool deniedToo = false) {
    for (int retry = 0;; ++retry) {
        if (attempt())
            return true;
        const DWORD error = ::GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (deniedToo && error == ERROR_ACCESS_DENIED);
        if (!held || retry == kHeldRetries) {
            ::SetLastError(error);
            return false;
        }
        ::Sleep(kHeldWaitMs);
    }
}

// Opens `path` as CreateFileW does, again while another program holds it.
Handle openRetried(const std::wstring& path, DWORD access, DWORD share, DWORD creation, DWORD flags,
                   bool deniedToo = false) {
    Handle file;
    retriedWhileHeld(
        [&] {
            file = Handle(::CreateFileW(path.c_str(), access, share, nullptr, creation, flags, nullptr));
            return bool(file);
        },
        deniedToo);
    return file;
}

// Why the entry open as `handle` is no regular file; empty when it is one.
QString notRegular(HANDLE handle) {
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return kDevice;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return QStringLiteral("it is a folder, not a regular file");
    return {};
}

// Whether the last part of `path` is one of the names Windows keeps for its
// devices in every folder (CON, NUL, COM1, ...; with any extension).
bool isDeviceName(const QString& path) {
    QString name =
        QString(path).replace(u'\\', u'/').section(u'/', -1).section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList devices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (devices.contains(name))
        return true;
    return name.size() == 4 && (name.startsWith("COM") || name.startsWith("LPT")) && name.at(3) >= u'1' &&
           name.at(3) <= u'9';
}

// Opened to ask what it is: no access, every other use shared, links followed.
Handle openToLook(const std::wstring& path) {
    return Handle(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Whether `path` as typed leads out of the working folder by itself: a drive,
// a root or a share, or ".." climbing above it.
bool leadsOutAsTyped(const QString& path) {
    if (QDir::isAbsolutePath(path) || path.startsWith(u'/') || path.startsWith(u'\\') ||
        (path.size() >= 2 && path.at(1) == u':'))
        return true;
    int depth = 0;
    for (const QString& part : QString(path).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        depth += part == QLatin1String("..") ? -1 : part == QLatin1String(".") ? 0 : 1;
        if (depth < 0)
            return true;
    }
    return false;
}

// Where a write of `path` goes: the file itself, or what its link leads to.
struct WriteTarget {
    std::wstring path;   // the file to write
    std::wstring folder; // the folder it is in, for the file made beside it
    std::wstring name;   // its name there
    std::wstring root;   // the working folder's final path, when the write must stay inside it
    bool exists = false;
    DWORD attributes = 0;
};

bool splitTarget(WriteTarget& target) {
    const size_t cut = target.path.find_last_of(L"\\/");
    target.folder = cut == std::wstring::npos ? std::wstring(L".") : target.path.substr(0, cut + 1);
    target.name = cut == std::wstring::npos ? target.path : target.path.substr(cut + 1);
    return !target.name.empty();
}

// Finds where a write of `path` goes. A name that stays inside the working
// folder as typed never leads out of it through a link or junction, its own
// or a folder's on the way: then `reason` says which and where it leads.
bool findWriteTarget(const QString& path, WriteTarget& target, QString& reason) {
    target = {};
    if (isDeviceName(path)) {
        reason = kDevice;
        return false;
    }
    target.path = nativePath(path);
    if (!leadsOutAsTyped(path)) {
        const Handle here = openToLook(L".");
        target.root = here ? finalPath(here.get()) : std::wstring();
        if (target.root.empty()) {
            reason = QStringLiteral("the e-fed folder cannot be looked at: %1")
                         .arg(systemReason(::GetLastError()));
            return false;
        }
        const QStringList parts = QString(path).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
        QString walked;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            walked += (walked.isEmpty() ? QString() : QStringLiteral("/")) + parts[i];
            const std::wstring native = nativePath(walked);
            // Each step is followed to where it leads, whatever the system
            // says the entry is: a link, a junction, or a mount point.
            if (::GetFileAttributesW(native.c_str()) == INVALID_FILE_ATTRIBUTES)
                break; // absent from here on: made inside the folder reached so far
            const bool last = i == parts.size() - 1;
            const Handle followed = openToLook(native);
            const std::wstring where = followed ? finalPath(followed.get()) : std::wstring();
            if (where.empty()) {
                if (::GetLastError() == ERROR_SHARING_VIOLATION)
                    continue;
                reason = last ? QStringLiteral("it is a link to a file that does not exist")
                              : QStringLiteral("its folder \"%1\" is a link that leads nowhere").arg(walked);
                return false;
            }
            if (!finalPathInside(where, target.root)) {
                reason =
                    last
                        ? QStringLiteral("it is a link to \"%1\", outside the e-fed folder").arg(shown(where))
                        : QStringLiteral("its folder \"%1\" is a link to \"%2\", outside the e-fed folder")
                              .arg(walked, shown(where));
                return false;
            }
            // Through a link the file it leads to is written; the link stays.
            if (last)
                target.path = where;
        }
    }
    if (!splitTarget(target)) {
        reason = QStringLiteral("it is a folder, not a regular file");
        return false;
    }
    target.attributes = ::GetFileAttributesW(target.path.c_str());
    if (target.attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            reason = systemReason(error);
            return false;
        }
        return true;
    }
    target.exists = true;
    const Handle look = openToLook(target.path);
    if (!look) {
        reason = openReason(::GetLastError());
        return false;
    }
    reason = notRegular(look.get());
    // A file marked read-only takes no write: said so, as the system's
    // "access is denied" does not tell the user what to mend.
    if (reason.isEmpty() && (target.attributes & FILE_ATTRIBUTE_READONLY))
        reason = kReadOnly;
    return reason.isEmpty();
}

// Whether the file open as `handle` is where the write may go: inside the
// working folder when the name stays inside it as typed (a link or junction
// put on the way since it was looked at does not take the write out).
bool staysInside(HANDLE handle, const WriteTarget& target) {
    return target.root.empty() || finalPathInside(finalPath(handle), target.root);
}

std::optional<QString> writeAndFlush(HANDLE file, const QByteArray& bytes) {
    if (auto failed = writeAll(file, bytes))
        return failed;
    if (!::FlushFileBuffers(file))
        return QStringLiteral("the data did not reach the disk: %1").arg(systemReason(::GetLastError()));
    return std::nullopt;
}

// ".<name>.<process id>-<random>.tmp": a hidden file beside `name` that tells
// which process made it.
std::wstring temporaryName(const std::wstring& name) {
    return L"." + name + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           QString::number(QRandomGenerator::global()->generate64(), 36).toStdWString() + L".tmp";
}

// Removes the hidden files for `name` in `folder` whose process was ended
// before it could rename them.
void removeLeftTemporaries(const std::wstring& folder, const std::wstring& name) {
    const std::wstring base =
        folder.empty() || folder.back() == L'\\' || folder.back() == L'/' ? folder : folder + L'\\';
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((base + L"." + name + L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring left(found.cFileName);
        const size_t from = name.size() + 2;
        const size_t dash = left.find(L'-', from);
        if (dash == std::wstring::npos)
            continue;
        const DWORD process = DWORD(std::wcstoul(left.substr(from, dash - from).c_str(), nullptr, 10));
        if (process == ::GetCurrentProcessId())
            continue;
        const Handle alive(::OpenProcess(SYNCHRONIZE, FALSE, process));
        if (!alive && ::GetLastError() == ERROR_INVALID_PARAMETER)
            ::DeleteFileW((base + left).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

SaveHook beforeRename = nullptr;

bool isFinalPath(const std::wstring& path) {
    return (path.size() >= 2 && path[1] == L':') || path.rfind(L"\\\\", 0) == 0;
}

// The folders a save's rename goes through, from the e-fed folder down to the
// target's, each opened without FILE_SHARE_DELETE: while they are held no
// other program can rename, remove or replace one (by a junction out of the
// e-fed folder, say), so the rename lands where the checks looked. Reading,
// writing and renaming the files inside stay open to all.
std::optional<QString> holdFolders(const WriteTarget& target, std::vector<Handle>& held) {
    std::vector<std::wstring> chain;
    if (target.root.empty()) {
        chain.push_back(target.folder); // a name that leaves the folder as typed: no check to keep
    } else {
        std::wstring at;
        size_t from = 0;
        if (isFinalPath(target.folder)) {
            // Through a link, a final path inside the e-fed folder.
            at = target.root;
            from = target.root.size();
        } else {
            at = L".";
        }
        chain.push_back(at);
        while (from < target.folder.size()) {
            const size_t end = std::min(target.folder.find_first_of(L"\\/", from), target.folder.size());
            const std::wstring part = target.folder.substr(from, end - from);
            if (!part.empty() && part != L".")
                chain.push_back(at = at + L'\\' + part);
            from = end + 1;
        }
    }
    for (const std::wstring& folder : chain) {
        Handle handle(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!handle) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_SHARING_VIOLATION)
                return QStringLiteral("another program is moving or removing its folder; try again");
            return QStringLiteral("no file can be made beside it: %1").arg(systemReason(error));
        }
        held.push_back(std::move(handle));
    }
    if (!target.root.empty() && !finalPathInside(finalPath(held.back().get()), target.root))
        return QStringLiteral("its folder leads outside the e-fed folder");
    return std::nullopt;
}

// Whether the file open as `file` lies in the folder open as `folder`.
bool liesIn(HANDLE file, HANDLE folder) {
    const std::wstring path = finalPath(file);
    const std::wstring where = finalPath(folder);
    const size_t cut = path.find_last_of(L'\\');
    if (where.empty() || cut == std::wstring::npos)
        return false;
    const std::wstring parent = path.substr(0, cut == 2 ? 3 : cut); // "C:\\" keeps its separator
    return finalPathInside(parent, where) && finalPathInside(where, parent);
}

// The bytes written and flushed into a new hidden file beside the target,
// then given the target's name (`replace`: over the file there). A failure
// leaves no file behind and the target as it was; `taken` tells a name that
// another made meanwhile (when not replacing).
std::optional<QString> writeBeside(const WriteTarget& target, const QByteArray& bytes, bool replace,
                                   bool* taken = nullptr) {
    std::vector<Handle> held;
    if (auto failed = holdFolders(target, held))
        return failed;
    std::wstring temporary;
    Handle file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = target.folder + temporaryName(target.name);
        file = Handle(::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!file && ::GetLastError() != ERROR_FILE_EXISTS)
            return QStringLiteral("no file can be made beside it: %1").arg(systemReason(::GetLastError()));
    }
    if (!file)
        return QStringLiteral("no free name for a file beside it");
    const auto removeTemporary = [&] {
        file.reset();
        ::DeleteFileW(temporary.c_str());
    };
    if (!staysInside(file.get(), target) || !liesIn(file.get(), held.back().get())) {
        removeTemporary();
        return QStringLiteral("its folder leads outside the e-fed folder");
    }
    if (auto failed = writeAndFlush(file.get(), bytes)) {
        removeTemporary();
        return failed;
    }
    // The new file takes the attributes of the one it replaces (not hidden,
    // unless that one was).
    FILE_BASIC_INFO basic{};
    basic.FileAttributes =
        target.exists ? (target.attributes & ~FILE_ATTRIBUTE_READONLY) : FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
    if (beforeRename)
        beforeRename(temporary, target.path);
    // Moved into place by its path: the folders on it are held, and Windows
    // renames no folder above one held open, so the path leads where it was
    // checked to. (A rename by handle into the held folder said the same, but
    // under Wine it failed for a target other programs kept opening, where
    // this waits them out.) A file there that another program holds for a
    // moment is waited for.
    file.reset();
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!retriedWhileHeld([&] { return ::MoveFileExW(temporary.c_str(), target.path.c_str(), flags) != 0; },
                          replace)) {
        const DWORD error = ::GetLastError();
        removeTemporary();
        if (taken)
            *taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
        return openReason(error);
    }
    return std::nullopt;
}

// Appends to the existing file; a write or flush that fails is cut back. A
// last line without a line end (written by another program) is ended first.
std::optional<QString> appendToFile(const WriteTarget& target, QByteArray bytes, bool* gone) {
    bool readable = true;
    // The target is the file itself (its link already followed): a link put
    // there since is opened as the link and refused below.
    Handle file = openRetried(target.path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file && ::GetLastError() == ERROR_ACCESS_DENIED) {
        readable = false;
        file = openRetried(target.path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT);
    }
    if (!file) {
        const DWORD error = ::GetLastError();
        *gone = error == ERROR_FILE_NOT_FOUND;
        return openReason(error);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info))
        return systemReason(::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        *gone = true;
        return QStringLiteral("it became a link while it was written");
    }
    if (const QString why = notRegular(file.get()); !why.isEmpty())
        return why;
    if (!staysInside(file.get(), target))
        return QStringLiteral("its folder leads outside the e-fed folder");
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        return systemReason(::GetLastError());
    if (size.QuadPart > 0 && readable) {
        LARGE_INTEGER last{};
        last.QuadPart = size.QuadPart - 1;
        char lastByte = '\n';
        DWORD read = 0;
        if (::SetFilePointerEx(file.get(), last, nullptr, FILE_BEGIN) &&
            ::ReadFile(file.get(), &lastByte, 1, &read, nullptr) && read == 1 && lastByte != '\n')
            bytes.prepend("\r\n");
    }
    if (!::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN))
        return systemReason(::GetLastError());
    if (auto failed = writeAndFlush(file.get(), bytes)) {
        if (!::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.get()))
            *failed += kMayHoldPart;
        return failed;
    }
    return std::nullopt;
}

} // namespace

void setBeforeRename(SaveHook hook) { beforeRename = hook; }

Result appendBytes(const QString& path, const QByteArray& bytes) {
    if (path.contains(QChar(0)))
        return writeFailure(path, kNulInName);
    // The entry may change between the look and the open (made or removed by
    // another): then it is looked at again.
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        QString reason;
        WriteTarget target;
        if (!findWriteTarget(path, target, reason))
            return writeFailure(path, reason);
        if (!target.exists) {
            removeLeftTemporaries(target.folder, target.name);
            bool taken = false;
            const auto failed = writeBeside(target, bytes, false, &taken);
            if (!failed)
                return {};
            if (!taken || attempt == kAttempts)
                return writeFailure(path, *failed);
            continue;
        }
        bool gone = false;
        const auto failed = appendToFile(target, bytes, &gone);
        if (!failed)
            return {};
        if (!gone || attempt == kAttempts)
            return writeFailure(path, *failed);
    }
}

Result replaceBytes(const QString& path, const QByteArray& bytes) {
    if (path.contains(QChar(0)))
        return writeFailure(path, kNulInName);
    QString reason;
    WriteTarget target;
    if (!findWriteTarget(path, target, reason))
        return writeFailure(path, reason);
    if (target.exists) {
        // A file this user may not write, or that another program holds, stays
        // as it is: asked before anything is made beside it. "Access denied"
        // is asked again too: a file another save has just replaced is
        // refused so until its last reader lets go.
        const Handle probe = openRetried(target.path, GENERIC_WRITE | DELETE, kShareAll, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT, true);
        if (!probe)
            return writeFailure(path, openReason(::GetLastError()));
    }
    removeLeftTemporaries(target.folder, target.name);
    if (auto failed = writeBeside(target, bytes, true))
        return writeFailure(path, *failed);
    return {};
}

ResultOf<std::unique_ptr<QIODevice>> openToRead(const QString& path) {
    using Opened = ResultOf<std::unique_ptr<QIODevice>>;
    const auto failed = [&path](const QString& reason) {
        return Opened::failure(QStringLiteral("Cannot read file %1: %2").arg(quoted(path), reason));
    };
    if (path.contains(QChar(0)))
        return failed(kNulInName);
    if (isDeviceName(path))
        return failed(kDevice);
    const std::wstring native = nativePath(path);
    const DWORD attributes = ::GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failed(QStringLiteral("it is a folder, not a regular file"));
    Handle handle = openRetried(native, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (!handle)
        return failed(openReason(::GetLastError(), "read"));
    if (const QString why = notRegular(handle.get()); !why.isEmpty())
        return failed(why);
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return failed(systemReason(ERROR_TOO_MANY_OPEN_FILES));
    handle.release();
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        return failed(file->errorString());
    }
    return Opened::success(std::move(file));
}

Result writeFailure(const QString& path, const QString& reason) {
    return Result::failure(QStringLiteral("Cannot write file %1: %2").arg(quoted(path), reason));
}

} // namespace files
