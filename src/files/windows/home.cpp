// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/home.h"

#include <QDir>

#include <shlobj.h>

namespace files {

namespace {

// The shell's known folder, with forward slashes as the rest of the program
// writes paths; empty where the shell knows none.
NativeName knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    NativeName folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path)).toStdWString();
    ::CoTaskMemFree(path);
    return folder;
}

} // namespace

NativeName homeFolder() { return knownFolder(FOLDERID_Profile); }

// The Recycle Bin holds deleted files here; the folder serves what else
// keeps data beside the home (the browser's, on the systems that have it).
NativeName dataHome() { return knownFolder(FOLDERID_LocalAppData); }

} // namespace files
