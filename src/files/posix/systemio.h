// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

// The system's reason for the error number `error`, for a message.
QString systemReason(int error);

// Writes all of `bytes` to `fd`, going on after interrupted and short
// writes; the system's reason when it cannot.
std::optional<QString> writeAll(int fd, const QByteArray& bytes);

} // namespace files
