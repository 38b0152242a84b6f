// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/folderwatch.h"

#include "files/folderfiles.h"
#include "files/windows/recyclebin.h"
#include "files/windows/systemio.h"

#include <algorithm>

namespace files {

namespace {

// Bytes of notices the system keeps between two requests; more is an
// overflow, told as a result of no bytes.
constexpr DWORD kBufferBytes = 64 * 1024;
// Requests collected in one news(): a folder that keeps changing faster is
// read whole.
constexpr int kRounds = 64;

// Whether `name` may be the short 8.3 alias the system gives a long name
// ("LONGNA~1.TXT"): notices sometimes tell a file by it, and the list holds
// the long name, so such a name is not taken as it is.
bool mayBeShortAlias(std::string_view name) {
    if (name.find('~') == std::string_view::npos)
        return false;
    const size_t dot = name.find('.');
    const size_t base = std::min(dot, name.size());
    const size_t extension = dot == std::string_view::npos ? 0 : name.size() - dot - 1;
    return base <= 8 && extension <= 3 && name.find('.', base + 1) == std::string_view::npos;
}

} // namespace

// The folder opened for its notices, one request kept pending on it, and
// where the folder was when it was watched.
struct FolderWatch::Handle {
    ::files::Handle folder;
    ::files::Handle event;
    OVERLAPPED overlapped{};
    bool pending = false;
    bool wine = false;
    std::wstring where;
    alignas(DWORD) char buffer[kBufferBytes];

    ~Handle() { cancel(); }

    // Asks for the next notices; they arrive while no one waits.
    bool ask() {
        overlapped = {};
        overlapped.hEvent = event.get();
        pending = ::ReadDirectoryChangesW(folder.get(), buffer, kBufferBytes, FALSE,
                                          FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME, nullptr,
                                          &overlapped, nullptr);
        return pending;
    }

    // Ends the pending request, waiting until the system no longer writes to
    // the buffer.
    void cancel() {
        if (!pending)
            return;
        ::CancelIoEx(folder.get(), &overlapped);
        DWORD got = 0;
        ::GetOverlappedResult(folder.get(), &overlapped, &got, TRUE);
        pending = false;
    }
};

FolderWatch::FolderWatch() = default;
FolderWatch::~FolderWatch() = default;

bool FolderWatch::watch(const QString& path) {
    // Each watch starts afresh: what was told before the reading it precedes
    // does not matter.
    handle_.reset();
    path_ = path;
    auto handle = std::make_unique<Handle>();
    // Every other use is shared: the watch keeps no one from renaming or
    // removing a file, nor the folder itself.
    handle->folder = ::files::Handle(
        ::CreateFileW(L".", FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    handle->event = ::files::Handle(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!handle->folder || !handle->event)
        return false;
    handle->where = finalPath(handle->folder.get());
    handle->wine = underWine();
    if (handle->where.empty() || !handle->ask())
        return false;
    handle_ = std::move(handle);
    return true;
}

FolderNews FolderWatch::news(std::size_t limit) {
    FolderNews news;
    if (!handle_)
        return news;
    Handle& h = *handle_;
    // Wine hands a notice to this thread in a call to its server: two such
    // calls make sure one made before news() was asked has arrived.
    if (h.wine) {
        ::SleepEx(0, TRUE);
        ::SleepEx(0, TRUE);
    }
    int rounds = 0;
    while (!news.whole) {
        if (!h.pending || ++rounds > kRounds) {
            news.whole = true;
            break;
        }
        DWORD got = 0;
        if (!::GetOverlappedResult(h.folder.get(), &h.overlapped, &got, FALSE)) {
            if (::GetLastError() == ERROR_IO_INCOMPLETE)
                break; // nothing more has happened
            // ERROR_NOTIFY_ENUM_DIR (too many notices), or the folder went.
            h.pending = false;
            news.whole = true;
        } else if (got == 0) {
            h.pending = false;
            news.whole = true; // the notices did not fit
        } else {
            h.pending = false;
            for (DWORD at = 0; at < got && !news.whole;) {
                const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(h.buffer + at);
                // A change inside a file does not matter to a list.
                if (notice->Action != FILE_ACTION_MODIFIED) {
                    const size_t units = notice->FileNameLength / sizeof(WCHAR);
                    std::string name(units, '\0');
                    for (size_t i = 0; i < units; ++i) {
                        const WCHAR unit = notice->FileName[i];
                        // Anything but plain ASCII may show as its twin another way.
                        if (unit < 0x20 || unit >= 0x7F)
                            news.whole = true;
                        name[i] = char(unit);
                    }
                    if (name.empty() || mayBeShortAlias(name))
                        news.whole = true;
                    else if (!news.whole)
                        news.names.push_back(std::move(name));
                }
                if (news.names.size() > limit)
                    news.whole = true;
                if (notice->NextEntryOffset == 0)
                    break;
                at += notice->NextEntryOffset;
            }
        }
        // Asked again at once, so nothing done from now on goes untold.
        if (!h.ask())
            news.whole = true;
    }
    // The folder itself renamed or moved away: its names may be another's.
    if (!news.whole && finalPath(h.folder.get()) != h.where)
        news.whole = true;
    if (news.whole) {
        news.names.clear();
    } else {
        std::sort(news.names.begin(), news.names.end());
        news.names.erase(std::unique(news.names.begin(), news.names.end()), news.names.end());
    }
    return news;
}

// What the entry is, from its attributes; an entry found only under another
// spelling (another case, a short alias, trailing dots or blanks dropped) is
// not `name` itself and cannot be told.
EntryState entryState(const std::string& name) {
    if (name.find_first_of("*?") != std::string::npos)
        return EntryState::Unknown;
    const std::wstring wide(name.begin(), name.end());
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryState::Absent
                                                                              : EntryState::Unknown;
    }
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return EntryState::Other;
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return EntryState::Unknown;
    ::FindClose(search);
    if (wide != found.cFileName)
        return EntryState::Unknown;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return EntryState::Link;
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return EntryState::Other;
    return EntryState::RegularFile;
}

} // namespace files
