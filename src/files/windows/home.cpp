// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/home.h"

#include <QDir>

#include <shlobj.h>

namespace files {

NativeName homeFolder() {
    wchar_t* path = nullptr;
    NativeName home;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path)))
        home = QDir::fromNativeSeparators(QString::fromWCharArray(path)).toStdWString();
    ::CoTaskMemFree(path);
    return home;
}

// The Recycle Bin holds deleted files here; the folder serves what else
// keeps data beside the home (the browser's, on the systems that have it).
NativeName dataHome() {
    wchar_t* path = nullptr;
    NativeName data;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)))
        data = QDir::fromNativeSeparators(QString::fromWCharArray(path)).toStdWString();
    ::CoTaskMemFree(path);
    return data;
}

} // namespace files
