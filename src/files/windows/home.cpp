// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/home.h"

#include <QDir>
#include <QFile>

#include <shlobj.h>

namespace files {

QByteArray homeFolder() {
    wchar_t* path = nullptr;
    QByteArray home;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path)))
        home = QFile::encodeName(QDir::fromNativeSeparators(QString::fromWCharArray(path)));
    ::CoTaskMemFree(path);
    return home;
}

// The Recycle Bin holds deleted files here; the folder serves what else
// keeps data beside the home (the browser's, on the systems that have it).
QByteArray dataHome() {
    wchar_t* path = nullptr;
    QByteArray data;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)))
        data = QFile::encodeName(QDir::fromNativeSeparators(QString::fromWCharArray(path)));
    ::CoTaskMemFree(path);
    return data;
}

} // namespace files
