// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/codepage.h"
#include "records/recordfile.h"
#include "support/workdir.h"

#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include "support/heldopen.h"

#include <windows.h>
#else
#include "support/faultinject.h"
#include "support/specialfiles.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Call = FaultInjector::Call;
#endif

using namespace records;
using namespace files;

class TestRecordFile : public QObject {
    Q_OBJECT

private slots:
    void appendRecordWritesOneLinePerField();
    void appendingTwiceAddsASecondRecord();
    void piecesOfALineAreJoined();
    void writeLinesReplacesTheFile();
    void encodesInWindows1252_data();
    void encodesInWindows1252();
    void unencodableCharacterRefusesTheWholeSave();
    void openFailureNamesFileAndReason();
    void everyByteSurvivesARoundTrip();
    void readFieldsFillsMissingFields();
    void readFieldsReportsFilesThatCannotBeOpened();
    void unendedLastLineIsEndedFirst_data();
    void unendedLastLineIsEndedFirst();
    void savesAtOnceToANewNameAllLand();
#ifdef Q_OS_WIN
    void heldOrReadOnlyFileStaysAsItWas_data();
    void heldOrReadOnlyFileStaysAsItWas();
    void aFileHeldForAMomentIsWaitedFor_data();
    void aFileHeldForAMomentIsWaitedFor();
    void aFullDriveLeavesTheFileAsItWas_data();
    void aFullDriveLeavesTheFileAsItWas();
#else
    void failedWriteIsCutBack_data();
    void failedWriteIsCutBack();
    void everyWriteIsFlushed_data();
    void everyWriteIsFlushed();
    void failedFlushIsAFailedWrite_data();
    void failedFlushIsAFailedWrite();
    void onlyRegularFiles_data();
    void onlyRegularFiles();
    void fifoWithAReaderIsNotOpened();
    void entryPutInPlaceAsItIsOpenedIsRefused_data();
    void entryPutInPlaceAsItIsOpenedIsRefused();
    void recordChangedAsItIsOpenedIsReadAsItIsThen_data();
    void recordChangedAsItIsOpenedIsReadAsItIsThen();
    void linkToRegularFileCounts();
    void linkToNothingIsRefused_data();
    void linkToNothingIsRefused();
    void linksThatEndInsideAreWritten_data();
    void linksThatEndInsideAreWritten();
    void linkOutThroughAFolderIsRefused();
    void newFileAppearsWholeAtEveryInstant_data();
    void newFileAppearsWholeAtEveryInstant();
    void newFileSurvivesRealKills();
    void failureIsReportedAsWhatIsOnDisk_data();
    void failureIsReportedAsWhatIsOnDisk();
    void newFilesFollowTheUmask_data();
    void newFilesFollowTheUmask();
    void withoutUnnamedFilesTheFileIsMadeInPlace_data();
    void withoutUnnamedFilesTheFileIsMadeInPlace();
    void replacementsLeftByEndedProgramsAreRemoved_data();
    void replacementsLeftByEndedProgramsAreRemoved();
#endif
};

namespace {

// Writes one line to `path` as `operation` says: "append" or "replace".
Result writeOne(const QString& operation, const QString& path, const QString& text) {
    return operation == "append" ? appendLines(path, {{text}}) : writeLines(path, {{text}});
}

#ifndef Q_OS_WIN
// The inode a path leads to (following links); 0 when there is none.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}
#endif

} // namespace

void TestRecordFile::appendRecordWritesOneLinePerField() {
    WorkDir dir;
    QVERIFY(appendRecord("Sting.wre", {"Sting", "", "Venice Beach"}));
    QCOMPARE(dir.read("Sting.wre"), QByteArray("Sting\r\n\r\nVenice Beach\r\n"));
}

void TestRecordFile::appendingTwiceAddsASecondRecord() {
    WorkDir dir;
    QVERIFY(appendRecord("Earl.ref", {"Earl", "F"}));
    QVERIFY(appendRecord("Earl.ref", {"Nick", "H"}));
    QCOMPARE(dir.read("Earl.ref"), QByteArray("Earl\r\nF\r\nNick\r\nH\r\n"));
    QCOMPARE(dir.files(), QStringList{"Earl.ref"});
}

void TestRecordFile::piecesOfALineAreJoined() {
    WorkDir dir;
    dir.write("match.txt", "old\r\n");
    QVERIFY(appendLines("match.txt", {{"Sting", " vs ", "Vader"}, {}, {"end"}}));
    QCOMPARE(dir.read("match.txt"), QByteArray("old\r\nSting vs Vader\r\n\r\nend\r\n"));
}

