// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <string>
#else
#include <QByteArray>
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

} // namespace files
