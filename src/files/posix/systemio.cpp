// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/posix/systemio.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace files {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

std::optional<QString> writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // Nothing was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemReason(errno);
        // Without this, done would stand still and the loop never end.
        if (n == 0)
            return QStringLiteral("the system accepted no more bytes");
        // Of 10 bytes with 4 taken, the next write starts at offset 4 with 6 left.
        done += n;
    }
    return std::nullopt;
}

} // namespace files
