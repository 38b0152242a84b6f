// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/launchcounter.h"
#include "support/specialfiles.h"
#include "support/workdir.h"

#include <QtTest>

class TestLaunchCounter : public QObject {
    Q_OBJECT

private slots:
    void update_data();
    void update();
    void countsOneLaunchPerStart();
    void resetStartsAgainAtOne();
    void unwritableFileIsSkipped();
    void entryThatIsNoFileIsSkipped_data();
    void entryThatIsNoFileIsSkipped();
};

void TestLaunchCounter::update_data() {
    QTest::addColumn<QByteArray>("before"); // null: no data.dat
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("missing") << QByteArray() << "" << QByteArray("\r\n");
    QTest::newRow("empty") << QByteArray("") << "" << QByteArray("\r\n");
    QTest::newRow("one empty line") << QByteArray("\r\n") << "" << QByteArray("\r\n");
    QTest::newRow("7") << QByteArray("7\r\n") << "7" << QByteArray("8\r\n");
    QTest::newRow("7 without line end") << QByteArray("7") << "7" << QByteArray("8\r\n");
    QTest::newRow("word") << QByteArray("abc\r\n") << "abc" << QByteArray("\r\n");
    QTest::newRow("first field only") << QByteArray("5,9\r\n") << "5" << QByteArray("6\r\n");
    QTest::newRow("negative") << QByteArray("-3\r\n") << "-3" << QByteArray("-2\r\n");
    QTest::newRow("minus one") << QByteArray("-1\r\n") << "-1" << QByteArray("0\r\n");
    QTest::newRow("leading blank") << QByteArray(" 7\r\n") << "7" << QByteArray("8\r\n");
    QTest::newRow("trailing blank") << QByteArray("7 \r\n") << "7 " << QByteArray("8\r\n");
    QTest::newRow("fraction") << QByteArray("7.5\r\n") << "7.5" << QByteArray("8.5\r\n");
    QTest::newRow("exponent") << QByteArray("1e2\r\n") << "1e2" << QByteArray("101\r\n");
    QTest::newRow("large") << QByteArray("999999999999999\r\n") << "999999999999999"
                           << QByteArray("1E+15\r\n");
    QTest::newRow("later lines dropped") << QByteArray("3\r\nold\r\n") << "3" << QByteArray("4\r\n");
}

void TestLaunchCounter::update() {
    QFETCH(QByteArray, before);
    QFETCH(QString, label);
    QFETCH(QByteArray, after);
    WorkDir dir;
    if (!before.isNull())
        dir.write("data.dat", before);
    QCOMPARE(app::updateLaunchCounter("data.dat"), label);
    QCOMPARE(dir.read("data.dat"), after);
}

void TestLaunchCounter::countsOneLaunchPerStart() {
    WorkDir dir;
    dir.write("data.dat", "7\r\n");
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("7"));
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("8"));
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("9"));
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("10"));
    QCOMPARE(dir.read("data.dat"), QByteArray("11\r\n"));
}

void TestLaunchCounter::resetStartsAgainAtOne() {
    WorkDir dir;
    dir.write("data.dat", "abc\r\n");
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("abc"));
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString());
    QVERIFY(app::resetLaunchCounter("data.dat"));
    QCOMPARE(dir.read("data.dat"), QByteArray("1\r\n"));
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("1"));
    QCOMPARE(dir.read("data.dat"), QByteArray("2\r\n"));
}

void TestLaunchCounter::unwritableFileIsSkipped() {
    WorkDir dir;
    QVERIFY(QDir().mkdir("data.dat"));
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString());
    const records::Result reset = app::resetLaunchCounter("data.dat");
    QVERIFY(!reset);
    QVERIFY2(reset.error.startsWith("Cannot write file \"data.dat\": "), qPrintable(reset.error));
    QVERIFY(QFileInfo("data.dat").isDir());
}

// A data.dat that would block a read (a FIFO) or never end (a link to
// /dev/zero): every step fails at once and is skipped, the entry stays as it
// was, and Reset names it.
void TestLaunchCounter::entryThatIsNoFileIsSkipped_data() {
    QTest::addColumn<SpecialEntry>("kind");
    QTest::newRow("FIFO") << SpecialEntry::Fifo;
    QTest::newRow("link to /dev/zero") << SpecialEntry::LinkToDevZero;
    QTest::newRow("socket") << SpecialEntry::Socket;
}

void TestLaunchCounter::entryThatIsNoFileIsSkipped() {
    QFETCH(SpecialEntry, kind);
    WorkDir dir;
    Watchdog watchdog;
    makeSpecialEntry("data.dat", kind);
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString());
    QVERIFY(isSpecialEntry("data.dat", kind));
    const records::Result reset = app::resetLaunchCounter("data.dat");
    QVERIFY(!reset);
    QVERIFY2(reset.error.startsWith("Cannot write file \"data.dat\": it is " + specialEntryWord(kind)),
             qPrintable(reset.error));
    QVERIFY(isSpecialEntry("data.dat", kind));
}

QTEST_GUILESS_MAIN(TestLaunchCounter)
#include "test_launchcounter.moc"
