// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <string>
#else
#include <QByteArray>
#include <QFile>
#endif

namespace files {

// A name or path as the file system holds it: its bytes on POSIX systems,
// where a name is any bytes but NUL and "/", and its UTF-16 units on
// Windows. Only the file layer makes one or looks inside; the rest of the
// program hands it back to the file layer as it got it.
#ifdef Q_OS_WIN
using NativeName = std::wstring;
#else
using NativeName = QByteArray;
#endif

// A path as a text for the toolkit's own calls and for messages: the
// locale's decoding of the bytes here, the UTF-16 units themselves there.
inline QString pathText(const NativeName& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path);
#else
    return QFile::decodeName(path);
#endif
}

} // namespace files
