// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/home.h"

#include <pwd.h>
#include <unistd.h>

namespace files {

namespace {

QByteArray withoutTrailingSlashes(QByteArray path) {
    // The size check keeps the root: "///" becomes "/", not empty.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

QByteArray homeFolder() {
    const QByteArray home = qgetenv("HOME");
    // An unset, empty or relative HOME falls through to the password database.
    if (home.startsWith('/'))
        return home;
    const passwd* user = ::getpwuid(::getuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/')
        return QByteArray(user->pw_dir);
    return {};
}

QByteArray dataHome() {
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    // A relative value is passed over like an unset one.
    if (data.startsWith('/'))
        return withoutTrailingSlashes(data);
    const QByteArray home = homeFolder();
    if (home.isEmpty())
        return {};
    const QByteArray base = withoutTrailingSlashes(home);
    // A home of "/" is dropped here, giving "/.local/share" rather than "//.local/share".
    return (base == "/" ? QByteArray() : base) + "/.local/share";
}

} // namespace files
