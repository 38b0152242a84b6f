// SPDX-License-Identifier: GPL-3.0-or-later
// The number reading rule against a small reference model: a text is a number
// exactly when it has the rule's shape, unless its value is too large for a
// double; and then its value is what the C library reads from it.

#include "records/numbers.h"
#include "check.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QRegularExpression shape(
        QStringLiteral("\\A *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)? *\\z"));
    const bool shaped = shape.match(text).hasMatch();
    const std::optional<double> value = records::readNumber(text);

    if (!shaped) {
        FUZZ_CHECK(!value, "read a number from \"%s\"", qPrintable(text));
        return 0;
    }
    const QByteArray trimmed = text.trimmed().toLatin1();
    const double expected = std::strtod(trimmed.constData(), nullptr);
    if (std::isinf(expected)) {
        FUZZ_CHECK(!value, "\"%s\" is too large for a double", qPrintable(text));
        return 0;
    }
    FUZZ_CHECK(value, "no number read from \"%s\"", qPrintable(text));
    FUZZ_CHECK(*value == expected, "\"%s\" read as %.17g, not %.17g", qPrintable(text), *value, expected);
    // A whole number's text reads back as the same number.
    if (std::abs(*value) < 1e15 && *value == std::trunc(*value))
        FUZZ_CHECK(records::readNumber(records::numberText(*value)) == *value, "numberText(%.17g) = %s",
                   *value, qPrintable(records::numberText(*value)));
    return 0;
}
