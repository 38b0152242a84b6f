// SPDX-License-Identifier: GPL-3.0-or-later
// Deletes land in the desktop trash as every freedesktop.org desktop keeps it:
// the bytes of each .trashinfo, the folders made for it, numbered and
// shortened names, the trash at the top of another file system, the copy to
// the home trash where that one cannot be had, and a file kept (with its
// message) where no trash takes it, also with a fault at each system call of
// the delete. trash-cli, a real trash client, must list every trashed record
// under its original path and restore it.

#include "app/launchcounter.h"
#include "files/deletebyname.h"
#include "files/trash.h"
#include "support/editor.h"
#include "support/fatdrive.h"
#include "support/faultinject.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "ui/filelistbox.h"
#include "ui/window.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using files::deleteByName;
using files::DeleteResult;
using Call = FaultInjector::Call;

namespace {

// Every test runs at UTC+05:45, so a DeletionDate in UTC would show.
constexpr qint64 kZoneOffsetSeconds = 5 * 3600 + 45 * 60;
const char* const kZone = "GRX-05:45";

const QString kEfed = "GRX e-fed";
const QByteArray kEfedEncoded = "GRX%20e-fed";

// One case's own home and e-fed folder in a fresh temporary folder: HOME is
// <root>/home (empty: no ~/.local/share), XDG_DATA_HOME unset, TZ at
// UTC+05:45, and <root>/GRX e-fed the working folder. All is restored after.
class Scene {
public:
    Scene() : dir_(QDir::tempPath() + "/grx-trash-XXXXXX"), oldCwd_(QDir::currentPath()) {
        QVERIFY(dir_.isValid());
        // The Path= expected below spells the root as it is.
        QVERIFY2(QRegularExpression("^[A-Za-z0-9/_.-]+$").match(root()).hasMatch(), qPrintable(root()));
        QVERIFY(QDir().mkpath(root() + "/home"));
        setEnv("HOME", QFile::encodeName(root() + "/home"));
        setEnv("XDG_DATA_HOME", QByteArray());
        setEnv("TZ", kZone);
        useEfedFolder(root() + '/' + kEfed);
    }
    ~Scene() {
        QDir::setCurrent(oldCwd_);
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first);
            else
                qputenv(it->first, it->second);
        }
        tzset();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    QString root() const { return dir_.path(); }
    QString efed() const { return efed_; }
    QString homeTrash() const { return root() + "/home/.local/share/Trash"; }

    // A null value unsets the variable.
    void setEnv(const char* name, const QByteArray& value) {
        saved_.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
        tzset();
    }
    void useEfedFolder(const QString& path) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QDir::setCurrent(path));
        efed_ = path;
    }
    // A record in the e-fed folder.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(efed_ + '/' + name);
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(f.errorString()));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private:
    QTemporaryDir dir_;
    QString oldCwd_;
    QString efed_;
    QList<std::pair<const char*, QByteArray>> saved_;
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Everything below `dir`, relative to it, sorted; folders end in "/".
QStringList entriesBelow(const QString& dir) {
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString path = QDir(dir).relativeFilePath(it.filePath());
        found.append(it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? path + '/' : path);
    }
    found.sort();
    return found;
}

int modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The local time at UTC+05:45 now, as the trash writes it. Read from the same
// clock as the trash's (time()), which may lag the precise clock by a tick,
// so a delete between two readings is never dated before the first.
QByteArray zoneNow() {
    return QDateTime::fromSecsSinceEpoch(qint64(std::time(nullptr)), Qt::UTC)
        .addSecs(kZoneOffsetSeconds)
        .toString("yyyy-MM-ddTHH:mm:ss")
        .toLatin1();
}

// The .trashinfo expected in `infoFile`: Path= `path` and the local time of
// the delete, taken at `before` or now (so a second that ticks over between
// the two still matches).
QByteArray expectedInfo(const QString& infoFile, const QByteArray& path, const QByteArray& before) {
    const QByteArray after = zoneNow();
    const auto info = [&path](const QByteArray& date) {
        return "[Trash Info]\nPath=" + path + "\nDeletionDate=" + date + "\n";
    };
    return bytesOf(infoFile) == info(after) ? info(after) : info(before);
}

