// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/launchcounter.h"
#include "records/numbers.h"
#include "support/workdir.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include "support/heldopen.h"
#else
#include "support/faultinject.h"
#include "support/specialfiles.h"

#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Call = FaultInjector::Call;
#endif

class TestLaunchCounter : public QObject {
    Q_OBJECT

private slots:
    void update_data();
    void update();
    void countsOneLaunchPerStart();
    void resetStartsAgainAtOne();
    void unwritableFileIsSkipped_data();
    void unwritableFileIsSkipped();
    void startsAtOnceNeverLeaveItEmpty();
#ifndef Q_OS_WIN
    void entryThatIsNoFileIsSkipped_data();
    void entryThatIsNoFileIsSkipped();
    void linkToTheCounterStaysALink_data();
    void linkToTheCounterStaysALink();
    void linkOutOfTheFolderIsNeverWrittenThrough_data();
    void linkOutOfTheFolderIsNeverWrittenThrough();
    void eachCountIsFlushed_data();
    void eachCountIsFlushed();
    void endedAtEveryInstantLeavesNothingBehind();
    void realKillsLeaveNothingBehind();
#endif
};

void TestLaunchCounter::update_data() {
    QTest::addColumn<QByteArray>("before"); // null: no data.dat
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("missing") << QByteArray() << "" << QByteArray("\r\n");
    // An empty QByteArray made from "" is not null, so this row does create a file, of no bytes,
    // unlike the row above.
    QTest::newRow("empty") << QByteArray("") << "" << QByteArray("\r\n");
    QTest::newRow("one empty line") << QByteArray("\r\n") << "" << QByteArray("\r\n");
    QTest::newRow("7") << QByteArray("7\r\n") << "7" << QByteArray("8\r\n");
    QTest::newRow("7 without line end") << QByteArray("7") << "7" << QByteArray("8\r\n");
    QTest::newRow("word") << QByteArray("abc\r\n") << "abc" << QByteArray("\r\n");
    QTest::newRow("first field only") << QByteArray("5,9\r\n") << "5" << QByteArray("6\r\n");
    QTest::newRow("negative") << QByteArray("-3\r\n") << "-3" << QByteArray("-2\r\n");
    // The result zero is written as a digit and not as an empty line, which is kept for text that
    // is no number.
    QTest::newRow("minus one") << QByteArray("-1\r\n") << "-1" << QByteArray("0\r\n");
    // A leading blank is dropped from the label but a trailing one is kept, as the next row shows;
    // both still count as 7.
    QTest::newRow("leading blank") << QByteArray(" 7\r\n") << "7" << QByteArray("8\r\n");
    QTest::newRow("trailing blank") << QByteArray("7 \r\n") << "7 " << QByteArray("8\r\n");
    QTest::newRow("fraction") << QByteArray("7.5\r\n") << "7.5" << QByteArray("8.5\r\n");
    // The label keeps the spelling of the file, while the new count is written afresh as a number:
    // 1e2 is 100, so 101 follows.
    QTest::newRow("exponent") << QByteArray("1e2\r\n") << "1e2" << QByteArray("101\r\n");
    // The sum has 16 digits, one more than the number before it, and is written with an exponent.
    QTest::newRow("large") << QByteArray("999999999999999\r\n") << "999999999999999"
                           << QByteArray("1E+15\r\n");
    // The file is rewritten as a single line, so nothing after the first line survives an update.
    QTest::newRow("later lines dropped") << QByteArray("3\r\nold\r\n") << "3" << QByteArray("4\r\n");
}

void TestLaunchCounter::update() {
    QFETCH(QByteArray, before);
    QFETCH(QString, label);
    QFETCH(QByteArray, after);
    WorkDir dir;
    if (!before.isNull())
        dir.write("data.dat", before);
    // The returned text is the count before this start; the new one is found only in the file.
    QCOMPARE(app::updateLaunchCounter("data.dat"), label);
    QCOMPARE(dir.read("data.dat"), after);
}

