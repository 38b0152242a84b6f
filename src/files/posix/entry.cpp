// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/entry.h"

#include "files/posix/systemio.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace files {

NativeName resolvedPath(const NativeName& path) {
    // Given a null buffer, realpath allocates the result, so it is freed once QByteArray has
    // copied it.
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray result(resolved);
    std::free(resolved);
    return result;
}

bool isFolder(const NativeName& path) {
    struct stat st;
    // stat follows links, so a link to a folder counts as one.
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Compares bytes only: links and ".." must be resolved beforehand.
bool isInside(const NativeName& path, const NativeName& root) {
    if (root.isEmpty())
        return false;
    if (path == root)
        return true;
    // The slash keeps "/a/bc" out of "/a/b"; root "/" already ends with one.
    const QByteArray prefix = root.endsWith('/') ? root : root + '/';
    return path.startsWith(prefix);
}

NativeName inFolder(const NativeName& folder, const NativeName& name) { return folder + '/' + name; }

std::optional<QString> entryFault(const NativeName& path) {
    struct stat st;
    // lstat does not follow a final link, so a broken link gives no fault.
    if (::lstat(path.constData(), &st) != 0)
        return systemReason(errno);
    return std::nullopt;
}

} // namespace files