void TestRecordFile::writeLinesReplacesTheFile() {
    WorkDir dir;
    dir.write("data.dat", "12345\r\nmore\r\n");
#ifndef Q_OS_WIN
    // Windows files have no permission bits to keep.
    QVERIFY(QFile::setPermissions("data.dat", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
#endif
    QVERIFY(writeLines("data.dat", {{"7"}}));
    QCOMPARE(dir.read("data.dat"), QByteArray("7\r\n"));
#ifndef Q_OS_WIN
    QCOMPARE(QFile::permissions("data.dat"),
             QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser | QFile::ReadGroup);
#endif
    QVERIFY(writeLines("new.dat", {{""}}));
    QCOMPARE(dir.read("new.dat"), QByteArray("\r\n"));
    // The file the new contents went to first is gone.
    QCOMPARE(dir.files(), (QStringList{"data.dat", "new.dat"}));
}

void TestRecordFile::encodesInWindows1252_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QString("Hulk Hogan") << QByteArray("Hulk Hogan");
    QTest::newRow("latin-1 e acute") << QStringLiteral("Jos\u00e9") << QByteArray("Jos\xE9");
    QTest::newRow("euro sign") << QStringLiteral("\u20ac5")
                               << QByteArray("\x80"
                                             "5");
    QTest::newRow("curly quotes and dash") << QStringLiteral("\u201cA\u201d\u2014")
                                           << QByteArray("\x93"
                                                         "A\x94\x97");
    QTest::newRow("undefined byte kept") << QStringLiteral("\u0081") << QByteArray("\x81");
    QTest::newRow("y diaeresis") << QStringLiteral("\u00ff\u0178") << QByteArray("\xFF\x9F");
}

void TestRecordFile::encodesInWindows1252() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    WorkDir dir;
    QVERIFY(appendRecord("x.ref", {text}));
    QCOMPARE(dir.read("x.ref"), bytes + "\r\n");
    QCOMPARE(readFields("x.ref", 1).value.fields, QStringList{text});
}

void TestRecordFile::unencodableCharacterRefusesTheWholeSave() {
    WorkDir dir;
    dir.write("old.ref", "Earl\r\nF\r\n");
    const Result appended = appendRecord("old.ref", {"Nick", QStringLiteral("\u4e2d")});
    QVERIFY(!appended);
    QVERIFY2(appended.error.contains("\"old.ref\""), qPrintable(appended.error));
    QVERIFY2(appended.error.contains(QStringLiteral("\u4e2d")), qPrintable(appended.error));
    QCOMPARE(dir.read("old.ref"), QByteArray("Earl\r\nF\r\n"));

    // Neither a new file nor an emptied one: the check comes before the open.
    QVERIFY(!writeLines("old.ref", {{"ok", QStringLiteral("\U0001F600")}}));
    QCOMPARE(dir.read("old.ref"), QByteArray("Earl\r\nF\r\n"));
    const Result created = appendRecord("new.ref", {QStringLiteral("\u0080")});
    QVERIFY(!created);
    QVERIFY2(created.error.contains("U+0080"), qPrintable(created.error));
    QVERIFY(!dir.exists("new.ref"));
}

void TestRecordFile::openFailureNamesFileAndReason() {
    WorkDir dir;
    QDir().mkdir("Sting.wre");
    const Result intoDirectory = appendRecord("Sting.wre", {"Sting"});
    QVERIFY(!intoDirectory);
    QVERIFY2(intoDirectory.error.startsWith("Cannot write file \"Sting.wre\": "),
             qPrintable(intoDirectory.error));

    const Result missingDir = writeLines("nowhere/data.dat", {{"1"}});
    QVERIFY(!missingDir);
    QVERIFY2(missingDir.error.startsWith("Cannot write file \"nowhere/data.dat\": "),
             qPrintable(missingDir.error));
    QVERIFY2(missingDir.error.size() > QString("Cannot write file \"nowhere/data.dat\": ").size(),
             qPrintable(missingDir.error));
}

#ifndef Q_OS_WIN
void TestRecordFile::failedWriteIsCutBack_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::newRow("append") << "append" << QByteArray("0123456789");
    QTest::newRow("append to a new file") << "append" << QByteArray();
    QTest::newRow("replace") << "replace" << QByteArray("0123456789");
    QTest::newRow("replace a missing file") << "replace" << QByteArray();
}

// A file size limit lets the write start and then stops it part way: the
// file is as it was, and nothing else is left in the folder.
void TestRecordFile::failedWriteIsCutBack() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, before);
    WorkDir dir;
    if (!before.isNull())
        dir.write("big.txt", before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    limit.rlim_cur = 20;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const Result result = writeOne(operation, "big.txt", QString(100, 'x'));
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result);
    QCOMPARE(result.error, "Cannot write file \"big.txt\": " + QString::fromLocal8Bit(strerror(EFBIG)));
    QCOMPARE(dir.read("big.txt"), before);
    QCOMPARE(dir.files(), before.isNull() ? QStringList() : QStringList{"big.txt"});
}

void TestRecordFile::everyWriteIsFlushed_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("append to a new file") << "append" << QByteArray() << QByteArray("Earl\r\n");
    QTest::newRow("append") << "append" << QByteArray("F\r\n") << QByteArray("F\r\nEarl\r\n");
    QTest::newRow("replace a missing file") << "replace" << QByteArray() << QByteArray("Earl\r\n");
    QTest::newRow("replace") << "replace" << QByteArray("7\r\n") << QByteArray("Earl\r\n");
}

// Each write flushes once, and it is the file that now holds the bytes that
// was flushed (for a replacement, the new file before its rename).
void TestRecordFile::everyWriteIsFlushed() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    WorkDir dir;
    if (!before.isNull())
        dir.write("x.ref", before);
    FlushSpy flushes;
    QVERIFY(writeOne(operation, "x.ref", "Earl"));
    QCOMPARE(flushes.count(), 1);
    QCOMPARE(flushes.lastInode(), inodeOf("x.ref"));
    QCOMPARE(dir.read("x.ref"), after);
}

