// SPDX-License-Identifier: GPL-3.0-or-later
// The folder watch tells the same news on every system: the plain names that
// came or went since it was last asked, or that the folder must be read
// whole; and what one entry is now, under its exact name only.

#include "files/folderwatch.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>

namespace {

// Checks what a folder watch reports after one change to the working folder, and what state a
// single entry is said to have. Each data row picks a change, and the test starts the watch, makes
// that change with plain file calls and then asks for the news once. The order matters: files
// written before the watch starts are not news, and the answer is compared with the row's list in
// exact order. When names were told, a second request must come back empty. The entry state test
// is separate and uses no watch.
enum class Change {
    Nothing,
    Made,
    Removed,
    Renamed,
    RenamedCase,
    Rewritten,
    MadeAndRemoved,
    Subfolder,
    NonAscii,
    Many,
    OverLimit,
    Flood,
    FolderRenamed,
};

// Creates the file, or empties an existing one, relative to the working folder. The file closes on
// return, so its events are over before the news is asked for. A failed check leaves only this
// function, not the test that called it.
void make(const QString& name) {
    QFile file(name);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
    file.write("x\r\n");
}

void makeMany(int count) {
    for (int i = 0; i < count; ++i) {
        // Pads the number to five digits, so 7 gives f00007.dat and the order by name equals the
        // order by number.
        make(QStringLiteral("f%1.dat").arg(i, 5, 10, QLatin1Char('0')));
        // Stops at the first file that cannot be made, instead of repeating the same failure for
        // each one left.
        if (QTest::currentTestFailed())
            return;
    }
}

// Must build names exactly as makeMany does, since the two are compared as whole lists.
QStringList manyNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("f%1.dat").arg(i, 5, 10, QLatin1Char('0')));
    return names;
}

} // namespace

// Lets the enum travel through the test's data columns and be fetched back by type.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(files::EntryState)

