// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

namespace records {

// The names of the regular files in `folder`, in no order: a symbolic link
// to a regular file counts; a folder, a broken link, a FIFO, a socket and a
// device do not. Dot files count. The file lists show these files and a
// wildcard delete takes its matches from them, so the two never disagree.
QStringList regularFiles(const QString& folder);

// The same files, each handed to `take` as the bytes of its name, in no order.
void forEachRegularFile(const QString& folder, const std::function<void(const char*, size_t)>& take);

} // namespace records