void TestRecordFile::failedFlushIsAFailedWrite_data() { failedWriteIsCutBack_data(); }

void TestRecordFile::failedFlushIsAFailedWrite() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, before);
    WorkDir dir;
    if (!before.isNull())
        dir.write("x.ref", before);
    FlushSpy flushes(EIO);
    const Result result = writeOne(operation, "x.ref", "Earl");
    QVERIFY(!result);
    QCOMPARE(result.error, "Cannot write file \"x.ref\": the data did not reach the disk: " +
                               QString::fromLocal8Bit(strerror(EIO)));
    QCOMPARE(flushes.count(), 1);
    QCOMPARE(dir.read("x.ref"), before);
    QCOMPARE(dir.files(), before.isNull() ? QStringList() : QStringList{"x.ref"});
}
#endif

void TestRecordFile::everyByteSurvivesARoundTrip() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(firstUnencodable(text), std::nullopt);
    QCOMPARE(encodeCp1252(text), all);
    QCOMPARE(text[0x80], QChar(0x20AC));
    QCOMPARE(text[0x9F], QChar(0x0178));
    QCOMPARE(firstUnencodable(QStringLiteral("abc\u0152\u0100x")), std::optional<QChar>(QChar(0x0100)));
}

void TestRecordFile::readFieldsFillsMissingFields() {
    WorkDir dir;
    dir.write("short.wre", "Sting\r\nScorpion Deathlock\r\n");
    const ReadResult result = readFields("short.wre", 5);
    QVERIFY(result.ok);
    QCOMPARE(result.value.read, 2);
    QCOMPARE(result.value.fields, (QStringList{"Sting", "Scorpion Deathlock", "", "", ""}));

    // Only the first fields are read; the rest of the file does not matter.
    dir.write("two.ref", "Earl\r\nF\r\nNick\r\nH\r\n");
    const ReadResult first = readFields("two.ref", 2);
    QCOMPARE(first.value.read, 2);
    QCOMPARE(first.value.fields, (QStringList{"Earl", "F"}));
}

void TestRecordFile::readFieldsReportsFilesThatCannotBeOpened() {
    WorkDir dir;
    const ReadResult missing = readFields("gone.wre", 2);
    QVERIFY(!missing.ok);
    QCOMPARE(missing.value.read, 0);
    QCOMPARE(missing.value.fields, (QStringList{"", ""}));
    QVERIFY2(missing.error.contains("\"gone.wre\""), qPrintable(missing.error));

    QDir().mkdir("folder.wre");
    const ReadResult directory = readFields("folder.wre", 1);
    QVERIFY(!directory.ok);
    QCOMPARE(directory.value.fields, QStringList{""});
    QVERIFY2(directory.error.contains("\"folder.wre\""), qPrintable(directory.error));
}

#ifndef Q_OS_WIN
// Every read and write refuses what is not a regular file, at once: none of
// these may block or read without end (the watchdog ends a run that hangs).
void TestRecordFile::onlyRegularFiles_data() {
    QTest::addColumn<SpecialEntry>("kind");
    QTest::addColumn<QString>("operation");
    const QList<std::pair<const char*, SpecialEntry>> kinds{
        {"FIFO", SpecialEntry::Fifo},
        {"socket", SpecialEntry::Socket},
        {"link to /dev/zero", SpecialEntry::LinkToDevZero},
        {"folder", SpecialEntry::Folder}};
    for (const auto& [name, kind] : kinds) {
        for (const char* operation : {"read", "append", "write"})
            QTest::addRow("%s, %s", name, operation) << kind << QString(operation);
    }
}

void TestRecordFile::onlyRegularFiles() {
    QFETCH(SpecialEntry, kind);
    QFETCH(QString, operation);
    WorkDir dir;
    Watchdog watchdog;
    makeSpecialEntry("m.txt", kind);
    QString error;
    // Refused from a look at it, before any open: opening a FIFO or device
    // can have effects of its own.
    FaultInjector faults;
    if (operation == "read") {
        const ReadResult read = readFields("m.txt", 2);
        QVERIFY(!read.ok);
        QCOMPARE(read.value.fields, (QStringList{"", ""}));
        error = read.error;
    } else {
        const Result written = operation == "append" ? appendLines("m.txt", {{"Sting", " vs ", "Vader"}})
                                                     : writeLines("m.txt", {{"1"}});
        QVERIFY(!written);
        error = written.error;
    }
    QCOMPARE(faults.count(Call::Open, "m.txt"), 0);
    const QString verb = operation == "read" ? "read" : "write";
    QVERIFY2(error.startsWith("Cannot " + verb + " file \"m.txt\": it is " + specialEntryWord(kind)),
             qPrintable(error));
    QVERIFY2(error.endsWith("not a regular file"), qPrintable(error));
    QVERIFY(isSpecialEntry("m.txt", kind));
}

