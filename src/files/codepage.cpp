// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/codepage.h"

#include <algorithm>
#include <array>

namespace files {

namespace {

// The characters of bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
// The five undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The byte of `c`, or -1 when the code page has none.
int byteOf(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < int(kHighTable.size()); ++i) {
        if (kHighTable[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QString decodeCp1252(const QByteArray& bytes) {
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHighTable[b - 0x80]) : QChar(b);
    }
    return text;
}

std::optional<QChar> firstUnencodable(const QString& text) {
    for (QChar c : text) {
        if (byteOf(c) < 0)
            return c;
    }
    return std::nullopt;
}

QByteArray encodeCp1252(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (QChar c : text) {
        const int b = byteOf(c);
        *out++ = char(b < 0 ? '?' : b);
    }
    return bytes;
}

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;
// Escapes of the bytes of control characters: U+DC00 plus the byte.
constexpr char16_t kControlEscapes = 0xDC00;

// C0 controls, DEL, C1 controls and the line and paragraph separators. NUL,
// which no name holds, is left as it is.
bool isHidden(char32_t c) {
    return (c != 0 && c < 0x20) || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

constexpr char16_t kFirstPicture = 0x2400; // the picture of U+0000
constexpr char16_t kDeletePicture = 0x2421;

// The length of the valid UTF-8 sequence at `i`, or 0 when the byte there
// starts none. Sets `code` to the code point.
int utf8SequenceAt(const QByteArray& bytes, qsizetype i, char32_t& code) {
    const auto at = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    int length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = at(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Reads `bytes` as UTF-8; a byte that starts no valid sequence becomes its
// escape, or, without `escape`, stops the reading (then false).
bool readUtf8(const QByteArray& bytes, bool escape, QString* text) {
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = utf8SequenceAt(bytes, i, code);
        if (length == 0) {
            if (!escape)
                return false;
            if (text)
                text->append(QChar(char16_t(kFirstEscape + (static_cast<unsigned char>(bytes[i]) - 0x80))));
            ++i;
            continue;
        }
        if (escape && isHidden(code)) {
            for (int k = 0; k < length; ++k) {
                if (text)
                    text->append(QChar(char16_t(kControlEscapes + static_cast<unsigned char>(bytes[i + k]))));
            }
            i += length;
            continue;
        }
        if (text) {
            if (QChar::requiresSurrogates(code)) {
                text->append(QChar(QChar::highSurrogate(code)));
                text->append(QChar(QChar::lowSurrogate(code)));
            } else {
                text->append(QChar(char16_t(code)));
            }
        }
        i += length;
    }
    return true;
}

bool isEscape(QChar c) {
    const char16_t u = c.unicode();
    return (u >= kControlEscapes + 0x01 && u <= kControlEscapes + 0x1F) ||
           (u >= kControlEscapes + 0x7F && u <= kLastEscape);
}

} // namespace

bool isValidUtf8(const QByteArray& bytes) { return readUtf8(bytes, false, nullptr); }

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return QString::fromLatin1(bytes);
    QString text;
    text.reserve(bytes.size());
    if (!readUtf8(bytes, false, &text))
        return std::nullopt;
    return text;
}

QString decodeFileName(const QByteArray& bytes) {
    if (std::optional<QString> text = decodeUtf8(bytes))
        return *std::move(text);
    return decodeCp1252(bytes);
}

QString escapedFileName(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    readUtf8(bytes, true, &text);
    return text;
}

bool hasEscapedByte(QStringView name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (isEscape(name[i]))
            return true;
    }
    return false;
}

QByteArray encodeUtf8FileName(QStringView name) {
    if (!hasEscapedByte(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!isEscape(name[i]))
            continue;
        bytes += name.sliced(from, i - from).toUtf8();
        bytes += char(name[i].unicode() - kControlEscapes);
        from = i + 1;
    }
    bytes += name.sliced(from).toUtf8();
    return bytes;
}

bool hasHiddenCharacter(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isHidden(c.unicode()); });
}

QString withControlPictures(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(char16_t(kFirstPicture + c.unicode()));
        else if (c.unicode() == 0x7F)
            c = QChar(kDeletePicture);
    }
    return shown;
}

namespace {
// The control character a picture shows; 0 for any other character. The
// picture of NUL stands for nothing: no name holds a NUL.
char16_t pictured(QChar c) {
    const char16_t u = c.unicode();
    if (u > kFirstPicture && u < kFirstPicture + 0x20)
        return char16_t(u - kFirstPicture);
    return u == kDeletePicture ? char16_t(0x7F) : char16_t(0);
}
} // namespace

bool hasControlPicture(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return pictured(c) != 0; });
}

QString withoutControlPictures(QStringView text) {
    QString plain = text.toString();
    for (QChar& c : plain) {
        if (const char16_t control = pictured(c))
            c = QChar(control);
    }
    return plain;
}

} // namespace files
