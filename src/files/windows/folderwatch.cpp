// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/folderwatch.h"

#include "files/windows/systemio.h"

namespace files {

// No change notices are taken yet on Windows: the folder is read whole at
// every request, which is always right, only slower on large folders.
struct FolderWatch::Handle {};

FolderWatch::FolderWatch() = default;
FolderWatch::~FolderWatch() = default;

bool FolderWatch::watch(const QString& path) {
    path_ = path;
    return false;
}

FolderNews FolderWatch::news(std::size_t) { return {true, {}}; }

EntryState entryState(const std::string& name) {
    const std::wstring wide(name.begin(), name.end());
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryState::Absent
                                                                              : EntryState::Unknown;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return EntryState::Link;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return EntryState::Other;
    return EntryState::RegularFile;
}

} // namespace files
