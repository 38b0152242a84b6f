// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/folderfiles.h"

#include "files/windows/systemio.h"

#include <QDir>

namespace files {

namespace {

// Whether the entry found is a regular file: not a folder, nor a device;
// a link or junction counts when it leads to a file that is there.
bool isRegularFile(const NativeName& folder, const WIN32_FIND_DATAW& found, bool* link) {
    *link = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!*link)
        return !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
    const NativeName path = (folder.empty() ? NativeName() : folder + L'\\') + found.cFileName;
    // Followed to what it leads to.
    const Handle target(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return target && ::GetFileInformationByHandle(target.get(), &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

template <class Take> void eachRegularFile(const NativeName& folder, size_t* maybeLinks, Take take) {
    const NativeName pattern = (folder.empty() ? NativeName(L".") : folder) + L"\\*";
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring_view name(found.cFileName);
        if (name == L"." || name == L"..")
            continue;
        bool link = false;
        const bool regular = isRegularFile(folder, found, &link);
        if (link && maybeLinks)
            ++*maybeLinks;
        if (regular)
            take(NativeName(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace

// Windows names are Unicode and hold no control character, so a name shows
// as itself.
QList<FolderEntry> folderEntries(const NativeName& nativeFolder) {
    QList<FolderEntry> entries;
    eachRegularFile(nativeFolder, nullptr, [&entries](NativeName name) {
        QString shown = QString::fromStdWString(name);
        entries.append({std::move(name), std::move(shown)});
    });
    return entries;
}

void forEachRegularFile(const NativeName& nativeFolder,
                        const std::function<void(std::string_view plain, QString* shown)>& take,
                        size_t* maybeLinks) {
    std::string plain;
    eachRegularFile(nativeFolder, maybeLinks, [&](const NativeName& name) {
        plain.assign(name.size(), '\0');
        bool ascii = true;
        for (size_t i = 0; i < name.size() && ascii; ++i) {
            ascii = name[i] >= 0x20 && name[i] < 0x7F;
            plain[i] = char(name[i]);
        }
        if (ascii) {
            take(plain, nullptr);
        } else {
            QString shown = QString::fromStdWString(name);
            take({}, &shown);
        }
    });
}

NativeName nativePath(const QString& path) { return path.toStdWString(); }

NativeName nativeName(const NativeName&, QStringView name) { return name.toString().toStdWString(); }

// Drives of other machines are not watched: their other clients change them
// unseen. They report the type of a network share, which announcesChanges
// refuses; every other drive reports none of those.
std::optional<qint64> fileSystemType(const QString& folder) {
    const std::wstring full = QDir::toNativeSeparators(QDir(folder).absolutePath()).toStdWString();
    // The volume of a path is found from its text alone: a folder that is not
    // there has none.
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    std::wstring root(full.size() + 2, L'\0');
    if (!::GetVolumePathNameW(full.c_str(), root.data(), DWORD(root.size())))
        return std::nullopt;
    root.resize(wcslen(root.c_str()));
    constexpr qint64 kNetworkShare = 0xFF534D42; // as CIFS reports itself
    const UINT type = ::GetDriveTypeW(root.c_str());
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR)
        return std::nullopt;
    return type == DRIVE_REMOTE ? kNetworkShare : qint64(0);
}

} // namespace files
