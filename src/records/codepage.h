// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace records {

// Record files hold one byte per character in windows-1252, the code page of
// the Western Windows systems the existing files come from.

// Decodes windows-1252 bytes. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same
// value, so every byte survives a round trip.
QString decodeCp1252(const QByteArray& bytes);

// The first character of `text` that windows-1252 cannot hold, if any.
std::optional<QChar> firstUnencodable(const QString& text);

// Encodes text that holds no unencodable character (check firstUnencodable first).
QByteArray encodeCp1252(const QString& text);

} // namespace records
