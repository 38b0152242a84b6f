// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/nativename.h"

#include <QByteArray>
#include <QString>

namespace files {

// The outcome of putting one file in the desktop trash.
struct TrashResult {
    bool trashed = false;
    QString reason;       // not trashed: why no trash took the file, as a clause for the user
    NativeName trashDir;  // trashed: the trash folder, the one holding files/ and info/
    NativeName trashName; // trashed: the file's name in files/ (and, plus ".trashinfo", in info/)
    explicit operator bool() const { return trashed; }
};

// Moves the file `path` (as the file system names it; a link is moved
// as the link) into the desktop trash, the way every freedesktop.org desktop
// keeps it, so the file manager, trash-restore and gio can put it back:
// - a file on the file system of the home trash ($XDG_DATA_HOME/Trash, by
//   default ~/.local/share/Trash, made with mode 0700 when missing) goes there;
// - a file on another file system goes to the trash at the top of its mount:
//   $topdir/.Trash/$uid where $topdir/.Trash is a real folder with the sticky
//   bit, else $topdir/.Trash-$uid, which must be the user's own folder and not
//   a link. It is made where missing, even when the top is the working folder
//   itself (a hidden folder, which no file list shows).
// The .trashinfo is written and flushed under a temporary name, then linked
// into info/NAME.trashinfo for a NAME free in files/ and info/ (a name too
// long for the trash is cut short; Path= keeps the real one), and only then
// is the file renamed into files/NAME. A failed move takes its info away
// again, and leftovers of a crash are cleared by the next move into that
// trash. Trash folders made for a move that then fails are removed.
// Where the drive's own trash cannot be used, the home trash takes a copy
// (flushed and read back before the file is removed), and so it does where
// a rename into the home trash crosses devices (a bind mount). Where no
// trash can take the file, it stays where it was and `reason` tells why.
TrashResult moveToTrash(const NativeName& path);
TrashResult moveToTrash(const QString& path);

// The Path= value of a .trashinfo: the bytes percent-encoded as a URI path,
// keeping "/" and the unreserved characters (letters, digits and -_.!~*'()).
QByteArray trashInfoPath(const QByteArray& path);

} // namespace files
