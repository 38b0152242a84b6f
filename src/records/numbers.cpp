// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace records {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Where the first significant digit of a valid number lies relative to the
// decimal point, counting the exponent: positive for magnitudes of 1 and up.
// Tells an overflow from an underflow when the conversion is out of range.
long long magnitude(const std::string& s) {
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    long long intDigits = 0;
    long long leadingFractionZeros = 0;
    bool significant = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (s[i] != '0')
            significant = true;
        if (significant)
            ++intDigits;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (s[i] != '0')
                significant = true;
            if (!significant)
                ++leadingFractionZeros;
        }
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (s[i] == '+' || s[i] == '-')
            negative = s[i++] == '-';
        for (; i < s.size(); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    return (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
}

} // namespace

std::optional<double> readNumber(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;

    // Check the grammar: sign, digits with an optional point and fraction (or
    // a point and digits), then an optional exponent.
    qsizetype i = begin;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < end && isDigit(text[i]); ++i)
        ++digits;
    if (i < end && text[i] == u'.') {
        for (++i; i < end && isDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        qsizetype exponentDigits = 0;
        for (; i < end && isDigit(text[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;

    // The text is plain ASCII now; from_chars takes no leading plus and does
    // not depend on the locale.
    const std::string s = text.mid(begin, end - begin).toStdString();
    const char* first = s.data();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude(s) > 0)
            return std::nullopt; // too large for a double
        return s[0] == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString numberText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value)); // -0 becomes "0"
    QString text = QString::number(value, 'g', 15);
    text.replace(u'e', u'E');
    return text;
}

Answer compareAsText(const QString& answer) {
    if (answer == u"1")
        return Answer::One;
    if (answer == u"2")
        return Answer::Two;
    return Answer::Other;
}

Answer compareAsNumber(const QString& answer) {
    const auto value = readNumber(answer);
    if (!value)
        return Answer::NotANumber;
    if (*value == 1)
        return Answer::One;
    if (*value == 2)
        return Answer::Two;
    return Answer::Other;
}

} // namespace records
