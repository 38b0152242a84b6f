// SPDX-License-Identifier: GPL-3.0-or-later
// The code page both ways: every byte string survives decoding and encoding;
// a text the code page can hold survives encoding and decoding; a text it
// cannot hold is named by firstUnencodable. File names: every byte string
// reads as a name that gives the same bytes back, and every control
// character but NUL comes back from its picture.

#include "files/codepage.h"
#include "check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString decoded = files::decodeCp1252(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size(), "one character a byte");
    FUZZ_CHECK(!files::firstUnencodable(decoded), "a decoded text is always encodable");
    FUZZ_CHECK(files::encodeCp1252(decoded) == bytes, "bytes survive a round trip");

    // File names: valid UTF-8 reads as UTF-8, anything else as windows-1252,
    // and the escaped reading always gives the very bytes back.
    const std::optional<QString> utf8 = files::decodeUtf8(bytes);
    FUZZ_CHECK(files::isValidUtf8(bytes) == utf8.has_value(), "validity agrees with decoding");
    FUZZ_CHECK(files::decodeFileName(bytes) == (utf8 ? *utf8 : decoded),
               "a name reads as UTF-8 or windows-1252");
    if (utf8) {
        FUZZ_CHECK(utf8->toUtf8() == bytes, "valid UTF-8 survives a round trip");
        FUZZ_CHECK(!files::hasEscapedByte(*utf8), "valid UTF-8 holds no escape");
    }
    const QString escaped = files::escapedFileName(bytes);
    FUZZ_CHECK(files::hasEscapedByte(escaped) == (!utf8 || files::hasHiddenCharacter(*utf8)),
               "only invalid UTF-8 and hidden characters are escaped");
    FUZZ_CHECK(!files::hasHiddenCharacter(QString(escaped).remove(QChar(0))),
               "an escaped name shows every character");
    // Names hold no NUL, so the picture of NUL stands for nothing and stays.
    if (utf8 && !files::hasControlPicture(*utf8)) {
        const QString pictured = files::withControlPictures(*utf8);
        const QString back = files::withoutControlPictures(pictured);
        if (utf8->contains(QChar(0))) {
            FUZZ_CHECK(back.size() == utf8->size(), "control pictures map back one for one");
            for (qsizetype i = 0; i < back.size(); ++i)
                FUZZ_CHECK(back[i] == (*utf8)[i] || ((*utf8)[i] == QChar(0) && back[i] == pictured[i]),
                           "control pictures map back, but for NUL");
        } else {
            FUZZ_CHECK(back == *utf8, "control pictures map back");
        }
    }
    FUZZ_CHECK(files::encodeUtf8FileName(escaped) == bytes, "an escaped name gives its bytes back");

    // The same input as UTF-16 text.
    const QString text =
        QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / qsizetype(sizeof(QChar)));
    if (const auto bad = files::firstUnencodable(text)) {
        FUZZ_CHECK(text.contains(*bad), "the unencodable character is in the text");
        const qsizetype at = text.indexOf(*bad);
        FUZZ_CHECK(!files::firstUnencodable(text.left(at)), "no earlier character is unencodable");
    } else {
        const QByteArray encoded = files::encodeCp1252(text);
        FUZZ_CHECK(encoded.size() == text.size(), "one byte a character");
        FUZZ_CHECK(files::decodeCp1252(encoded) == text, "text survives a round trip");
    }
    return 0;
}
