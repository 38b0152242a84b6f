// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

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

// File names are bytes to the folder and text to the user. A name that is
// valid UTF-8 (what this program and today's systems write) reads as UTF-8;
// any other name reads as windows-1252, as written by the systems older
// record files come from. See nativePath for the way back.

// True when `bytes` are valid UTF-8: no stray or missing continuation byte,
// no overlong form, no surrogate, nothing above U+10FFFF.
bool isValidUtf8(const QByteArray& bytes);

// The text of `bytes` read as UTF-8, a byte order mark included; none when
// they are not valid UTF-8.
std::optional<QString> decodeUtf8(const QByteArray& bytes);

// A file name as shown: UTF-8 when it is valid UTF-8, else windows-1252.
QString decodeFileName(const QByteArray& bytes);

// A file name read as UTF-8 where each byte that is no part of a valid
// sequence becomes the lone surrogate U+DC80 to U+DCFF of its value (0x80
// to 0xFF), and each byte of a control character (C0, DEL, C1) or of a line
// or paragraph separator becomes U+DC00 plus its value, as no box keeps those
// characters. Shown for a name whose plain reading would lead to another
// entry, so the two stay apart; encodeUtf8FileName gives the bytes back.
// No one types a lone surrogate, so no typed name is ever taken for one.
QString escapedFileName(const QByteArray& bytes);

// The UTF-8 bytes of a file name, with each lone surrogate standing for a
// byte (U+DC01 to U+DC1F, U+DC7F to U+DCFF) turned back into that byte.
QByteArray encodeUtf8FileName(QStringView name);

// Whether `text` holds a character that a one-line box does not keep or that
// shows as nothing: a control character (C0, DEL, C1) or a line or paragraph
// separator.
bool hasHiddenCharacter(QStringView text);

// `text` with each C0 control character and DEL shown as its Unicode control
// picture (line feed U+000A as U+240A, DEL as U+2421), and back.
QString withControlPictures(QStringView text);
QString withoutControlPictures(QStringView text);
bool hasControlPicture(QStringView text);

// True when `name` holds such a lone surrogate standing for a byte.
bool hasEscapedByte(QStringView name);

} // namespace files
