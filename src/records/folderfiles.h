// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace records {

// The names of the regular files in `folder`, in no order: a symbolic link
// to a regular file counts; a folder, a broken link, a FIFO, a socket and a
// device do not. Dot files count. The file lists show these files and a
// wildcard delete takes its matches from them, so the two never disagree.
QStringList regularFiles(const QString& folder);

} // namespace records