// A trash-cli command run in the e-fed folder; its standard output.
QString trashCli(const QString& program, const QStringList& arguments = {}, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return "<" + program + " did not start: " + process.errorString() + "; install trash-cli>";
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return "<" + program + " did not finish>";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// trash-cli lists the record under its original path, at its deletion time,
// and puts it back under its own name with its bytes.
void verifyTrashCliRestores(const QString& original, const QByteArray& bytes, const QByteArray& date) {
    const QString line = QString::fromLatin1(date).replace('T', ' ') + ' ' + original;
    const QString listed = trashCli("trash-list");
    QVERIFY2(listed.split('\n').contains(line), qPrintable("wanted: " + line + "\nlisted:\n" + listed));
    QVERIFY(!QFile::exists(original));
    trashCli("trash-restore", {original}, "0\n");
    QCOMPARE(bytesOf(original), bytes);
    QVERIFY2(!trashCli("trash-list").contains(original), "still listed after the restore");
}

// The date a .trashinfo holds.
QByteArray dateIn(const QByteArray& info) {
    const qsizetype at = info.indexOf("DeletionDate=");
    return at < 0 ? QByteArray() : info.mid(at + 13, 19);
}

// The message of a delete that kept `name` because no trash took it: the
// reason must hold `reasonPart` (the system's own words for the fault).
void verifyKeptMessage(const QString& line, const QString& name, const QString& reasonPart) {
    const QString prefix = "File \"" + name + "\" was not deleted: the trash cannot take it: ";
    QVERIFY2(line.startsWith(prefix) && line.endsWith('.') && line.size() > prefix.size() + 1,
             qPrintable(line));
    QVERIFY2(line.contains(reasonPart), qPrintable(line + "\nwanted: " + reasonPart));
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// As trash clients read the trash: every .trashinfo whole, with its file in
// files/, naming no file that still exists; no file in files/ without its
// info; nothing but files/ and info/ in the trash folder.
void verifyTrashConsistent(const QString& trash) {
    static const QRegularExpression whole(
        "^\\[Trash Info\\]\\nPath=[^\\n]+\\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\n$");
    const QStringList infos = QDir(trash + "/info").entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& info : infos) {
        const QByteArray bytes = bytesOf(trash + "/info/" + info);
        QVERIFY2(whole.match(QString::fromLatin1(bytes)).hasMatch(), qPrintable(info + ": " + bytes));
        QVERIFY2(QFileInfo::exists(trash + "/files/" + info.chopped(10)), qPrintable("no file for " + info));
        const QByteArray path = QByteArray::fromPercentEncoding(bytes.split('\n')[1].mid(5));
        QVERIFY2(!QFileInfo::exists(QFile::decodeName(path)), qPrintable(info + " names " + path));
    }
    for (const QString& file :
         QDir(trash + "/files")
             .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QVERIFY2(infos.contains(file + ".trashinfo"), qPrintable("no info for " + file));
    QStringList rest =
        QDir(trash).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    rest.removeAll("files");
    rest.removeAll("info");
    QCOMPARE(rest, QStringList());
}

} // namespace

class TestTrash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    // The name in files/ is the record's own; Path= is its absolute path with
    // a blank, "%" and every byte past ASCII percent-encoded.
    void trashKeepsTheNameAndRecordsThePath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << "Earl.ref" << QByteArray("Earl.ref");
        QTest::newRow("blank") << "a b.ref" << QByteArray("a%20b.ref");
        QTest::newRow("percent sign") << "x%41y.are" << QByteArray("x%2541y.are");
        QTest::newRow("accented letter") << QString::fromUtf8("é.wre") << QByteArray("%C3%A9.wre");
        QTest::newRow("bare extension") << ".wre" << QByteArray(".wre");
        QTest::newRow("signs kept and escaped")
            << "a+b=c#d&e'(f)!~_-.comm" << QByteArray("a%2Bb%3Dc%23d%26e'(f)!~_-.comm");
    }
    void trashKeepsTheNameAndRecordsThePath() {
        QFETCH(QString, name);
        QFETCH(QByteArray, encoded);
        Scene scene;
        const QByteArray record = "Earl\r\nH\r\n";
        scene.write(name, record);

        const QByteArray before = zoneNow();
        const DeleteResult result = deleteByName(name);
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(result.value.deleted, 1);
        QCOMPARE(result.value.kept, 0);
        QCOMPARE(entriesBelow(scene.efed()), QStringList());

        QCOMPARE(bytesOf(scene.homeTrash() + "/files/" + name), record);
        const QString infoFile = scene.homeTrash() + "/info/" + name + ".trashinfo";
        const QByteArray path = QFile::encodeName(scene.root()) + '/' + kEfedEncoded + '/' + encoded;
        const QByteArray info = expectedInfo(infoFile, path, before);
        QCOMPARE(bytesOf(infoFile), info);
        QCOMPARE(modeOf(infoFile), 0600);

        verifyTrashCliRestores(scene.efed() + '/' + name, record, dateIn(info));
    }

    // A home without ~/.local/share, or an XDG_DATA_HOME not made yet: the
    // trash and its parents are made for the user alone, outside the e-fed
    // folder, which keeps nothing but its other records.
    void missingDataHomeIsMade_data() {
        QTest::addColumn<QByteArray>("dataHome"); // "@" is the scene's root; null: unset
        QTest::addColumn<QString>("trash");       // relative to the root
        QTest::addColumn<QStringList>("made");    // folders made 0700, relative to the root
        QTest::newRow("no ~/.local/share")
            << QByteArray() << "home/.local/share/Trash"
            << QStringList{"home/.local", "home/.local/share", "home/.local/share/Trash"};
        QTest::newRow("XDG_DATA_HOME not made yet") << QByteArray("@/xdg/data") << "xdg/data/Trash"
                                                    << QStringList{"xdg", "xdg/data", "xdg/data/Trash"};
        QTest::newRow("XDG_DATA_HOME empty")
            << QByteArray("") << "home/.local/share/Trash" << QStringList{"home/.local/share/Trash"};
        QTest::newRow("relative XDG_DATA_HOME is ignored")
            << QByteArray("data") << "home/.local/share/Trash" << QStringList{"home/.local/share/Trash"};
    }
    void missingDataHomeIsMade() {
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, trash);
        QFETCH(QStringList, made);
        Scene scene;
        if (!dataHome.isNull())
            scene.setEnv("XDG_DATA_HOME", dataHome.replace('@', QFile::encodeName(scene.root())));
        scene.write("a b.ref", "A\r\n");
        scene.write("keep.wre", "K\r\n");

        const DeleteResult result = deleteByName("a b.ref");
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(entriesBelow(scene.efed()), QStringList{"keep.wre"});
        const QString trashDir = scene.root() + '/' + trash;
        QCOMPARE(entriesBelow(trashDir),
                 (QStringList{"files/", "files/a b.ref", "info/", "info/a b.ref.trashinfo"}));
        for (const QString& dir : made + QStringList{trash + "/files", trash + "/info"})
            QCOMPARE(modeOf(scene.root() + '/' + dir), 0700);
        // The e-fed folder is the only thing beside home and the data home.
        QVERIFY(!QFile::exists(scene.root() + "/files") && !QFile::exists(scene.root() + "/info"));
    }

    // The same name trashed again gets the next free number before its
    // extension; a file already in files/ without its info is never replaced.
    void sameNameTwiceGetsANumber() {
        Scene scene;
        QVERIFY(QDir().mkpath(scene.homeTrash() + "/files"));
        QVERIFY(QDir().mkpath(scene.homeTrash() + "/info"));
        {
            QFile orphan(scene.homeTrash() + "/files/Earl.2.ref");
            QVERIFY(orphan.open(QIODevice::WriteOnly));
            orphan.write("orphan");
        }
        const QByteArray path = QFile::encodeName(scene.root()) + '/' + kEfedEncoded + "/Earl.ref";
        for (const QByteArray& record :
             {QByteArray("first\r\n"), QByteArray("second\r\n"), QByteArray("third\r\n")}) {
            scene.write("Earl.ref", record);
            const DeleteResult result = deleteByName("Earl.ref");
            QVERIFY2(result, qPrintable(result.error));
        }
        QCOMPARE(entriesBelow(scene.homeTrash() + "/files"),
                 (QStringList{"Earl.2.ref", "Earl.3.ref", "Earl.4.ref", "Earl.ref"}));
        QCOMPARE(bytesOf(scene.homeTrash() + "/files/Earl.ref"), "first\r\n");
        QCOMPARE(bytesOf(scene.homeTrash() + "/files/Earl.2.ref"), "orphan");
        QCOMPARE(bytesOf(scene.homeTrash() + "/files/Earl.3.ref"), "second\r\n");
        QCOMPARE(bytesOf(scene.homeTrash() + "/files/Earl.4.ref"), "third\r\n");
        QCOMPARE(entriesBelow(scene.homeTrash() + "/info"),
                 (QStringList{"Earl.3.ref.trashinfo", "Earl.4.ref.trashinfo", "Earl.ref.trashinfo"}));
        for (const QString& info : QStringList{"Earl.ref", "Earl.3.ref", "Earl.4.ref"})
            QVERIFY(bytesOf(scene.homeTrash() + "/info/" + info + ".trashinfo")
                        .contains("\nPath=" + path + '\n'));
        const QString listed = trashCli("trash-list");
        QCOMPARE(listed.count(scene.efed() + "/Earl.ref\n"), 3);
    }

    // Where no trash takes a file it stays where it is, with its bytes, and
    // the delete names it and says why; of a pattern, each kept file is
    // named. A trash made for the attempt is taken away again.
    void noTrashKeepsTheFile_data() {
        QTest::addColumn<QString>("dataHome"); // "@" is the scene's root
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reasonPart");
        const QString notAFolder = errorText(ENOTDIR);
        QTest::newRow("XDG_DATA_HOME a plain file") << "@/afile" << QStringList{"a b.ref"} << "a b.ref"
                                                    << "\"@/afile/Trash\" could not be made (" + notAFolder;
        QTest::newRow("data home under a plain file")
            << "@/afile/data" << QStringList{"a b.ref"} << "a b.ref" << notAFolder;
        QTest::newRow("XDG_DATA_HOME a dangling link")
            << "@/dangling" << QStringList{"a b.ref"} << "a b.ref" << errorText(ENOENT);
        QTest::newRow("a pattern: each file named")
            << "@/afile" << QStringList{"a b.ref", "b.ref", "c.ref", "d.wre"} << "*.ref" << notAFolder;
    }
    void noTrashKeepsTheFile() {
        QFETCH(QString, dataHome);
        QFETCH(QStringList, records);
        QFETCH(QString, name);
        QFETCH(QString, reasonPart);
        Scene scene;
        {
            QFile file(scene.root() + "/afile");
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(scene.root() + "/missing", scene.root() + "/dangling"));
        scene.setEnv("XDG_DATA_HOME", QFile::encodeName(dataHome.replace('@', scene.root())));
        for (const QString& record : records)
            scene.write(record, record.toUtf8() + "\r\n");

        const DeleteResult result = deleteByName(name);
        QVERIFY(!result);
        QCOMPARE(result.value.deleted, 0);
        QStringList kept;
        for (const QString& record : records)
            if (!name.startsWith('*') || record.endsWith(name.mid(1)))
                kept.append(record);
        QCOMPARE(result.value.kept, kept.size());
        // One file: the sentence for one; several kept for one reason: one
        // sentence naming each.
        if (kept.size() == 1) {
            verifyKeptMessage(result.error, kept[0], reasonPart.replace('@', scene.root()));
        } else {
            const QString prefix =
                "Files \"a b.ref\", \"b.ref\" and \"c.ref\" were not deleted: the trash cannot take them: ";
            QVERIFY2(result.error.startsWith(prefix) && result.error.endsWith('.') &&
                         !result.error.contains('\n'),
                     qPrintable(result.error));
            QVERIFY2(result.error.contains(reasonPart), qPrintable(result.error));
        }
        for (const QString& record : records)
            QCOMPARE(bytesOf(scene.efed() + '/' + record), record.toUtf8() + "\r\n");
        QCOMPARE(entriesBelow(scene.root() + "/home"), QStringList());
        QVERIFY(!QFile::exists(scene.root() + "/missing"));
    }

    // A fault at a chosen system call of a delete: the found cases, each
    // with the file kept and named, or (the copy) trashed all the same; a
    // failed clean-up leaves what the next delete clears.
    void faultKeepsTheFile_data() {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("pathPart");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("nth");
        QTest::addColumn<bool>("trashed");
        const auto row = [](const char* name, Call call, const char* part, int error, int nth, bool trashed) {
            QTest::newRow(name) << int(call) << QString(part) << error << nth << trashed;
        };
        row("writing the info: no space", Call::Write, "trashinfo", ENOSPC, 0, false);
        row("writing the info: EIO", Call::Write, "trashinfo", EIO, 0, false);
        row("opening the info", Call::Open, "trashinfo", ENOSPC, 0, false);
        row("flushing the info", Call::Fdatasync, "trashinfo", EIO, 0, false);
        row("closing the info", Call::Close, "trashinfo", EIO, 0, false);
        row("linking the info into info/", Call::Link, "/info/", EIO, 0, false);
        row("flushing info/", Call::Fsync, "/Trash/info", EIO, 0, false);
        row("the rename: EIO", Call::Rename, "/files/", EIO, 0, false);
        row("the rename: EXDEV, the copy too", Call::Rename, "/files/", EXDEV, 0, false);
        row("the rename: EXDEV, so a copy", Call::Rename, "/files/", EXDEV, 1, true);
        row("the copy cannot be written", Call::Write, ".grx-trashdata", ENOSPC, 0, false);
        row("the copy cannot be flushed", Call::Fdatasync, ".grx-trashdata", EIO, 0, false);
        row("files/ cannot be flushed after the copy", Call::Fsync, "/Trash/files", EIO, 0, false);
        row("a read-only home trash", Call::Mkdir, "/Trash", EROFS, 0, false);
    }
    void faultKeepsTheFile() {
        QFETCH(int, call);
        QFETCH(QString, pathPart);
        QFETCH(int, error);
        QFETCH(int, nth);
        QFETCH(bool, trashed);
        Scene scene;
        const QByteArray record = "Earl Tanner\r\nH\r\n";
        scene.write("a.ref", record);
        DeleteResult result;
        {
            FaultInjector faults;
            // Reached only by a copy, after a rename across devices.
            if (pathPart == ".grx-trashdata" || pathPart == "/Trash/files")
                faults.fail(Call::Rename, "/files/", EXDEV, 1);
            faults.fail(Call(call), qPrintable(pathPart), error, nth);
            result = deleteByName("a.ref");
            QVERIFY2(faults.count(Call(call), qPrintable(pathPart)) > 0,
                     qPrintable("the fault was never reached: " + result.error));
        }
        if (trashed) {
            QVERIFY2(result, qPrintable(result.error));
            QVERIFY(!QFile::exists(scene.efed() + "/a.ref"));
            QCOMPARE(bytesOf(scene.homeTrash() + "/files/a.ref"), record);
            verifyTrashConsistent(scene.homeTrash());
            verifyTrashCliRestores(scene.efed() + "/a.ref", record,
                                   dateIn(bytesOf(scene.homeTrash() + "/info/a.ref.trashinfo")));
            return;
        }
        QVERIFY(!result);
        QCOMPARE(result.value.kept, 1);
        verifyKeptMessage(result.error, "a.ref",
                          errorText(error) == errorText(EXDEV) ? "another file system" : errorText(error));
        QCOMPARE(bytesOf(scene.efed() + "/a.ref"), record);
        QCOMPARE(entriesBelow(scene.efed()), QStringList{"a.ref"});
        if (QFile::exists(scene.homeTrash()))
            verifyTrashConsistent(scene.homeTrash());
        // trash-list lists the trash of every mounted drive: only the test's own file counts.
        QVERIFY(!trashCli("trash-list").contains(scene.efed() + "/a.ref\n"));
    }

    // The rename fails and so does the removal of the info reserved for it:
    // that info is left, and the next delete, knowing it for its own,
    // clears it.
    void leftoverInfoIsClearedByTheNextDelete() {
        Scene scene;
        scene.write("a.ref", "A\r\n");
        scene.write("b.ref", "B\r\n");
        {
            FaultInjector faults;
            faults.fail(Call::Rename, "/files/", EIO).fail(Call::Unlink, "/info/", EIO);
            const DeleteResult result = deleteByName("a.ref");
            QVERIFY(!result);
            verifyKeptMessage(result.error, "a.ref", errorText(EIO));
        }
        QVERIFY(QFile::exists(scene.homeTrash() + "/info/a.ref.trashinfo"));
        const DeleteResult next = deleteByName("b.ref");
        QVERIFY2(next, qPrintable(next.error));
        QCOMPARE(entriesBelow(scene.homeTrash()),
                 (QStringList{"files/", "files/b.ref", "info/", "info/b.ref.trashinfo"}));
        verifyTrashConsistent(scene.homeTrash());
        QCOMPARE(bytesOf(scene.efed() + "/a.ref"), "A\r\n");
    }

    // Each system call of a delete fails in turn (EIO, ENOSPC and EXDEV):
    // the file is either in the trash, whole and listed, or kept where it
    // was and named; never both, never neither. After the next delete the
    // trash holds nothing a trash client would misread.
    void faultAtEachCall_data() {
        QTest::addColumn<int>("error");
        QTest::newRow("EIO") << EIO;
        QTest::newRow("ENOSPC") << ENOSPC;
        QTest::newRow("EXDEV") << EXDEV;
    }
    void faultAtEachCall() {
        QFETCH(int, error);
        const QByteArray record = "Earl Tanner\r\nH\r\n";
        int calls = 0;
        {
            Scene scene;
            scene.write("a.ref", record);
            FaultInjector faults;
            QVERIFY(deleteByName("a.ref"));
            calls = faults.count(Call::Any, qPrintable(scene.root()));
        }
        QVERIFY(calls >= 8);
        int kept = 0;
        for (int n = 1; n <= calls; ++n) {
            const QString at = QString("the fault at call %1 of %2").arg(n).arg(calls);
            Scene scene;
            scene.write("a.ref", record);
            scene.write("b.ref", "B\r\n");
            DeleteResult result;
            {
                FaultInjector faults;
                faults.fail(Call::Any, qPrintable(scene.root()), error, n);
                result = deleteByName("a.ref");
            }
            const bool inFolder = QFile::exists(scene.efed() + "/a.ref");
            QVERIFY2(bool(result) != inFolder, qPrintable(at + ": " + result.error));
            if (inFolder) {
                ++kept;
                QCOMPARE(bytesOf(scene.efed() + "/a.ref"), record);
                verifyKeptMessage(result.error, "a.ref", "");
            } else {
                QCOMPARE(bytesOf(scene.homeTrash() + "/files/a.ref"), record);
            }
            QVERIFY2(deleteByName("b.ref"), qPrintable(at));
            verifyTrashConsistent(scene.homeTrash());
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(at));
            const QString listed = trashCli("trash-list");
            QCOMPARE(listed.count(scene.efed() + "/a.ref\n"), inFolder ? 0 : 1);
        }
        QVERIFY(kept > 0);
    }

    // A name too long for the trash goes there under a shorter one that
    // keeps its extension; Path= keeps the real name, so trash-cli lists and
    // restores it as it was. Two that differ only past the cut get names of
    // their own.
    void longNameGoesUnderAShorterOne_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("246 bytes") << QStringList{QString(242, 'n') + ".ref"};
        QTest::newRow("255 bytes") << QStringList{QString(251, 'n') + ".ref"};
        QTest::newRow("255 bytes of two-byte letters") << QStringList{QString(125, QChar(0xE9)) + "n.ref"};
        QTest::newRow("two alike up to the cut")
            << QStringList{QString(250, 'n') + "a.ref", QString(250, 'n') + "b.ref"};
    }
    void longNameGoesUnderAShorterOne() {
        QFETCH(QStringList, names);
        Scene scene;
        QHash<QString, QByteArray> dates;
        for (const QString& name : names) {
            scene.write(name, name.toUtf8().right(9) + "\r\n");
            const DeleteResult result = deleteByName(name);
            QVERIFY2(result, qPrintable(result.error));
            QCOMPARE(result.value.deleted, 1);
        }
        QCOMPARE(entriesBelow(scene.efed()), QStringList());
        const QStringList inTrash = QDir(scene.homeTrash() + "/files").entryList(QDir::Files);
        QCOMPARE(inTrash.size(), names.size());
        for (const QString& file : inTrash) {
            QVERIFY2(file.toUtf8().size() + 10 <= 255, qPrintable(file));
            QVERIFY2(file.endsWith(".ref"), qPrintable(file));
            QVERIFY2(QString::fromUtf8(file.toUtf8()) == file, "cut inside a letter");
        }
        verifyTrashConsistent(scene.homeTrash());
        for (const QString& name : names) {
            const QString path = scene.efed() + '/' + name;
            QByteArray date;
            for (const QString& file : inTrash) {
                const QByteArray info = bytesOf(scene.homeTrash() + "/info/" + file + ".trashinfo");
                if (info.contains("\nPath=" + files::trashInfoPath(QFile::encodeName(path)) + '\n'))
                    date = dateIn(info);
            }
            QVERIFY2(!date.isEmpty(), qPrintable("no info names " + name));
            verifyTrashCliRestores(path, name.toUtf8().right(9) + "\r\n", date);
        }
    }

    // A window whose delete kept its file names it and why, and never shows
    // its own "deleted" text; the Announcers and Commentators windows then
    // show their error message too. Of a pattern, the file the trash took is
    // in the trash and only the kept one is named.
    void editorsNameTheKeptFile_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("deleteBox");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("deleted"); // the window's own text, never shown here
        const QString grxErr = "Please make sure you did everything right!! GRX ERR!!!";
        QTest::newRow("Referees") << "Form8" << QStringList{"1"} << "Text3" << QStringList{}
                                  << "Your Referee has been deleted!";
        QTest::newRow("Announcers") << "Form9" << QStringList{"1"} << "Text3" << QStringList{grxErr}
                                    << "Your Announcer has been deleted!";
        QTest::newRow("Commentators") << "Form10" << QStringList{"1"} << "Text3" << QStringList{grxErr}
                                      << "Your Commentator has been deleted!";
        QTest::newRow("Arenas") << "Form3" << QStringList{"1"} << "Text3" << QStringList{} << "";
        QTest::newRow("Titles") << "Form13" << QStringList{"1"} << "Text2" << QStringList{}
                                << "Your File is deleted";
        QTest::newRow("Efed Attributes")
            << "Form6" << QStringList{"1"} << "Text11" << QStringList{} << "E-fed Deleted!";
        QTest::newRow("Rosters") << "Form4" << QStringList{"1"} << "Text6" << QStringList{}
                                 << "Your wrestler has been deleted";
        QTest::newRow("Gimmicks") << "Form5" << QStringList{"1"} << "Text3" << QStringList{}
                                  << "Your Gimmick has been deleted";
        QTest::newRow("Move Lists") << "Form18" << QStringList{} << "Text1" << QStringList{} << "";
        QTest::newRow("Game Players")
            << "Form2" << QStringList{"1"} << "Text7" << QStringList{} << "Your Player has been deleted";
    }
    void editorsNameTheKeptFile() {
        QFETCH(QString, form);
        QFETCH(QStringList, answers);
        QFETCH(QString, deleteBox);
        QFETCH(QStringList, after);
        QFETCH(QString, deleted);
        for (const bool pattern : {false, true}) {
            Scene scene;
            scene.write("gone.rec", "G\r\n");
            scene.write("kept.rec", "K\r\n");
            ui::Window* w = openEditor(form);
            QVERIFY(w);
            CONTROL(QLineEdit, box, w, deleteBox);
            box->setText(pattern ? "*.rec" : "kept.rec");
            ScriptedDialogs dialogs;
            for (const QString& answer : answers)
                dialogs.answer(answer);
            {
                FaultInjector faults;
                faults.fail(Call::Rename, "kept.rec", EIO);
                clickButton(w, "Command2");
            }
            VERIFY_DIALOGS_DONE(dialogs);
            const QStringList messages = dialogs.messages();
            QCOMPARE(messages.size(), 1 + after.size());
            verifyKeptMessage(messages[0], "kept.rec", errorText(EIO));
            QCOMPARE(messages.mid(1), after);
            QVERIFY(deleted.isEmpty() || !messages.contains(deleted));
            QCOMPARE(bytesOf(scene.efed() + "/kept.rec"), "K\r\n");
            QCOMPARE(QFile::exists(scene.efed() + "/gone.rec"), !pattern);
            QCOMPARE(QFile::exists(scene.homeTrash() + "/files/gone.rec"), pattern);
            resetProgram();
        }
    }

    // A record on another file system than the home trash goes to the trash
    // at the top of its mount, by the rules for shared volumes, also where
    // the top is the e-fed folder itself (a hidden folder no list shows).
    // Where that trash cannot be used, the home trash takes a copy and the
    // record goes only then; where neither can, it stays. Needs a tmpfs
    // mount of its own: done in a private mount namespace, so nothing outside
    // this test sees it, and skipped where mounting is not permitted.
    void otherFileSystemUsesItsTopTrash_data() {
        QTest::addColumn<QStringList>("setup");  // run at the top of the mount before the delete
        QTest::addColumn<QString>("efedDir");    // the e-fed folder, relative to the top
        QTest::addColumn<QString>("trash");      // relative to the top; "home": the home trash; empty: none
        QTest::addColumn<QByteArray>("path");    // Path= expected; "@" is the top
        QTest::addColumn<QString>("reasonPart"); // no trash: what the reason holds; "@" is the top
        const QByteArray path = kEfedEncoded + "/a%20b.ref";
        const QByteArray absolute = "@/" + path;
        QTest::newRow("no .Trash: .Trash-$uid is made")
            << QStringList{} << kEfed << ".Trash-$uid" << path << "";
        QTest::newRow("sticky .Trash: its $uid folder")
            << QStringList{"mkdir 1777 .Trash"} << kEfed << ".Trash/$uid" << path << "";
        QTest::newRow("sticky .Trash with $uid folder of another user")
            << QStringList{"mkdir 1777 .Trash", "mkdir 0700 .Trash/$uid", "chown 4242 .Trash/$uid"} << kEfed
            << ".Trash-$uid" << path << "";
        QTest::newRow(".Trash without the sticky bit")
            << QStringList{"mkdir 0777 .Trash"} << kEfed << ".Trash-$uid" << path << "";
        QTest::newRow(".Trash a link to a sticky folder")
            << QStringList{"mkdir 1777 sticky", "ln sticky .Trash"} << kEfed << ".Trash-$uid" << path << "";
        QTest::newRow(".Trash-$uid a link: a copy in the home trash")
            << QStringList{"mkdir 0700 elsewhere", "ln elsewhere .Trash-$uid"} << kEfed << "home" << absolute
            << "";
        QTest::newRow(".Trash-$uid of another user: a copy in the home trash")
            << QStringList{"mkdir 0700 .Trash-$uid", "chown 4242 .Trash-$uid"} << kEfed << "home" << absolute
            << "";
        QTest::newRow("e-fed folder at the top: its trash made there")
            << QStringList{} << ""
            << ".Trash-$uid" << QByteArray("a%20b.ref") << "";
        QTest::newRow("e-fed folder at the top, its trash there already")
            << QStringList{"mkdir 0700 .Trash-$uid"} << ""
            << ".Trash-$uid" << QByteArray("a%20b.ref") << "";
        QTest::newRow("no trash on the drive nor at home: kept")
            << QStringList{"mkdir 0700 elsewhere", "ln elsewhere .Trash-$uid", "home-unusable"} << kEfed << ""
            << QByteArray() << "\"@/.Trash-$uid\"";
    }
    void otherFileSystemUsesItsTopTrash() {
        QFETCH(QStringList, setup);
        QFETCH(QString, efedDir);
        QFETCH(QString, trash);
        QFETCH(QByteArray, path);
        QFETCH(QString, reasonPart);
        if (geteuid() != 0)
            QSKIP("mounting a second file system needs the superuser");
        static const bool privateMounts =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!privateMounts)
            QSKIP("no private mount namespace here");

        Scene scene;
        const QString top = scene.root() + "/volume";
        QVERIFY(QDir().mkpath(top));
        if (::mount("tmpfs", QFile::encodeName(top).constData(), "tmpfs", 0, "size=4m,mode=0755") != 0)
            QSKIP("mounting a tmpfs is not permitted here");
        const auto unmount =
            qScopeGuard([&top] { ::umount2(QFile::encodeName(top).constData(), MNT_DETACH); });
        const QString uid = QString::number(getuid());
        for (QString step : setup) {
            if (step == "home-unusable") {
                QFile file(scene.root() + "/afile");
                QVERIFY(file.open(QIODevice::WriteOnly));
                scene.setEnv("XDG_DATA_HOME", QFile::encodeName(scene.root() + "/afile"));
                continue;
            }
            const QStringList words = step.replace("$uid", uid).split(' ');
            const QByteArray target = QFile::encodeName(top + '/' + words[2]);
            if (words[0] == "mkdir") {
                QVERIFY(::mkdir(target.constData(), 0700) == 0);
                QVERIFY(::chmod(target.constData(), words[1].toUInt(nullptr, 8)) == 0);
            } else if (words[0] == "ln") {
                QVERIFY(QFile::link(top + '/' + words[1], top + '/' + words[2]));
            } else {
                QVERIFY(::lchown(target.constData(), words[1].toUInt(), words[1].toUInt()) == 0);
            }
        }
        const QStringList setUp = entriesBelow(top);
        scene.useEfedFolder(top + (efedDir.isEmpty() ? QString() : '/' + efedDir));
        const QByteArray record = "A\r\nB\r\n";
        scene.write("a b.ref", record);

        const QByteArray before = zoneNow();
        const DeleteResult result = deleteByName("a b.ref");
        if (trash.isEmpty()) {
            QVERIFY(!result);
            QCOMPARE(result.value.kept, 1);
            verifyKeptMessage(result.error, "a b.ref", reasonPart.replace('@', top).replace("$uid", uid));
            QCOMPARE(bytesOf(scene.efed() + "/a b.ref"), record);
            QStringList expected = setUp; // nothing made
            expected.append(efedDir.isEmpty() ? QString("a b.ref") : efedDir + "/a b.ref");
            if (!efedDir.isEmpty())
                expected.append(efedDir + '/');
            expected.sort();
            QCOMPARE(entriesBelow(top), expected);
            return;
        }
        QVERIFY2(result, qPrintable(result.error));
        QVERIFY(!QFile::exists(scene.efed() + "/a b.ref"));
        const QString trashDir = trash == "home" ? scene.homeTrash() : top + '/' + trash.replace("$uid", uid);
        if (trash != "home")
            QVERIFY(!QFile::exists(scene.homeTrash())); // the home trash is on another file system
        QCOMPARE(modeOf(trashDir), 0700);
        QCOMPARE(bytesOf(trashDir + "/files/a b.ref"), record);
        const QByteArray info = expectedInfo(trashDir + "/info/a b.ref.trashinfo",
                                             path.replace('@', QFile::encodeName(top)), before);
        QCOMPARE(bytesOf(trashDir + "/info/a b.ref.trashinfo"), info);
        verifyTrashConsistent(trashDir);
        if (efedDir.isEmpty()) {
            // The trash in the e-fed folder is no record: no list shows it and
            // no delete takes it.
            scene.write("z.ref", "Z\r\n");
            ui::FileListBox list(nullptr, "File1");
            list.setPattern("*");
            QCOMPARE(list.names(), QStringList{"z.ref"});
            QVERIFY(!deleteByName(".Trash-" + uid));
            const DeleteResult all = deleteByName("*");
            QVERIFY2(all, qPrintable(all.error));
            QCOMPARE(all.value.deleted, 1);
            QVERIFY(QFileInfo(scene.efed() + "/.Trash-" + uid).isDir());
        }
        verifyTrashCliRestores(scene.efed() + "/a b.ref", record, dateIn(info));
    }
    // A record on a FAT drive (a USB stick), which makes no hard links,
    // deleted in the Referees window: it goes to the trash at the drive's
    // top, whole, with an info trash-cli lists and restores from, in a
    // folder on the stick and at the stick's top alike.
    void aDeleteOnAFatDriveReachesItsTrash_data() {
        QTest::addColumn<QString>("efedDir"); // relative to the stick's top
        QTest::newRow("a folder on the stick") << kEfed;
        QTest::newRow("the stick's top") << "";
    }
    void aDeleteOnAFatDriveReachesItsTrash() {
        QFETCH(QString, efedDir);
        Scene scene;
        MOUNT_FAT_DRIVE(stick, scene.root() + "/stick");
        const auto closeWindows = qScopeGuard([] { resetProgram(); }); // before the stick goes
        scene.useEfedFolder(stick.top() + (efedDir.isEmpty() ? QString() : '/' + efedDir));
        const QByteArray record = "Earl Tanner\r\nF\r\n";
        scene.write("earl.ref", record);
        scene.write("other.ref", "O\r\n");

        ui::Window* w = openEditor("Form8");
        QVERIFY(w);
        CONTROL(QLineEdit, box, w, "Text3");
        box->setText("earl.ref");
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        const QByteArray before = zoneNow();
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dialogs.messages(), QStringList{"Your Referee has been deleted!"});

        QVERIFY(!QFile::exists(scene.efed() + "/earl.ref"));
        QCOMPARE(bytesOf(scene.efed() + "/other.ref"), "O\r\n");
        const QString trashDir = stick.top() + "/.Trash-" + QString::number(getuid());
        QCOMPARE(bytesOf(trashDir + "/files/earl.ref"), record);
        const QByteArray path = (efedDir.isEmpty() ? QByteArray() : kEfedEncoded + '/') + "earl.ref";
        const QByteArray info = expectedInfo(trashDir + "/info/earl.ref.trashinfo", path, before);
        QCOMPARE(bytesOf(trashDir + "/info/earl.ref.trashinfo"), info);
        verifyTrashConsistent(trashDir);
        QVERIFY(!QFile::exists(scene.homeTrash())); // the home is on another file system
        verifyTrashCliRestores(scene.efed() + "/earl.ref", record, dateIn(info));
    }

    // On a FAT drive too, a delete whose move failed and whose info could
    // not be taken back leaves that info, and the next delete, knowing it
    // for its own by the note beside it, clears it; an info of that name
    // that another program has written meanwhile is not its own and stays.
    void fatLeftoverInfoIsClearedByTheNextDelete_data() {
        QTest::addColumn<QByteArray>("rewritten"); // null: the info is left as the delete wrote it
        QTest::newRow("its own info") << QByteArray();
        QTest::newRow("another program's info")
            << QByteArray("[Trash Info]\nPath=other/a.ref\nDeletionDate=2026-01-01T00:00:00\n");
    }
    void fatLeftoverInfoIsClearedByTheNextDelete() {
        QFETCH(QByteArray, rewritten);
        Scene scene;
        MOUNT_FAT_DRIVE(stick, scene.root() + "/stick");
        scene.useEfedFolder(stick.top() + '/' + kEfed);
        scene.write("a.ref", "A\r\n");
        scene.write("b.ref", "B\r\n");
        const QString trashDir = stick.top() + "/.Trash-" + QString::number(getuid());
        {
            FaultInjector faults;
            faults.fail(Call::Rename, "/files/", EIO).fail(Call::Unlink, "/info/", EIO);
            const DeleteResult result = deleteByName("a.ref");
            QVERIFY(!result);
            verifyKeptMessage(result.error, "a.ref", errorText(EIO));
        }
        QVERIFY(QFile::exists(trashDir + "/info/a.ref.trashinfo"));
        if (!rewritten.isNull()) {
            // Made anew: fusefat does not cut a file short as it is opened.
            QVERIFY(QFile::remove(trashDir + "/info/a.ref.trashinfo"));
            QFile info(trashDir + "/info/a.ref.trashinfo");
            QVERIFY(info.open(QIODevice::WriteOnly));
            QCOMPARE(info.write(rewritten), rewritten.size());
        }
        const DeleteResult next = deleteByName("b.ref");
        QVERIFY2(next, qPrintable(next.error));
        QStringList expected{"files/", "files/b.ref", "info/", "info/b.ref.trashinfo"};
        if (!rewritten.isNull())
            expected << "info/a.ref.trashinfo";
        expected.sort();
        QCOMPARE(entriesBelow(trashDir), expected);
        if (rewritten.isNull())
            verifyTrashConsistent(trashDir);
        else
            QCOMPARE(bytesOf(trashDir + "/info/a.ref.trashinfo"), rewritten);
        QCOMPARE(bytesOf(scene.efed() + "/a.ref"), "A\r\n");
    }

    // On a FAT drive, a name that another program takes in files/ just as
    // the record is moved there (its info already placed) is given up: its
    // info goes, and the record goes under the next name, with an info of
    // its own; nothing of the program's is left in the trash.
    void aFatDeleteGoesOnPastANameTakenMeanwhile() {
        Scene scene;
        MOUNT_FAT_DRIVE(stick, scene.root() + "/stick");
        scene.useEfedFolder(stick.top() + '/' + kEfed);
        scene.write("earl.ref", "E\r\n");
        const QString trashDir = stick.top() + "/.Trash-" + QString::number(getuid());
        DeleteResult result;
        {
            FaultInjector faults;
            faults.fail(Call::Rename, "/files/earl.ref", EEXIST, 1);
            result = deleteByName("earl.ref");
        }
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(entriesBelow(trashDir),
                 (QStringList{"files/", "files/earl.2.ref", "info/", "info/earl.2.ref.trashinfo"}));
        QCOMPARE(bytesOf(trashDir + "/files/earl.2.ref"), "E\r\n");
        verifyTrashConsistent(trashDir);
    }

    // On a FAT drive, which keeps no permissions (fchmod is refused), saves
    // replace and make files whole and say nothing: the launch counter
    // counts on, a record is added, and nothing is logged.
    void savesOnAFatDriveSayNothing() {
        Scene scene;
        MOUNT_FAT_DRIVE(stick, scene.root() + "/stick");
        scene.useEfedFolder(stick.top() + '/' + kEfed);
        QTest::failOnWarning(QRegularExpression("."));
        scene.write("data.dat", "7\r\n");
        QCOMPARE(app::updateLaunchCounter("data.dat"), "7");
        for (int start = 0; start < 3; ++start)
            app::updateLaunchCounter("data.dat");
        QCOMPARE(app::updateLaunchCounter("data.dat"), "11");
        QVERIFY(records::appendLines("earl.ref", {{"Earl"}}));
        QVERIFY(records::appendLines("earl.ref", {{"F"}}));
        QCOMPARE(bytesOf(scene.efed() + "/earl.ref"), "Earl\r\nF\r\n");
        QCOMPARE(entriesBelow(scene.efed()), (QStringList{"data.dat", "earl.ref"}));
    }
};

QTEST_MAIN(TestTrash)
#include "test_trash.moc"
