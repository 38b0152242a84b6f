// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/recordfile.h"
#include "support/workdir.h"

#include <QBuffer>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>

#include <psapi.h> // after windows.h, which it needs
#else
#include <sys/resource.h>
#endif

using namespace records;

namespace {

// The most memory the process has held so far, in kilobytes.
qint64 peakKilobytes() {
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    // GetProcessMemoryInfo takes the structure's size from cb, so it is set before the call.
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // Windows counts this peak in bytes; dividing by 1024 gives the unit the function returns.
    return qint64(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot it is named after, which then runs once per row.
class TestFieldRule : public QObject {
    Q_OBJECT

private slots:
    void readsFields_data();
    void readsFields();
    void readsOnlyAsFarAsNeeded();
    void endOfFileLeavesFieldUnchanged();
    void recordReadsBackShifted_data();
    void recordReadsBackShifted();
};

void TestFieldRule::readsFields_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("lines") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    // No bytes give no field at all, while a lone line end, in the next row, gives one empty
    // field.
    QTest::newRow("empty file") << QByteArray("") << QStringList{};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("empty line between") << QByteArray("a\r\n\r\nc\r\n") << QStringList{"a", "", "c"};
    QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("comma cuts") << QByteArray("Hulk,Hogan\r\nLeg Drop\r\n")
                                << QStringList{"Hulk", "Hogan", "Leg Drop"};
    QTest::newRow("blank after comma lost") << QByteArray("Hulk, Hogan\r\n") << QStringList{"Hulk", "Hogan"};
    // The comma ends "a" and starts a new field, which the line end closes at once, hence the
    // empty one in the middle.
    QTest::newRow("comma before line end") << QByteArray("a,\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("leading blanks lost") << QByteArray("   Sting\r\n") << QStringList{"Sting"};
    QTest::newRow("trailing blanks kept") << QByteArray("Sting  \r\n") << QStringList{"Sting  "};
    QTest::newRow("tab is no blank") << QByteArray("\tSting\r\n") << QStringList{"\tSting"};
    QTest::newRow("blanks only line") << QByteArray("   \r\nx") << QStringList{"", "x"};
    // Blanks count as an empty field only when a line end follows them, as in the row above; at
    // the end of the file they give none.
    QTest::newRow("blanks at end of file") << QByteArray("a\r\n   ") << QStringList{"a"};
    QTest::newRow("quoted") << QByteArray("\"The Rock\"\r\nnext\r\n") << QStringList{"The Rock", "next"};
    QTest::newRow("quoted keeps comma and blanks")
        << QByteArray("  \" Smith, John \"\r\n") << QStringList{" Smith, John "};
    // The quote closes after "ab"; "cd" is dropped up to the comma, and reading goes on with "ef".
    QTest::newRow("text after closing quote skipped")
        << QByteArray("\"ab\"cd,ef\r\n") << QStringList{"ab", "ef"};
    QTest::newRow("empty quotes") << QByteArray("\"\"\r\nx") << QStringList{"", "x"};
    QTest::newRow("quote inside a field is text") << QByteArray("a\"b\"\r\n") << QStringList{"a\"b\""};
    QTest::newRow("quoted field runs across line ends")
        << QByteArray("\"ab\r\ncd\",x\r\n") << QStringList{"ab\r\ncd", "x"};
    QTest::newRow("quote closed on a later line, rest of that line skipped")
        << QByteArray("\"ab\r\nc\"d,e\r\nf") << QStringList{"ab\r\nc", "e", "f"};
    // The field opened before "a" takes in the line end and closes at the quote before "b". What
    // is left of that line up to the comma, b and a quote, is skipped, so "b" never appears.
    QTest::newRow("opening quote of the next line closes the field")
        << QByteArray("\"a\r\n\"b\",c\r\nd") << QStringList{"a\r\n", "c", "d"};
    QTest::newRow("unclosed quote takes the line")
        << QByteArray("\"abc, def\r\nnext\r\n") << QStringList{"abc, def", "next"};
    QTest::newRow("unclosed quote at end of file") << QByteArray("\"abc") << QStringList{"abc"};
    QTest::newRow("unclosed quote keeps its commas, later lines read on")
        << QByteArray("\"ab,c\r\nd,e\r\n") << QStringList{"ab,c", "d", "e"};
    // The search for a closing quote meets 200000 more bytes and finds none. The field must still
    // end at its own line, and the bytes searched must still be read as the next fields.
    QTest::newRow("unclosed quote far before the end")
        << QByteArray("\"abc\r\n") + QByteArray(200000, 'x') + "\r\ny"
        << QStringList{"abc", QString(kMaxFieldLength, 'x'), "y"};
    QTest::newRow("long field cut, rest skipped") << QByteArray(100000, 'a') + ",b\r\n"
                                                  << QStringList{QString(kMaxFieldLength, 'a'), "b"};
    // The first 70000 bytes already pass the limit, so the result holds only q. The rest is
    // skipped to the closing quote, then "x" to the comma.
    QTest::newRow("long quoted field cut, rest skipped")
        << "\"" + QByteArray(70000, 'q') + "\r\n" + QByteArray(70000, 'r') + "\"x,y"
        << QStringList{QString(kMaxFieldLength, 'q'), "y"};
    QTest::newRow("field of exactly the longest length")
        << QByteArray(kMaxFieldLength, 'a') + "\r\nb" << QStringList{QString(kMaxFieldLength, 'a'), "b"};
    // 65535 letters make CR the last byte of the first 64 KB and LF the first byte after it. Taken
    // as two line ends, they would put an empty field before "b".
    QTest::newRow("CR LF split between two blocks")
        << QByteArray(64 * 1024 - 1, 'a') + "\r\nb" << QStringList{QString(kMaxFieldLength, 'a'), "b"};
    QTest::newRow("CR LF split between the first two blocks")
        << QByteArray(4 * 1024 - 1, 'a') + "\r\nb" << QStringList{QString(4 * 1024 - 1, 'a'), "b"};
    // The comma is byte 4096 here and byte 4097 in the next row, so a stop is tried on both sides
    // of the 4096-byte edge.
    QTest::newRow("comma at the end of a scanned stretch")
        << QByteArray(4095, 'a') + ",b" << QStringList{QString(4095, 'a'), "b"};
    QTest::newRow("comma just after a scanned stretch")
        << QByteArray(4096, 'a') + ",b" << QStringList{QString(4096, 'a'), "b"};
    // CR, comma and LF each end one field here. The comma and LF lie further on and must not be
    // taken before the CR.
    QTest::newRow("the nearest stop ends the field, whichever it is")
        << QByteArray(5000, 'a') + "\r" + QByteArray(10, 'b') + ",c\nd"
        << QStringList{QString(5000, 'a'), QString(10, 'b'), "c", "d"};
    QTest::newRow("blanks over several blocks") << QByteArray(300000, ' ') + " x,y" << QStringList{"x", "y"};
    QTest::newRow("blanks then a line end") << QByteArray(13, ' ') + "\r\nb" << QStringList{"", "b"};
    QTest::newRow("2 MB without a stop")
        << QByteArray(2 * 1024 * 1024, 'z') << QStringList{QString(kMaxFieldLength, 'z')};
    // The closing quote lies far beyond the length limit and must still be found; otherwise the
    // field would end at the line end and "r" would not be skipped as text after a quote.
    QTest::newRow("quote closed after 1 MB") << "\"" + QByteArray(1024 * 1024, 'q') + "\"r\r\ns"
                                             << QStringList{QString(kMaxFieldLength, 'q'), "s"};
    QTest::newRow("lone CR") << QByteArray("a\rb\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    // Only CR followed by LF is a pair; in this order each ends a line, with an empty field
    // between.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("code page") << QByteArray("Jos\xE9 \x80\r\n")
                               << QStringList{QStringLiteral("Jos\u00e9 \u20ac")};
}

// Every row is read from memory and from a device, which is read block by block.
void TestFieldRule::readsFields() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    QBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    FieldReader fromMemory(bytes);
    FieldReader fromDevice(&device);
    for (FieldReader* reader : {&fromMemory, &fromDevice}) {
        QStringList got;
        QString field;
        // Stops after one field more than expected: a reader that yields too many fails the
        // comparison below instead of looping on.
        while (got.size() <= fields.size() && reader->next(field))
            got.append(field);
        QCOMPARE(got, fields);
    }
}

// Reading the first fields of a big file reads only the first block, and a
// huge single field is scanned without being held.
void TestFieldRule::readsOnlyAsFarAsNeeded() {
    WorkDir dir;
    dir.write("big.wre", "Sting\r\nScorpion\r\n");
    QFile file("big.wre");
    QVERIFY(file.resize(Q_INT64_C(1) << 30)); // a sparse gigabyte after the fields
    QVERIFY(file.open(QIODevice::ReadOnly));
    FieldReader reader(&file);
    QString first, second;
    QVERIFY(reader.next(first) && reader.next(second));
    QCOMPARE((QStringList{first, second}), (QStringList{"Sting", "Scorpion"}));
    // The position shows how far the reader has moved through the file: two short fields may cost
    // 64 KB at most, out of a gigabyte.
    QVERIFY2(file.pos() <= 64 * 1024, qPrintable(QString::number(file.pos())));
    file.close();

    dir.write("huge.wre", "");
    // The added bytes read as zeros, with no comma, quote or line end among them, so the whole
    // file is a single field.
    QVERIFY(QFile::resize("huge.wre", Q_INT64_C(256) << 20)); // one field of 256 MB
    // A peak never falls, so the difference between the two readings is what readFields added.
    // Holding the 256 MB field would far exceed the 16 MB allowed below.
    const qint64 before = peakKilobytes();
    const ReadResult huge = readFields("huge.wre", 2);
    const qint64 after = peakKilobytes();
    // Two fields were asked for and one exists: the count says one, and the second is filled in as
    // empty.
    QCOMPARE(huge.value.read, 1);
    QCOMPARE(huge.value.fields[0].size(), kMaxFieldLength);
    QCOMPARE(huge.value.fields[1], QString());
    QVERIFY2(after - before < 16 * 1024, qPrintable(QString::number(after - before)));
}

void TestFieldRule::endOfFileLeavesFieldUnchanged() {
    FieldReader reader("only\r\n");
    QString field = "before";
    QVERIFY(reader.next(field));
    QCOMPARE(field, QString("only"));
    QVERIFY(!reader.next(field));
    QCOMPARE(field, QString("only"));
    // Asking again after the end gives the same answer.
    QVERIFY(!reader.next(field));
}

// A record written by the writing rule and read back by the reading rule.
void TestFieldRule::recordReadsBackShifted_data() {
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("plain") << QStringList{"Sting", "Scorpion", "Venice", "6'2", "250"}
                           << QStringList{"Sting", "Scorpion", "Venice", "6'2", "250"};
    // The comma turns one name into two fields, so every later one moves down a place and "302"
    // falls outside the five that are read.
    QTest::newRow("comma in name shifts fields")
        << QStringList{"Hulk, Hogan", "Leg Drop", "Venice", "6'7", "302"}
        << QStringList{"Hulk", "Hogan", "Leg Drop", "Venice", "6'7"};
    QTest::newRow("empty finisher stays empty") << QStringList{"Sting", "", "Venice", "6'2", "250"}
                                                << QStringList{"Sting", "", "Venice", "6'2", "250"};
    QTest::newRow("leading blanks and quotes lost")
        << QStringList{"  Sting", "\"Scorpion\"", "Venice", "6'2", "250"}
        << QStringList{"Sting", "Scorpion", "Venice", "6'2", "250"};
    // The quote before Sting closes inside "Ven\"ice", making three lines one field; "ice" is
    // skipped. Only "6'2" and "250" remain of this record, so the last two places are filled from
    // the record after it.
    QTest::newRow("opening quote runs to the next quote, lines and all")
        << QStringList{"\"Sting", "Scorpion", "Ven\"ice", "6'2", "250"}
        << QStringList{"Sting\r\nScorpion\r\nVen", "6'2", "250", "Second", "record"};
}

void TestFieldRule::recordReadsBackShifted() {
    QFETCH(QStringList, written);
    QFETCH(QStringList, read);
    WorkDir dir;
    QVERIFY(appendRecord("w.wre", written));
    // A second record follows so that a row whose fields merge has something to run on into. No
    // row gets past its first two fields.
    QVERIFY(appendRecord("w.wre", {"Second", "record", "never", "read", "!"}));
    const ReadResult result = readFields("w.wre", 5);
    QVERIFY(result.ok);
    QCOMPARE(result.value.read, 5);
    QCOMPARE(result.value.fields, read);
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestFieldRule)
#include "test_fieldrule.moc"