// Opening a FIFO or device can have effects of its own, so one is refused
// before it is opened: a program reading the FIFO never sees a writer come
// and go (which it would see as a hang-up).
void TestRecordFile::fifoWithAReaderIsNotOpened() {
    WorkDir dir;
    QCOMPARE(::mkfifo("m.txt", 0600), 0);
    const int reader = ::open("m.txt", O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    for (const bool append : {true, false}) {
        const Result written = append ? appendLines("m.txt", {{"Sting"}}) : writeLines("m.txt", {{"1"}});
        QVERIFY(!written);
        QVERIFY2(written.error.endsWith("not a regular file"), qPrintable(written.error));
    }
    pollfd watched{reader, POLLIN, 0};
    QCOMPARE(::poll(&watched, 1, 0), 0); // no writer ever came
    ::close(reader);
}

// Another program may put another entry in a record's place in the instant
// between the read's look at the name and its open: it is refused all the
// same, at once, with the same message.
void TestRecordFile::entryPutInPlaceAsItIsOpenedIsRefused_data() {
    QTest::addColumn<SpecialEntry>("kind");
    QTest::newRow("FIFO") << SpecialEntry::Fifo;
    QTest::newRow("socket") << SpecialEntry::Socket;
    QTest::newRow("link to /dev/zero") << SpecialEntry::LinkToDevZero;
    QTest::newRow("folder") << SpecialEntry::Folder;
}

void TestRecordFile::entryPutInPlaceAsItIsOpenedIsRefused() {
    QFETCH(SpecialEntry, kind);
    WorkDir dir;
    Watchdog watchdog;
    dir.write("m.wre", "Sting\r\nScorpion Deathdrop\r\n");
    ReadResult read;
    {
        FaultInjector faults;
        faults.runBefore(Call::Open, "m.wre", [kind] {
            QFile::remove("m.wre");
            makeSpecialEntry("m.wre", kind);
        });
        read = readFields("m.wre", 2);
        QCOMPARE(faults.count(Call::Open, "m.wre"), 1);
    }
    QVERIFY(isSpecialEntry("m.wre", kind));
    QCOMPARE(read.value.fields, (QStringList{"", ""}));
    QVERIFY2(read.error.startsWith("Cannot read file \"m.wre\": it is " + specialEntryWord(kind)),
             qPrintable(read.error));
    QVERIFY2(read.error.endsWith("not a regular file"), qPrintable(read.error));
}

// A record that grows or shrinks in that instant is read as it is then.
void TestRecordFile::recordChangedAsItIsOpenedIsReadAsItIsThen_data() {
    QTest::addColumn<QByteArray>("then");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("read");
    QTest::newRow("grown") << QByteArray("Earl Hebner\r\nF\r\nMiami\r\n")
                           << QStringList{"Earl Hebner", "F", "Miami"} << 3;
    QTest::newRow("grown past a block") << QByteArray(5000, 'x') + "\r\nF\r\n"
                                        << QStringList{QString(5000, 'x'), "F", ""} << 2;
    QTest::newRow("shrunk") << QByteArray("Nick\r\n") << QStringList{"Nick", "", ""} << 1;
    QTest::newRow("emptied") << QByteArray() << QStringList{"", "", ""} << 0;
}

void TestRecordFile::recordChangedAsItIsOpenedIsReadAsItIsThen() {
    QFETCH(QByteArray, then);
    QFETCH(QStringList, fields);
    QFETCH(int, read);
    WorkDir dir;
    dir.write("m.ref", "Earl\r\nM\r\n");
    ReadResult result;
    {
        FaultInjector faults;
        faults.runBefore(Call::Open, "m.ref", [&dir, &then] { dir.write("m.ref", then); });
        result = readFields("m.ref", 3);
    }
    QVERIFY(result.ok);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.value.fields, fields);
    QCOMPARE(result.value.read, read);
}

void TestRecordFile::linkToRegularFileCounts() {
    WorkDir dir;
    dir.write("real.ref", "Earl\r\nF\r\n");
    QVERIFY(QFile::link("real.ref", "link.ref"));
    QCOMPARE(readFields("link.ref", 2).value.fields, (QStringList{"Earl", "F"}));
    QVERIFY(appendRecord("link.ref", {"Nick"}));
    QCOMPARE(dir.read("real.ref"), QByteArray("Earl\r\nF\r\nNick\r\n"));
    QVERIFY(writeLines("link.ref", {{"1"}}));
    QCOMPARE(dir.read("real.ref"), QByteArray("1\r\n"));
    QCOMPARE(QFile::symLinkTarget("link.ref"), QDir::current().absoluteFilePath("real.ref"));
}

void TestRecordFile::linkToNothingIsRefused_data() {
    QTest::addColumn<QString>("target"); // OUTSIDE stands for a folder beside the e-fed folder
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("reason");
    const QString missing = "it is a link to \"%1\", which does not exist";
    for (const char* operation : {"append", "replace", "read"}) {
        QTest::addRow("file outside the folder, %s", operation)
            << "OUTSIDE/ghost.ref" << operation << missing;
        QTest::addRow("file in the folder, %s", operation) << "real.ref" << operation << missing;
        QTest::addRow("file in a missing folder, %s", operation)
            << "OUTSIDE/gone/ghost.ref" << operation << missing;
        QTest::addRow("itself, %s", operation)
            << "ghost.ref" << operation << QString::fromLocal8Bit(strerror(ELOOP));
    }
}