// Each call returns what the call before it wrote, so four starts from 7 show 7, 8, 9 and 10 and
// leave 11.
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
    // The start before found a word and left an empty line, and an empty line does not become a
    // number by itself. It takes the reset below to get the count going again.
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString());
    QVERIFY(app::resetLaunchCounter("data.dat"));
    QCOMPARE(dir.read("data.dat"), QByteArray("1\r\n"));
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("1"));
    QCOMPARE(dir.read("data.dat"), QByteArray("2\r\n"));
}

// A data.dat that cannot be written is skipped at start with one line on
// standard error naming it and why, Reset says the same, and it stays as it
// was with nothing made beside it.
void TestLaunchCounter::unwritableFileIsSkipped_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");  // what the start reads from it
    QTest::addColumn<QString>("reason"); // a pattern
    QTest::newRow("folder") << "folder"
                            << ""
                            << "it is a folder, not a regular file";
#ifdef Q_OS_WIN
    // Held open by another program that shares it with no one: not even read.
    QTest::newRow("held open") << "held open"
                               << ""
                               << "another program has it open and lets no other write it; close it "
                                  "there and try again";
    QTest::newRow("read-only") << "read-only"
                               << "7"
                               << "it is read-only";
#endif
}

void TestLaunchCounter::unwritableFileIsSkipped() {
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    QFETCH(QString, reason);
    WorkDir dir;
    if (kind == "folder")
        QVERIFY(QDir().mkdir("data.dat"));
    else
        dir.write("data.dat", "7\r\n");
    if (kind == "read-only")
        QVERIFY(QFile::setPermissions("data.dat", QFile::ReadOwner | QFile::ReadUser));
#ifdef Q_OS_WIN
    std::unique_ptr<HeldOpen> held;
    if (kind == "held open") {
        held = std::make_unique<HeldOpen>("data.dat");
        QVERIFY(held->held());
    }
#endif
    const QString expected = "Cannot write file \"data.dat\": " + reason;
    QTest::ignoreMessage(QtWarningMsg, qPrintable("The launch count was not saved: " + expected));
    QCOMPARE(app::updateLaunchCounter("data.dat"), shown);
    const records::Result reset = app::resetLaunchCounter("data.dat");
    QVERIFY(!reset);
    QCOMPARE(reset.error, expected);
#ifdef Q_OS_WIN
    held.reset();
#endif
    if (kind == "folder") {
        QVERIFY(QFileInfo("data.dat").isDir());
        QCOMPARE(dir.files(), QStringList{});
    } else {
        QCOMPARE(dir.read("data.dat"), QByteArray("7\r\n"));
        QCOMPARE(dir.files(), QStringList{"data.dat"});
        QVERIFY(QFile::setPermissions("data.dat", QFile::ReadOwner | QFile::WriteOwner));
    }
}

#ifdef Q_OS_WIN
namespace {
// Windows replaces no file that another program has open without sharing its
// deletion (the reader here, the other starters' reads): a start that finds
// it so held for longer than a save waits skips its count and says so. Only
// those lines are taken here; any other still reaches the log.
QtMessageHandler earlierHandler = nullptr;
void takeHeldCountWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Plain comparisons: the starters' threads call this at once.
    static const QString held =
        QStringLiteral("The launch count was not saved: Cannot write file \"data.dat\": ");
    if (type == QtWarningMsg && text.startsWith(held)) {
        const QStringView why = QStringView(text).mid(held.size());
        if (why == u"Access denied" ||
            why == u"another program has it open and lets no other write it; close it there and try again")
            return;
    }
    earlierHandler(type, context, text);
}
} // namespace
#endif

// Starts in one folder at the same moment: a reader meanwhile always finds
// a count, never an empty or half-written data.dat; at worst starts that
// overlap count once.
void TestLaunchCounter::startsAtOnceNeverLeaveItEmpty() {
    WorkDir dir;
#ifdef Q_OS_WIN
    earlierHandler = qInstallMessageHandler(takeHeldCountWarnings);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(earlierHandler); });