class TestFolderWatch : public QObject {
    Q_OBJECT

private slots:
    void tellsWhatCameOrWent_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("limit");
        const QStringList none;
        QTest::newRow("nothing changed") << Change::Nothing << false << none << 0;
        QTest::newRow("a file made") << Change::Made << false << QStringList{"new.dat"} << 0;
        QTest::newRow("a file removed") << Change::Removed << false << QStringList{"old.dat"} << 0;
        QTest::newRow("a file renamed") << Change::Renamed << false << QStringList{"new.dat", "old.dat"} << 0;
        QTest::newRow("renamed to another case")
            << Change::RenamedCase << false << QStringList{"OLD.DAT", "old.dat"} << 0;
        QTest::newRow("a file rewritten in place") << Change::Rewritten << false << none << 0;
        QTest::newRow("made and removed: told once")
            << Change::MadeAndRemoved << false << QStringList{"new.dat"} << 0;
        QTest::newRow("a folder made") << Change::Subfolder << false << QStringList{"sub"} << 0;
        // The plain new.dat made in the same step is not told either: one such name turns the
        // whole answer into a full read.
        QTest::newRow("a name not plain ASCII") << Change::NonAscii << true << none << 0;
        QTest::newRow("many changes") << Change::Many << false << manyNames(300) << 0;
        // Eleven files against a limit of 10, so one name too many is enough, and no partial list
        // is given.
        QTest::newRow("more names than the limit") << Change::OverLimit << true << none << 10;
        // More than the system keeps between two requests: Windows keeps
        // 64 KiB of notices, inotify 16384 events by default.
#ifdef Q_OS_WIN
        QTest::newRow("a flood of changes") << Change::Flood << true << none << 0;
#else
        // Even at four events a file, 4000 files give 16000 events, which still fit in the queue.
        QTest::newRow("a flood of changes") << Change::Flood << false << manyNames(4000) << 0;
#endif
        QTest::newRow("the folder renamed away") << Change::FolderRenamed << true << none << 0;
    }
    void tellsWhatCameOrWent() {
        QFETCH(Change, change);
        QFETCH(bool, whole);
        QFETCH(QStringList, names);
        QFETCH(int, limit);
        WorkDir dir;
        dir.write("old.dat", "old\r\n");
        dir.write("keep.dat", "keep\r\n");
        files::FolderWatch watch;
        // Started after old.dat and keep.dat are written, so their making is not reported.
        QVERIFY(watch.watch(QDir::currentPath()));
        // Taken before any change, because the rename and its undoing both need the original name
        // and the parent.
        const QString folderName = QDir::current().dirName();
        QDir parent = QDir::current();
        QVERIFY(parent.cdUp());
        switch (change) {
        case Change::Nothing:
            break;
        case Change::Made:
            make("new.dat");
            break;
        case Change::Removed:
            QVERIFY(QFile::remove("old.dat"));
            break;
        case Change::Renamed:
            QVERIFY(QFile::rename("old.dat", "new.dat"));
            break;
        case Change::RenamedCase:
            QVERIFY(QDir().rename("old.dat", "OLD.DAT"));
            // Compares the exact spelling, so a system that keeps the old case is skipped rather
            // than failed.
            if (!QDir().entryList(QDir::Files).contains("OLD.DAT"))
                QSKIP("this system renames no file to another case of its name");
            break;
        case Change::Rewritten: {
            QFile file("keep.dat");
            // Append keeps the existing bytes and the name, so no entry comes or goes.
            QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Append));
            file.write("more\r\n");
            break;
        }
        // Three events on one name must give a single entry.
        case Change::MadeAndRemoved:
            make("new.dat");
            QVERIFY(QFile::remove("new.dat"));
            make("new.dat");
            break;
        case Change::Subfolder:
            QVERIFY(QDir().mkdir("sub"));
            break;
        case Change::NonAscii:
            make("new.dat");
            make(QStringLiteral("caf\u00e9.dat"));
            break;
        case Change::Many:
            makeMany(300);
            break;
        case Change::OverLimit:
            makeMany(11);
            break;
        case Change::Flood:
            makeMany(4000);
            break;
        case Change::FolderRenamed:
            if (!parent.rename(folderName, folderName + "-moved")) {
#ifdef Q_OS_WIN
                // Windows keeps a program's working folder from being
                // renamed: the case cannot arise there.
                QCOMPARE(watch.news().names, std::vector<std::string>());
                QSKIP("the working folder cannot be renamed here");
#endif
                QFAIL("the folder could not be renamed");
            }
            break;
        }
        // A limit of 0 in a row means the call's own default limit.
        const files::FolderNews news = limit > 0 ? watch.news(size_t(limit)) : watch.news();
        // Set up after the news is read, so the watch is asked while the folder is still moved. It
        // also runs when a later check fails, and before the earlier declared WorkDir is
        // destroyed.
        const auto restore = qScopeGuard([&] {
            if (change == Change::FolderRenamed)
                parent.rename(folderName + "-moved", folderName);
        });
        QStringList told;
        for (const std::string& name : news.names)
            told.append(QString::fromStdString(name));
        QCOMPARE(news.whole, whole);
        // Also fails on a duplicate or a different order: a rename must give new.dat before
        // old.dat.
        QCOMPARE(told, names);
        // Rows that expect a full read are not asked a second time.
        if (!whole) {
            // Told once: nothing is new now.
            const files::FolderNews again = watch.news();
            QVERIFY(!again.whole);
            QCOMPARE(again.names.size(), size_t(0));
        }
    }

    void entryIsToldByItsExactName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<files::EntryState>("state");
        QTest::newRow("a regular file") << "file.dat" << files::EntryState::RegularFile;
        QTest::newRow("absent") << "none.dat" << files::EntryState::Absent;
        QTest::newRow("a folder") << "sub" << files::EntryState::Other;
        // Windows finds these under another spelling, which the list does
        // not hold: they cannot be told by their name alone.
#ifdef Q_OS_WIN
        QTest::newRow("another case") << "FILE.DAT" << files::EntryState::Unknown;
        // Windows drops a trailing dot when it opens a path, so this reaches file.dat.
        QTest::newRow("a trailing dot") << "file.dat." << files::EntryState::Unknown;
#else
        QTest::newRow("another case") << "FILE.DAT" << files::EntryState::Absent;
        QTest::newRow("a trailing dot") << "file.dat." << files::EntryState::Absent;
#endif
    }
    void entryIsToldByItsExactName() {
        QFETCH(QString, name);
        QFETCH(files::EntryState, state);
        WorkDir dir;
        dir.write("file.dat", "x\r\n");
        QVERIFY(QDir().mkdir("sub"));
        // The name is relative, so it is looked up in the working folder where the two entries
        // were just made.
        QCOMPARE(files::entryState(name.toStdString()), state);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestFolderWatch)
#include "test_folderwatch.moc"