// A save through a link to nothing must not make the file the link names
// (possibly outside the folder): it is refused, naming the file and why.
void TestRecordFile::linkToNothingIsRefused() {
    QFETCH(QString, target);
    QFETCH(QString, operation);
    QFETCH(QString, reason);
    WorkDir dir;
    QVERIFY(QDir(dir.path()).mkdir("outside"));
    target.replace("OUTSIDE", dir.path() + "/outside");
    QVERIFY(QFile::link(target, "ghost.ref"));

    QString error;
    if (operation == "read") {
        const ReadResult read = readFields("ghost.ref", 1);
        QVERIFY(!read.ok);
        error = read.error;
    } else {
        const Result written = writeOne(operation, "ghost.ref", "Earl");
        QVERIFY(!written);
        error = written.error;
    }
    const QString verb = operation == "read" ? "read" : "write";
    if (reason.contains("%1"))
        reason = reason.arg(target);
    QCOMPARE(error, "Cannot " + verb + " file \"ghost.ref\": " + reason);
    QCOMPARE(dir.files(), QStringList{"ghost.ref"});
    QVERIFY(QDir(dir.path() + "/outside").isEmpty());
    QVERIFY(QFileInfo("ghost.ref").isSymLink());
}

void TestRecordFile::linksThatEndInsideAreWritten_data() {
    QTest::addColumn<QString>("link"); // what x.ref holds; the save lands in real.ref
    QTest::newRow("out of the folder and back in") << "../work/real.ref";
    QTest::newRow("through a folder and back") << "sub/../real.ref";
    QTest::newRow("through a folder link within") << "inner/../real.ref";
}

// Only where a write ends counts: a link that passes outside on its way
// back to a file of the folder takes the save.
void TestRecordFile::linksThatEndInsideAreWritten() {
    QFETCH(QString, link);
    WorkDir dir;
    QCOMPARE(QDir::current().dirName(), QString("work"));
    QVERIFY(QDir().mkdir("sub"));
    QVERIFY(QFile::link("sub", "inner"));
    dir.write("real.ref", "Earl\r\n");
    QVERIFY(QFile::link(link, "x.ref"));
    QVERIFY(appendRecord("x.ref", {"F"}));
    QVERIFY(writeLines("x.ref", {{"Nick"}, {"H"}}));
    QVERIFY(appendRecord("x.ref", {"F"}));
    QCOMPARE(dir.read("real.ref"), QByteArray("Nick\r\nH\r\nF\r\n"));
    QVERIFY(QFileInfo("x.ref").isSymLink());
}

// A folder on the way that leads out is refused, also where the name climbs
// back up out of it ("sub/.." is the folder outside sub leads to's parent).
void TestRecordFile::linkOutThroughAFolderIsRefused() {
    WorkDir dir;
    const QString outside = dir.path() + "/outside";
    QVERIFY(QDir().mkpath(outside + "/deep"));
    QFile file(outside + "/x.ref");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Earl\r\n");
    file.close();
    QFile deeper(outside + "/deep/x.ref");
    QVERIFY(deeper.open(QIODevice::WriteOnly));
    deeper.close();
    QVERIFY(QFile::link(outside + "/deep", "sub"));
    const QString reason =
        "its folder \"sub\" is a link to \"" + outside + "/deep\", outside the e-fed folder";
    for (const QString& name : {QString("sub/x.ref"), QString("sub/../x.ref"), QString("sub/new.ref")}) {
        for (const bool append : {true, false}) {
            const Result written = append ? appendRecord(name, {"Nick"}) : writeLines(name, {{"Nick"}});
            QCOMPARE(written.error, "Cannot write file \"" + name + "\": " + reason);
        }
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Earl\r\n"));
    QCOMPARE(QFileInfo(outside + "/deep/x.ref").size(), 0);
    QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden), QStringList{"x.ref"});
    QCOMPARE(QDir(outside + "/deep").entryList(QDir::Files | QDir::Hidden), QStringList{"x.ref"});
}
#endif

void TestRecordFile::unendedLastLineIsEndedFirst_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("last line unended")
        << QByteArray("Earl Tanner\r\nHeel") << QByteArray("Earl Tanner\r\nHeel\r\nDome\r\n");
    QTest::newRow("one unended line") << QByteArray("H") << QByteArray("H\r\nDome\r\n");
    QTest::newRow("ends in CR") << QByteArray("Heel\r") << QByteArray("Heel\r\r\nDome\r\n");
    QTest::newRow("ended by CR LF") << QByteArray("Earl\r\nHeel\r\n")
                                    << QByteArray("Earl\r\nHeel\r\nDome\r\n");
    QTest::newRow("ended by LF") << QByteArray("Earl\nHeel\n") << QByteArray("Earl\nHeel\nDome\r\n");
    QTest::newRow("empty") << QByteArray("") << QByteArray("Dome\r\n");
}

// A file written by another program may lack the last line end: the record
// in it keeps its last field, and files that end properly get the same
// bytes as ever. The same for write-ups (lines of pieces).
void TestRecordFile::unendedLastLineIsEndedFirst() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    WorkDir dir;
    dir.write("x.ref", before);
    QVERIFY(appendRecord("x.ref", {"Dome"}));
    QCOMPARE(dir.read("x.ref"), after);
    if (before.startsWith("Earl Tanner"))
        QCOMPARE(readFields("x.ref", 3).value.fields, (QStringList{"Earl Tanner", "Heel", "Dome"}));
    dir.write("match.txt", before);
    QVERIFY(appendLines("match.txt", {{"Do", "me"}}));
    QCOMPARE(dir.read("match.txt"), after);
}

