#include "records/recordfile.h"
#include "support/workdir.h"

#include <QtTest>

using namespace records;

class TestFieldRule : public QObject {
    Q_OBJECT

private slots:
    void readsFields_data();
    void readsFields();
    void endOfFileLeavesFieldUnchanged();
    void recordReadsBackShifted_data();
    void recordReadsBackShifted();
};

void TestFieldRule::readsFields_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("lines") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray("") << QStringList{};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("empty line between") << QByteArray("a\r\n\r\nc\r\n") << QStringList{"a", "", "c"};
    QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("comma cuts") << QByteArray("Hulk,Hogan\r\nLeg Drop\r\n")
                                << QStringList{"Hulk", "Hogan", "Leg Drop"};
    QTest::newRow("blank after comma lost") << QByteArray("Hulk, Hogan\r\n") << QStringList{"Hulk", "Hogan"};
    QTest::newRow("comma before line end") << QByteArray("a,\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("leading blanks lost") << QByteArray("   Sting\r\n") << QStringList{"Sting"};
    QTest::newRow("trailing blanks kept") << QByteArray("Sting  \r\n") << QStringList{"Sting  "};
    QTest::newRow("tab is no blank") << QByteArray("\tSting\r\n") << QStringList{"\tSting"};
    QTest::newRow("blanks only line") << QByteArray("   \r\nx") << QStringList{"", "x"};
    QTest::newRow("blanks at end of file") << QByteArray("a\r\n   ") << QStringList{"a"};
    QTest::newRow("quoted") << QByteArray("\"The Rock\"\r\nnext\r\n") << QStringList{"The Rock", "next"};
    QTest::newRow("quoted keeps comma and blanks")
        << QByteArray("  \" Smith, John \"\r\n") << QStringList{" Smith, John "};
    QTest::newRow("text after closing quote skipped")
        << QByteArray("\"ab\"cd,ef\r\n") << QStringList{"ab", "ef"};
    QTest::newRow("empty quotes") << QByteArray("\"\"\r\nx") << QStringList{"", "x"};
    QTest::newRow("quote inside a field is text") << QByteArray("a\"b\"\r\n") << QStringList{"a\"b\""};
    QTest::newRow("unclosed quote takes the line")
        << QByteArray("\"abc, def\r\nnext\r\n") << QStringList{"abc, def", "next"};
    QTest::newRow("unclosed quote at end of file") << QByteArray("\"abc") << QStringList{"abc"};
    QTest::newRow("lone CR") << QByteArray("a\rb\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("code page") << QByteArray("Jos\xE9 \x80\r\n")
                               << QStringList{QStringLiteral("Jos\u00e9 \u20ac")};
}

void TestFieldRule::readsFields() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    FieldReader reader(bytes);
    QStringList got;
    QString field;
    while (got.size() <= fields.size() && reader.next(field))
        got.append(field);
    QCOMPARE(got, fields);
}

void TestFieldRule::endOfFileLeavesFieldUnchanged() {
    FieldReader reader("only\r\n");
    QString field = "before";
    QVERIFY(reader.next(field));
    QCOMPARE(field, QString("only"));
    QVERIFY(!reader.next(field));
    QCOMPARE(field, QString("only"));
    QVERIFY(!reader.next(field));
}

// A record written by the writing rule and read back by the reading rule.
void TestFieldRule::recordReadsBackShifted_data() {
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("plain") << QStringList{"Sting", "Scorpion", "Venice", "6'2", "250"}
                           << QStringList{"Sting", "Scorpion", "Venice", "6'2", "250"};
    QTest::newRow("comma in name shifts fields")
        << QStringList{"Hulk, Hogan", "Leg Drop", "Venice", "6'7", "302"}
        << QStringList{"Hulk", "Hogan", "Leg Drop", "Venice", "6'7"};
    QTest::newRow("empty finisher stays empty") << QStringList{"Sting", "", "Venice", "6'2", "250"}
                                                << QStringList{"Sting", "", "Venice", "6'2", "250"};
    QTest::newRow("leading blanks and quotes lost")
        << QStringList{"  Sting", "\"Scorpion\"", "Venice", "6'2", "250"}
        << QStringList{"Sting", "Scorpion", "Venice", "6'2", "250"};
}

void TestFieldRule::recordReadsBackShifted() {
    QFETCH(QStringList, written);
    QFETCH(QStringList, read);
    WorkDir dir;
    QVERIFY(appendRecord("w.wre", written));
    QVERIFY(appendRecord("w.wre", {"Second", "record", "never", "read", "!"}));
    const ReadResult result = readFields("w.wre", 5);
    QVERIFY(result.opened);
    QCOMPARE(result.read, 5);
    QCOMPARE(result.fields, read);
}

QTEST_GUILESS_MAIN(TestFieldRule)
#include "test_fieldrule.moc"
