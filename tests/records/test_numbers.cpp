// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/numbers.h"

#include <QtTest>

#include <cmath>

using namespace records;

// Checks how text becomes a number, how a number becomes text, and how an answer is matched
// against 1 and 2. Each test slot takes its inputs and expected results from the rows of its _data
// slot, which Qt Test runs first. The compare table sets both ways of matching side by side, so a
// row shows where reading the answer as a number accepts more than comparing its text. Answer is
// declared a metatype so that the table can hold its values.
Q_DECLARE_METATYPE(records::Answer)

class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void readNumber_data();
    void readNumber();
    void numberText_data();
    void numberText();
    void compare_data();
    void compare();
};

void TestNumbers::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    QTest::newRow("1") << "1" << true << 1.0;
    QTest::newRow("blank before") << " 1" << true << 1.0;
    QTest::newRow("blank after") << "1 " << true << 1.0;
    QTest::newRow("leading zero") << "01" << true << 1.0;
    QTest::newRow("fraction") << "1.0" << true << 1.0;
    QTest::newRow("exponent") << "1e0" << true << 1.0;
    QTest::newRow("upper exponent with sign") << "2.5E+2" << true << 250.0;
    QTest::newRow("negative exponent") << "25e-1" << true << 2.5;
    QTest::newRow("plus sign") << "+1" << true << 1.0;
    QTest::newRow("minus sign") << "-2" << true << -2.0;
    QTest::newRow("point first") << ".5" << true << 0.5;
    QTest::newRow("point last") << "5." << true << 5.0;
    QTest::newRow("signed point first") << "-.5" << true << -0.5;
    // Too small and too large are treated differently: 1e-999 is a number and reads as 0, while
    // 1e999 below is refused.
    QTest::newRow("underflow is zero") << "1e-999" << true << 0.0;
    // A large exponent alone is no overflow: zero times any power of ten is still zero.
    QTest::newRow("zero with huge exponent") << "0e999" << true << 0.0;

    // From here on the text is no number, and 0.0 only fills the column; the test compares values
    // only where a number is expected.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("exponent sign without digits") << "1e+" << false << 0.0;
    QTest::newRow("exponent only") << "e1" << false << 0.0;
    QTest::newRow("thousands separator") << "1,000" << false << 0.0;
    QTest::newRow("decimal comma") << "1,5" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    QTest::newRow("double sign") << "--1" << false << 0.0;
    QTest::newRow("sign only") << "+" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("blank inside") << "1 2" << false << 0.0;
    QTest::newRow("blank after sign") << "- 1" << false << 0.0;
    QTest::newRow("tab is no blank") << "\t1" << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << 0.0;
    // Overflow without an exponent: 400 nines are close to 1e400, past the largest double of about
    // 1.8e308.
    QTest::newRow("overflow by digits") << QString(400, '9') << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661") << false << 0.0;
}

void TestNumbers::readNumber() {
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // The records:: is needed: inside the class the bare name finds the test slot, which takes no
    // arguments.
    const std::optional<double> got = records::readNumber(text);
    // A failed QCOMPARE returns from the slot, so the value below is read only when there is one.
    QCOMPARE(got.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*got, value);
}

void TestNumbers::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 8.0 << "8";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -2.0 << "-2";
    QTest::newRow("fraction") << 8.5 << "8.5";
    QTest::newRow("small fraction") << -0.25 << "-0.25";
    // The largest whole number of fifteen digits is written out; 1e15 in the next row needs
    // sixteen and switches to exponent form.
    QTest::newRow("largest plain") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1e15") << 1e15 << "1E+15";
    QTest::newRow("tiny") << 1e-5 << "1E-05";
    QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
}

void TestNumbers::numberText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(records::numberText(value), text);
}

void TestNumbers::compare_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Answer>("asText");
    QTest::addColumn<Answer>("asNumber");
    QTest::newRow("1") << "1" << Answer::One << Answer::One;
    QTest::newRow("2") << "2" << Answer::Two << Answer::Two;
    // As text only the exact strings "1" and "2" match, so the blank makes this Other; as a number
    // the blank is ignored.
    QTest::newRow("blank before 1") << " 1" << Answer::Other << Answer::One;
    QTest::newRow("blank after 1") << "1 " << Answer::Other << Answer::One;
    QTest::newRow("01") << "01" << Answer::Other << Answer::One;
    QTest::newRow("1.0") << "1.0" << Answer::Other << Answer::One;
    QTest::newRow("1e0") << "1e0" << Answer::Other << Answer::One;
    QTest::newRow("+1") << "+1" << Answer::Other << Answer::One;
    QTest::newRow("2.0") << "2.0" << Answer::Other << Answer::Two;
    QTest::newRow("3") << "3" << Answer::Other << Answer::Other;
    QTest::newRow("0") << "0" << Answer::Other << Answer::Other;
    QTest::newRow("-2") << "-2" << Answer::Other << Answer::Other;
    QTest::newRow("1.5") << "1.5" << Answer::Other << Answer::Other;
    // An empty answer is no number, which compareAsNumber reports apart from a number that is
    // neither 1 nor 2, such as 3. compareAsText gives Other for both.
    QTest::newRow("empty (Cancel)") << "" << Answer::Other << Answer::NotANumber;
    QTest::newRow("yes") << "yes" << Answer::Other << Answer::NotANumber;
    QTest::newRow("one") << "one" << Answer::Other << Answer::NotANumber;
}

void TestNumbers::compare() {
    QFETCH(QString, answer);
    QFETCH(Answer, asText);
    QFETCH(Answer, asNumber);
    QCOMPARE(compareAsText(answer), asText);
    QCOMPARE(compareAsNumber(answer), asNumber);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