#ifndef Q_OS_WIN
void TestRecordFile::newFileAppearsWholeAtEveryInstant_data() {
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<bool>("unnamedFiles"); // false: the file system makes none
    QTest::newRow("new file") << QByteArray() << true;
    QTest::newRow("onto a file") << QByteArray("Nick\r\nH\r\n") << true;
    QTest::newRow("new file, no unnamed files") << QByteArray() << false;
}

// The save is ended (SIGKILL) just before each of its system calls in turn,
// until one run goes through: at every instant the file is as it was or
// holds the whole new record, and after the next save nothing else is in the
// folder.
void TestRecordFile::newFileAppearsWholeAtEveryInstant() {
    QFETCH(QByteArray, before);
    QFETCH(bool, unnamedFiles);
    const QByteArray record = "Earl\r\nF\r\n";
    int killed = 0;
    for (int call = 1;; ++call) {
        WorkDir dir;
        if (!before.isNull())
            dir.write("x.ref", before);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FaultInjector faults;
            if (!unnamedFiles)
                faults.fail(Call::Open, "(unnamed file)", EOPNOTSUPP);
            faults.killAt(Call::Any, "", call);
            ::_exit(appendRecord("x.ref", {"Earl", "F"}) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const bool present = dir.exists("x.ref");
        const QByteArray now = dir.read("x.ref");
        // A new file is absent or whole, never empty.
        const bool asBefore = before.isNull() ? !present : now == before;
        QVERIFY2(asBefore || now == before + record,
                 qPrintable(QString("killed at call %1: %2").arg(call).arg(QString::fromLatin1(now))));
        {
            FaultInjector faults;
            if (!unnamedFiles)
                faults.fail(Call::Open, "(unnamed file)", EOPNOTSUPP);
            QVERIFY(appendRecord("x.ref", {"Nick"}));
        }
        QCOMPARE(dir.read("x.ref"), (present ? now : QByteArray()) + "Nick\r\n");
        QCOMPARE(dir.files(), QStringList{"x.ref"});
        if (WIFEXITED(status)) {
            QCOMPARE(WEXITSTATUS(status), 0);
            QCOMPARE(now, before + record);
            break;
        }
        QCOMPARE(WTERMSIG(status), SIGKILL);
        ++killed;
        QVERIFY(call < 200);
    }
    QVERIFY2(killed >= 4, qPrintable(QString::number(killed)));
}

// The same with real kills at random instants while a program saves one new
// file after another.
void TestRecordFile::newFileSurvivesRealKills() {
    WorkDir dir;
    std::mt19937 random(19);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int n = 0;; ++n)
                static_cast<void>(appendRecord(QString("r%1-%2.ref").arg(round).arg(n), {"Earl", "F"}));
        }
        ::usleep(useconds_t(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
    }
    const QStringList files = dir.files();
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
        QCOMPARE(dir.read(name), QByteArray("Earl\r\nF\r\n"));
    }
}
#endif

// Saves started at once under one new name: one makes the file, and the
// others, finding the name taken as they link theirs, append to it; no
// record is lost.
void TestRecordFile::savesAtOnceToANewNameAllLand() {
    constexpr int kSavers = 8;
    for (int round = 0; round < 20; ++round) {
        WorkDir dir;
        std::atomic<int> ready{0};
        std::atomic<int> failed{0};
        std::vector<std::thread> savers;
        for (int i = 0; i < kSavers; ++i)
            savers.emplace_back([&, i] {
                ++ready;
                while (ready < kSavers)
                    std::this_thread::yield();
                if (!appendRecord("race.ref", {QString("Earl %1").arg(i), "F"}))
                    ++failed;
            });
        for (std::thread& saver : savers)
            saver.join();
        QCOMPARE(failed.load(), 0);
        QStringList lines = QString::fromLatin1(dir.read("race.ref")).split("\r\n");
        QCOMPARE(lines.takeLast(), QString());
        lines.removeAll(QString());
        QCOMPARE(lines.size(), 2 * kSavers);
        for (qsizetype i = 0; i < lines.size(); i += 2) {
            QVERIFY2(lines[i].startsWith("Earl "), qPrintable(lines[i]));
            QCOMPARE(lines[i + 1], QString("F"));
        }
        QCOMPARE(dir.files(), QStringList{"race.ref"});
    }
}

#ifdef Q_OS_WIN
void TestRecordFile::heldOrReadOnlyFileStaysAsItWas_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("held"); // else marked read-only
    QTest::addColumn<QString>("reason");
    const QString heldReason =
        "another program has it open and lets no other write it; close it there and try again";
    for (const char* operation : {"append", "replace"}) {
        QTest::addRow("%s, held open", operation) << operation << true << heldReason;
        QTest::addRow("%s, read-only", operation) << operation << false << QString("it is read-only");
    }
}

// A record another program holds open without sharing it, or one marked
// read-only, takes no write: the message names it and why, its bytes stay,
// and nothing is left beside it.
void TestRecordFile::heldOrReadOnlyFileStaysAsItWas() {
    QFETCH(QString, operation);
    QFETCH(bool, held);
    QFETCH(QString, reason);
    WorkDir dir;
    dir.write("x.ref", "Earl\r\nF\r\n");
    Unwritable unwritable("x.ref", held);
    QVERIFY(unwritable.made());
    const Result result = writeOne(operation, "x.ref", "Nick");
    unwritable.release();
    QVERIFY(!result);
    QCOMPARE(result.error, "Cannot write file \"x.ref\": " + reason);
    QCOMPARE(dir.read("x.ref"), QByteArray("Earl\r\nF\r\n"));
    QCOMPARE(dir.files(), QStringList{"x.ref"});
    QVERIFY(QFile::setPermissions("x.ref", QFile::ReadOwner | QFile::WriteOwner));
}

