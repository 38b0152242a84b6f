// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/entry.h"

#include "files/windows/systemio.h"

namespace files {

// Looks up facts about paths, asking Windows afresh on each call and keeping no state; only the
// joining of a folder and a name works on the text alone.
NativeName resolvedPath(const NativeName& path) {
    // Opened to ask its name only: no access, every other use shared.
    const Handle handle(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // A path that can't be opened gives an empty name.
    if (!handle)
        return {};
    return finalPath(handle.get());
}

bool isFolder(const NativeName& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // The failure value has all bits set, so without the first test a missing path would pass as a
    // folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isInside(const NativeName& path, const NativeName& root) { return finalPathInside(path, root); }

NativeName inFolder(const NativeName& folder, const NativeName& name) {
    // "C:\" and "a" give "C:\a", with no second separator.
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        return folder + name;
    return folder + L'\\' + name;
}

std::optional<QString> entryFault(const NativeName& path) {
    // The error is read at once, before another system call can replace it.
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return systemReason(::GetLastError());
    // No fault means only that the attributes could be read, not that the entry can be opened.
    return std::nullopt;
}

} // namespace files