#endif
    dir.write("data.dat", "1\r\n");
    constexpr int kStarters = 8;
    constexpr int kStartsEach = 40;
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> badReads{0};
    QByteArray firstBad;
    std::thread reader([&] {
        while (!done) {
            QFile file("data.dat");
            const bool opened = file.open(QIODevice::ReadOnly);
#ifdef Q_OS_WIN
            // Windows lets a reader that does not share deletion (as Qt's
            // does not) open no file that a save is replacing: it tries again.
            if (!opened)
                continue;
#endif
            const QByteArray seen = opened ? file.read(64) : QByteArray("(cannot be read)");
            file.close();
            bool number = false;
            seen.chopped(qMin<qsizetype>(2, seen.size())).toLongLong(&number);
            if (!number || !seen.endsWith("\r\n")) {
                if (badReads++ == 0)
                    firstBad = seen;
            }
            ++reads;
        }
    });
    std::vector<std::thread> starters;
    for (int i = 0; i < kStarters; ++i)
        starters.emplace_back([] {
            for (int start = 0; start < kStartsEach; ++start)
                app::updateLaunchCounter("data.dat");
        });
    for (std::thread& starter : starters)
        starter.join();
    done = true;
    reader.join();

    QVERIFY2(badReads == 0, qPrintable(QString("%1 of %2 reads found \"%3\"")
                                           .arg(badReads.load())
                                           .arg(reads.load())
                                           .arg(QString::fromLatin1(firstBad.toPercentEncoding()))));
    const auto count = records::readNumber(QString::fromLatin1(dir.read("data.dat").chopped(2)));
    QVERIFY(count);
    // Overlapping starts may each write the count they read plus one.
    QVERIFY2(*count >= 2 && *count <= 1 + kStarters * kStartsEach, qPrintable(QString::number(*count)));
    QCOMPARE(dir.files(), QStringList{"data.dat"});
}

#ifndef Q_OS_WIN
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
    // The word for the kind of entry is escaped because it is placed inside a pattern, where signs
    // such as brackets or dots would have a meaning of their own.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^The launch count was not saved: Cannot write file "
                                            "\"data.dat\": it is " +
                                            QRegularExpression::escape(specialEntryWord(kind)) +
                                            ".*, not a regular file$"));
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString());
    // Checked between the two calls as well, so that the reset is known to meet the same entry and
    // not something the update left.
    QVERIFY(isSpecialEntry("data.dat", kind));
    const records::Result reset = app::resetLaunchCounter("data.dat");
    QVERIFY(!reset);
    QVERIFY2(reset.error.startsWith("Cannot write file \"data.dat\": it is " + specialEntryWord(kind)),
             qPrintable(reset.error));
    QVERIFY(isSpecialEntry("data.dat", kind));
}

void TestLaunchCounter::linkToTheCounterStaysALink_data() {
    QTest::addColumn<bool>("absolute");
    QTest::newRow("relative link") << false;
    QTest::newRow("absolute link") << true;
}

// data.dat may link to a counter kept elsewhere in the folder: the count goes
// there and the link stays.
void TestLaunchCounter::linkToTheCounterStaysALink() {
    QFETCH(bool, absolute);
    WorkDir dir;
    QVERIFY(QDir().mkdir("elsewhere"));
    const QString counter = QDir::current().absoluteFilePath("elsewhere/count.dat");
    QFile file(counter);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("7\r\n");
    file.close();
    // A relative link is resolved from the folder the link lies in, here the current folder, so
    // both rows lead to the same counter.
    QVERIFY(QFile::link(absolute ? counter : "elsewhere/count.dat", "data.dat"));

    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("7"));
    // symLinkTarget gives an absolute path even for a relative link, so one expected value serves
    // both rows.
    QCOMPARE(QFileInfo("data.dat").symLinkTarget(), counter);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("8\r\n"));
    file.close();
    QVERIFY(app::resetLaunchCounter("data.dat"));
    QVERIFY(QFileInfo("data.dat").isSymLink());
    QCOMPARE(dir.read("data.dat"), QByteArray("1\r\n"));
    // Hidden files are listed too, so a temporary file left beside the counter would be noticed.
    QCOMPARE(QDir("elsewhere").entryList(QDir::Files | QDir::Hidden), QStringList{"count.dat"});
}