void TestRecordFile::aFileHeldForAMomentIsWaitedFor_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("append") << "append" << QByteArray("Earl\r\nF\r\nNick\r\n");
    QTest::newRow("replace") << "replace" << QByteArray("Nick\r\n");
}

// A file another program holds for a moment without sharing it (as a virus
// scanner holds a file just written) is waited for: the save lands once it
// lets go.
void TestRecordFile::aFileHeldForAMomentIsWaitedFor() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, after);
    WorkDir dir;
    dir.write("x.ref", "Earl\r\nF\r\n");
    auto holder = std::make_unique<HeldOpen>("x.ref");
    QVERIFY(holder->held());
    std::thread letGo([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        holder.reset();
    });
    const Result result = writeOne(operation, "x.ref", "Nick");
    letGo.join();
    QVERIFY2(result, qPrintable(result.error));
    QCOMPARE(dir.read("x.ref"), after);
    QCOMPARE(dir.files(), QStringList{"x.ref"});
}

void TestRecordFile::aFullDriveLeavesTheFileAsItWas_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::newRow("append") << "append" << QByteArray("0123456789\r\n");
    QTest::newRow("append to a new file") << "append" << QByteArray();
    QTest::newRow("replace") << "replace" << QByteArray("0123456789\r\n");
    QTest::newRow("replace a missing file") << "replace" << QByteArray();
}

// A drive with 16 KB free (scripts/windows.sh test makes one and names it
// in GRX_FULL_DRIVE) takes part of a 256 KB record and then fails: the file
// is as it was, nothing else is left there, and the message gives the
// system's reason.
void TestRecordFile::aFullDriveLeavesTheFileAsItWas() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, before);
    const QString drive = qEnvironmentVariable("GRX_FULL_DRIVE");
    if (drive.isEmpty())
        QSKIP("no full drive is prepared (scripts/windows.sh test makes one where it may mount one)");
    const QString back = QDir::currentPath();
    QVERIFY(QDir::setCurrent(drive));
    const auto leave = qScopeGuard([&] {
        QFile::remove("big.txt");
        QDir::setCurrent(back);
    });
    if (!before.isNull()) {
        QFile file("big.txt");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    const Result result = writeOne(operation, "big.txt", QString(256 * 1024, 'x'));
    QVERIFY(!result);
    wchar_t* text = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, ERROR_DISK_FULL, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString diskFull = QString::fromWCharArray(text).trimmed();
    ::LocalFree(text);
    while (diskFull.endsWith('.'))
        diskFull.chop(1);
    QCOMPARE(result.error, "Cannot write file \"big.txt\": " + diskFull);
    QFile file("big.txt");
    QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
    file.close();
    QStringList expected{"filler"};
    if (!before.isNull())
        expected.prepend("big.txt");
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
}

#endif

#ifndef Q_OS_WIN
void TestRecordFile::failureIsReportedAsWhatIsOnDisk_data() {
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QList<int>>("faults"); // call, errno pairs
    QTest::addColumn<QString>("error");     // empty: the save succeeds
    QTest::addColumn<QByteArray>("after");
    const QList<int> closeFails{int(Call::Close), EIO};
    const QList<int> cutBackFails{int(Call::Write), ENOSPC, int(Call::Ftruncate), EIO};
    const QString partial = "Cannot write file \"x.ref\": " + QString::fromLocal8Bit(strerror(ENOSPC)) +
                            "; it could not be cut back, so the file may hold part of a record";
    QTest::newRow("close fails after the flush")
        << QByteArray("Nick\r\n") << closeFails << QString() << QByteArray("Nick\r\nEarl\r\n");
    QTest::newRow("close of a new file fails after the flush")
        << QByteArray() << closeFails << QString() << QByteArray("Earl\r\n");
    QTest::newRow("write fails, cut back fails")
        << QByteArray("Nick\r\n") << cutBackFails << partial << QByteArray("Nick\r\n");
    QTest::newRow("write to a new file fails")
        << QByteArray() << cutBackFails
        << "Cannot write file \"x.ref\": " + QString::fromLocal8Bit(strerror(ENOSPC)) << QByteArray();
}

// A close that fails once the data is flushed loses nothing: the save is
// reported done (a retry would add a second copy). Where a failed write
// cannot be cut back, the message says the file may hold part of a record.
void TestRecordFile::failureIsReportedAsWhatIsOnDisk() {
    QFETCH(QByteArray, before);
    QFETCH(QList<int>, faults);
    QFETCH(QString, error);
    QFETCH(QByteArray, after);
    WorkDir dir;
    if (!before.isNull())
        dir.write("x.ref", before);
    Result result;
    {
        FaultInjector injector;
        for (qsizetype i = 0; i < faults.size(); i += 2)
            injector.fail(Call(faults[i]), dir.path().toLocal8Bit().constData(), faults[i + 1]);
        result = appendRecord("x.ref", {"Earl"});
    }
    QCOMPARE(result.error, error);
    QCOMPARE(result.ok, error.isEmpty());
    // The injected write failed before writing, so the file is as it was.
    QCOMPARE(dir.read("x.ref"), after);
}

