// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole files as bytes: appending, replacing, opening to read.

#include "files/result.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace files {

// A path names the file nativePath (folderfiles.h) finds for it, so a name
// shown in a file list (UTF-8 or windows-1252 on disk) reaches that very file.
// Only regular files are read and written (a symbolic link to one counts): a
// FIFO, socket, device or folder fails at once, with a message that names the
// path and what it is, and never blocks. A name holding a NUL reaches no file.
// A write creates a file that is absent, but never the missing target of a
// symbolic link: a link to nothing is refused. A write to a name that, as
// given, stays inside the working folder never goes through a symbolic link
// (the file's own, or a folder's on the way) that leads out of it: it writes
// nothing, and the message names the link and where it leads. A name that
// leads out by itself (an absolute path, or one climbing out with "..") is
// written as given. Every write is flushed to the disk before it returns, so
// a success reported to the user survives a power cut; a failed flush is a
// failed write. Failure messages ("Cannot write file ...") give the system's
// reason, and say what the file holds where it could not be put back as it was.

// Appends `bytes` to `path`. A new file appears with all of them or not at
// all, even when the program is ended half way (it is written unnamed and
// linked to its name once flushed), and reads no folder; only where the file
// system makes no unnamed files is it written under a hidden name first, and
// the first such save in a folder in a run removes those a save left. If
// the write or flush fails, the file is cut back to its old length. A file
// whose last line has no line end gets one (CR LF) first, so the new bytes
// are not glued onto it.
Result appendBytes(const QString& path, const QByteArray& bytes);

// Replaces the contents of `path` (creating it when absent): the bytes go to
// a new file beside it, flushed, and renamed over it, so a reader sees the old
// contents or the new and never an empty file, and a failure leaves the file
// as it was. The new file has a hidden name for a moment before the rename
// (all along where the file system makes no unnamed files): those a save
// left when its program was ended are removed by the first replacement in
// that folder in a run, which is the one that reads the folder. Through a
// symbolic link the file it leads to is replaced and the link is kept; a
// file this user may not write is not replaced. The replacement keeps the
// file's permission bits (not its owner, nor other hard links to it), as far
// as the file system keeps any.
Result replaceBytes(const QString& path, const QByteArray& bytes);

// Opens `path` to read, unbuffered and seekable: the open file, or "Cannot
// read file ...". A read that fails (or finds that another entry, no regular
// file, took the name as it was opened) gives the reason as its errorString.
ResultOf<std::unique_ptr<QIODevice>> openToRead(const QString& path);

// "Cannot write file "PATH": REASON", for a write that fails before the file
// is touched.
Result writeFailure(const QString& path, const QString& reason);

} // namespace files
