// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/recordkind.h"

#include <QtTest>

using namespace records;

// Pins the table of record kinds row by row, together with the lookup by extension and the joining
// of a name and an extension into a file name. Qt Test runs kinds() once for each row kinds_data()
// adds, handing values over by column name; the other two slots run once and carry their own
// inputs.
class TestRecordKind : public QObject {
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void unknownExtensions();
    void fileNames();
};

void TestRecordKind::kinds_data() {
    // Column names and types must match the QFETCH lines in kinds(), as a mismatch shows up only
    // at run time.
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("writtenBy");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<QString>("firstField");
    QTest::newRow(".fed") << ".fed"
                          << "Form6 Efed Attributes" << 5 << "president's name";
    QTest::newRow(".wre") << ".wre"
                          << "Form4 E-fed Rosters" << 5 << "name";
    QTest::newRow(".are") << ".are"
                          << "Form3 Arenas" << 2 << "arena name";
    QTest::newRow(".gim") << ".gim"
                          << "Form5 Gimmicks" << 11 << "gimmick name";
    QTest::newRow(".ref") << ".ref"
                          << "Form8 Referees" << 2 << "name";
    QTest::newRow(".ann") << ".ann"
                          << "Form9 Announcers" << 2 << "name";
    QTest::newRow(".comm") << ".comm"
                           << "Form10 Commentators" << 2 << "name";
    QTest::newRow(".titl") << ".titl"
                           << "Form13 Titles" << 2 << "title name";
    QTest::newRow(".gml") << ".gml"
                          << "Form18 Move Lists" << 20 << "move 1";
    QTest::newRow(".wpf") << ".wpf"
                          << "Form2 Game Players" << 6 << "name";
    // A kind may have no writer and no fields, and is still found by its extension.
    QTest::newRow(".sav") << ".sav"
                          << "" << 0 << "";
}

void TestRecordKind::kinds() {
    QFETCH(QString, extension);
    QFETCH(QString, writtenBy);
    QFETCH(int, fieldCount);
    QFETCH(QString, firstField);
    const RecordKind* kind = recordKind(extension);
    // A failed QVERIFY returns from the slot, so a null kind is not dereferenced below.
    QVERIFY(kind);
    QCOMPARE(kind->extension, extension);
    QCOMPARE(kind->pattern, "*" + extension);
    QCOMPARE(kind->writtenBy, writtenBy);
    QCOMPARE(kind->fields.size(), fieldCount);
    // value(0) gives an empty string for an empty list, which is what the ".sav" row expects;
    // at(0) would be out of range there.
    QCOMPARE(kind->fields.value(0), firstField);
}

void TestRecordKind::unknownExtensions() {
    // Matches the eleven rows of kinds_data(), so a new kind needs a row there and a higher count
    // here.
    QCOMPARE(recordKinds().size(), std::size_t(11));
    // The lookup is exact: case counts, the leading dot is required, and an empty extension finds
    // nothing.
    for (const QString extension : {".WRE", "wre", ".txt", ".dat", ""})
        QVERIFY2(!recordKind(extension), qPrintable(extension));
}

void TestRecordKind::fileNames() {
    // The two parts are joined as they stand: spaces and folders stay, and an extension already
    // typed is doubled.
    QCOMPARE(recordFileName("Sting", ".wre"), QString("Sting.wre"));
    QCOMPARE(recordFileName("", ".wre"), QString(".wre"));
    QCOMPARE(recordFileName("Sting.wre", ".wre"), QString("Sting.wre.wre"));
    QCOMPARE(recordFileName(" sub/Earl ", ".ref"), QString(" sub/Earl .ref"));
}

QTEST_GUILESS_MAIN(TestRecordKind)
#include "test_recordkind.moc"