void TestRecordFile::newFilesFollowTheUmask_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    for (const char* operation : {"append", "replace"}) {
        QTest::addRow("%s, 022", operation) << operation << 022 << 0644;
        QTest::addRow("%s, 077", operation) << operation << 077 << 0600;
        QTest::addRow("%s, 002", operation) << operation << 002 << 0664;
    }
}

// A new file gets the permissions a plain open would give it.
void TestRecordFile::newFilesFollowTheUmask() {
    QFETCH(QString, operation);
    QFETCH(int, umask);
    QFETCH(int, mode);
    WorkDir dir;
    const mode_t old = ::umask(mode_t(umask));
    const Result written = writeOne(operation, "x.ref", "Earl");
    ::umask(old);
    QVERIFY(written);
    struct stat info {};
    QCOMPARE(::stat("x.ref", &info), 0);
    QCOMPARE(int(info.st_mode & 07777), mode);
    QCOMPARE(dir.read("x.ref"), QByteArray("Earl\r\n"));
}

void TestRecordFile::withoutUnnamedFilesTheFileIsMadeInPlace_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("links");  // false: the file system makes no hard links either
    QTest::addColumn<int>("linking"); // how many links the save makes
    for (const int error : {EOPNOTSUPP, EISDIR}) {
        const char* name = error == EISDIR ? "EISDIR" : "EOPNOTSUPP";
        QTest::addRow("append, %s", name) << "append" << error << true << 1;
        QTest::addRow("append, %s, no links", name) << "append" << error << false << 1;
        QTest::addRow("replace, %s", name) << "replace" << error << true << 0;
    }
}

// A file system that makes no unnamed files: a new file is written under a
// hidden name and then linked to its own (a replacement is renamed over the
// file); without links either, it is made under its name and written. The
// file holds its record, and nothing else is left.
void TestRecordFile::withoutUnnamedFilesTheFileIsMadeInPlace() {
    QFETCH(QString, operation);
    QFETCH(int, error);
    QFETCH(bool, links);
    QFETCH(int, linking);
    WorkDir dir;
    FaultInjector faults;
    faults.fail(Call::Open, "(unnamed file)", error);
    if (!links)
        faults.fail(Call::Link, "x.ref", EPERM);
    QVERIFY(writeOne(operation, "x.ref", "Earl"));
    QCOMPARE(faults.count(Call::Link), linking);
    QCOMPARE(dir.read("x.ref"), QByteArray("Earl\r\n"));
    QCOMPARE(dir.files(), QStringList{"x.ref"});
}

void TestRecordFile::replacementsLeftByEndedProgramsAreRemoved_data() {
    QTest::addColumn<bool>("unnamedFiles"); // false: the file system makes none
    QTest::newRow("no unnamed files") << false;
    QTest::newRow("unnamed files") << true;
}

// The first save in a folder that can leave a hidden file (a replacement,
// or a new file where the file system makes no unnamed files) removes the
// ones programs left when they were ended (of any file there), but not those
// of a program still running, nor a recent one of an older build, nor a file
// of the user's that only looks alike; later saves read the folder no more.
// A new file written unnamed reads no folder at all.
void TestRecordFile::replacementsLeftByEndedProgramsAreRemoved() {
    QFETCH(bool, unnamedFiles);
    WorkDir dir;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0)
        ::_exit(0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    const QString ended = QString(".data.dat.%1-4k2j9.tmp").arg(child);
    const QString endedOther = QString(".other.dat.%1-1.tmp").arg(child);
    const QString running = QString(".data.dat.%1-8xy.tmp").arg(::getppid());
    const QString unnumbered = ".data.dat.3f9zq1.tmp";
    const QString fresh = ".data.dat.77ab.tmp";
    const QString users = ".notes.tmp";
    const QStringList planted{ended, endedOther, running, unnumbered, fresh, users, "data.dat"};
    for (const QString& name : planted)
        dir.write(name, "1\r\n");
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3700);
    for (const QString& name : {unnumbered, users}) {
        QFile old(name);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }
    FaultInjector faults;
    if (!unnamedFiles)
        faults.fail(Call::Open, "(unnamed file)", EOPNOTSUPP);
    const QStringList swept{running, fresh, users, "data.dat"};

    QVERIFY(appendLines("new.dat", {{"1"}}));
    QStringList expected = (unnamedFiles ? planted : swept) + QStringList{"new.dat"};
    expected.sort();
    QCOMPARE(dir.files(), expected);

    QVERIFY(writeLines("data.dat", {{"2"}}));
    expected = swept + QStringList{"new.dat"};
    expected.sort();
    QCOMPARE(dir.files(), expected);

    // Left after the folder was swept: it stays for the next run.
    const QString later = QString(".data.dat.%1-5m.tmp").arg(child);
    dir.write(later, "1\r\n");
    QVERIFY(writeLines("data.dat", {{"3"}}));
    QVERIFY(appendLines("newer.dat", {{"1"}}));
    expected << later << "newer.dat";
    expected.sort();
    QCOMPARE(dir.files(), expected);
}
#endif

QTEST_GUILESS_MAIN(TestRecordFile)
#include "test_recordfile.moc"