void TestLaunchCounter::linkOutOfTheFolderIsNeverWrittenThrough_data() {
    QTest::addColumn<QString>("link"); // OUTSIDE stands for the folder that holds the e-fed folder
    QTest::newRow("absolute") << "OUTSIDE/bashrc";
    QTest::newRow("relative") << "../bashrc";
    // This link names a file inside the folder, which is itself a link to the outside: checking
    // only the first step would miss where it ends. In the next row the last part of the path is a
    // plain file, and it is the folder before it that leads out.
    QTest::newRow("through a link in the folder") << "inner.dat";
    QTest::newRow("into a folder that is a link out") << "out/bashrc";
}

// A data.dat planted as a link to a file outside the folder is never
// written through: the count is read and shown, but not saved, and one line
// on standard error says why. Reset says why in its message.
void TestLaunchCounter::linkOutOfTheFolderIsNeverWrittenThrough() {
    QFETCH(QString, link);
    WorkDir dir;
    const QString outside = dir.path() + "/bashrc";
    const QByteArray bytes = "7\nexport PATH\n";
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Both helper links are made for every row, used or not, so that the list of files expected at
    // the end is the same for all.
    QVERIFY(QFile::link(outside, "inner.dat"));
    QVERIFY(QFile::link(dir.path(), "out"));
    // Changes only the row that holds the word; the path is not known until the work folder
    // exists.
    link.replace("OUTSIDE", dir.path());
    QVERIFY(QFile::link(link, "data.dat"));
    // Where the link leads in the end, whichever way it goes there.
    const QString expected = "Cannot write file \"data.dat\": it is a link to \"" +
                             QFileInfo(outside).canonicalFilePath() + "\", outside the e-fed folder";

    QTest::ignoreMessage(QtWarningMsg, qPrintable("The launch count was not saved: " + expected));
    // Reading through the link is allowed, and so the label shows 7 although nothing is saved.
    QCOMPARE(app::updateLaunchCounter("data.dat"), QString("7"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    file.close();
    const records::Result reset = app::resetLaunchCounter("data.dat");
    // The error of the reset is the same text that the update puts after its own opening words.
    QCOMPARE(reset.error, expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    // symLinkTarget follows one step only. For the row "inner.dat" it has to name that link in the
    // folder and not the file it leads to.
    QCOMPARE(QFile::symLinkTarget("data.dat"), QFileInfo(link).absoluteFilePath());
    QCOMPARE(dir.files(), (QStringList{"data.dat", "inner.dat"}));
    // The folder around the e-fed folder is searched as well, since a replacement file might have
    // been made next to the link's target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bashrc"});
}

void TestLaunchCounter::eachCountIsFlushed_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("failWith"); // 0: the flush succeeds
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("start") << false << 0 << QByteArray("8\r\n");
    QTest::newRow("reset") << true << 0 << QByteArray("1\r\n");
    // When the flush fails the expected bytes are the old ones, for an update and a reset alike,
    // since the new count must not take the file's place.
    QTest::newRow("start, flush fails") << false << EIO << QByteArray("7\r\n");
    QTest::newRow("reset, flush fails") << true << EIO << QByteArray("7\r\n");
}

// The new count is on the disk before data.dat holds it; when it cannot be
// flushed, data.dat keeps the old count and Reset says why.
void TestLaunchCounter::eachCountIsFlushed() {
    QFETCH(bool, reset);
    QFETCH(int, failWith);
    QFETCH(QByteArray, after);
    WorkDir dir;
    dir.write("data.dat", "7\r\n");
    // Made after the file has been written, so that the count of flushes covers only the call
    // under test.
    FlushSpy flushes(failWith);
    if (reset) {
        const records::Result written = app::resetLaunchCounter("data.dat");
        QCOMPARE(written.ok, failWith == 0);
        if (failWith)
            QCOMPARE(written.error, "Cannot write file \"data.dat\": the data did not reach the disk: " +
                                        QString::fromLocal8Bit(strerror(failWith)));
    } else {
        if (failWith)
            QTest::ignoreMessage(QtWarningMsg, qPrintable("The launch count was not saved: Cannot write file "
                                                          "\"data.dat\": the data did not reach the disk: " +
                                                          QString::fromLocal8Bit(strerror(failWith))));
        // The label comes back the same whether or not the save succeeds; a failure shows only in
        // the warning.
        QCOMPARE(app::updateLaunchCounter("data.dat"), QString("7"));
    }
    // Exactly one flush in every row: a failed one is not tried again.
    QCOMPARE(flushes.count(), 1);
    QCOMPARE(dir.read("data.dat"), after);
    if (!failWith) {
        struct stat info {};
        QCOMPARE(::stat("data.dat", &info), 0);
        // The same inode proves that the file that was flushed is the one now called data.dat.
        // After a failure data.dat is still the old file, so the comparison is left out.
        QCOMPARE(flushes.lastInode(), info.st_ino);
    }
    QCOMPARE(dir.files(), QStringList{"data.dat"});
}

// A start ended (SIGKILL) just before each system call of the update in
// turn: data.dat holds the old count or the new one, and the next start
// leaves nothing else in the folder (no hidden replacement file).
void TestLaunchCounter::endedAtEveryInstantLeavesNothingBehind() {
    int killed = 0;
    // The loop has no end condition of its own: it stops at the first call number that the update
    // no longer reaches, because the child then finishes by itself.
    for (int call = 1;; ++call) {
        WorkDir dir;
        dir.write("data.dat", "7\r\n");
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child leaves through _exit, so that it never returns into the test, where it would
        // run the destructors and remaining tests of its parent a second time.
        if (child == 0) {
            FaultInjector faults;
            faults.killAt(Call::Any, "", call);
            ::_exit(app::updateLaunchCounter("data.dat") == "7" ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const QByteArray now = dir.read("data.dat");
        QVERIFY2(now == "7\r\n" || now == "8\r\n",
                 qPrintable(QString("killed at call %1: %2").arg(call).arg(QString::fromLatin1(now))));
        // What the file holds after the kill, 7 or 8, is what the next start has to show. That
        // start also clears away whatever the ended one left behind.
        const QString next = QString::fromLatin1(now.chopped(2));
        QCOMPARE(app::updateLaunchCounter("data.dat"), next);
        QCOMPARE(dir.files(), QStringList{"data.dat"});
        if (WIFEXITED(status)) {
            QCOMPARE(WEXITSTATUS(status), 0);
            // A child that ran to its end must have saved the new count; the old one is accepted
            // only after a kill.
            QCOMPARE(now, QByteArray("8\r\n"));
            break;
        }
        QCOMPARE(WTERMSIG(status), SIGKILL);
        ++killed;
        // Keeps the loop from running on if the child were killed every time.
        QVERIFY(call < 200);
    }
    // If too few kills happened, the checks above would have passed without testing much, so a
    // minimum is required.
    QVERIFY2(killed >= 4, qPrintable(QString::number(killed)));
}

// The same with real kills at random instants of a program that starts
// over and over.
void TestLaunchCounter::realKillsLeaveNothingBehind() {
    WorkDir dir;
    dir.write("data.dat", "1\r\n");
    std::mt19937 random(24);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            while (true)
                app::updateLaunchCounter("data.dat");
        }
        ::usleep(useconds_t(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const QByteArray now = dir.read("data.dat");
        bool number = false;
        now.chopped(2).toLongLong(&number);
        QVERIFY2(number && now.endsWith("\r\n"), now.constData());
    }
    app::updateLaunchCounter("data.dat");
    QCOMPARE(dir.files(), QStringList{"data.dat"});
}

#endif

// No window is used here, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestLaunchCounter)
#include "test_launchcounter.moc"
