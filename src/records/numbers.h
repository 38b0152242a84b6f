// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace records {

// Number reading rule: blanks around are ignored; then an optional sign,
// digits with an optional decimal point and fraction (or a point and digits),
// and an optional exponent. Anything else, the empty text included, and a
// value too large for a double, is not a number.
std::optional<double> readNumber(const QString& text);

// The general decimal text of a number: digits for a whole number, a minus
// sign only when negative, no blank and no decimal point.
QString numberText(double value);

// The three outcomes of a numbered prompt, plus the answer that is no number.
enum class Answer { One, Two, Other, NotANumber };

// "1" and "2" exactly; everything else is Other.
Answer compareAsText(const QString& answer);
// Read by the number reading rule and compared with 1 and 2.
Answer compareAsNumber(const QString& answer);

} // namespace records
