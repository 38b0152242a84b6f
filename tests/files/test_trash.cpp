// SPDX-License-Identifier: GPL-3.0-or-later
// Deletes land in the desktop trash as every freedesktop.org desktop keeps it:
// the bytes of each .trashinfo, the folders made for it, numbered names, the
// trash at the top of another file system, and the outright delete (with its
// message) where no trash can be had. trash-cli, a real trash client, must
// list every trashed record under its original path and restore it.

#include "files/deletebyname.h"
#include "files/trash.h"
#include "support/editor.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "ui/window.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using records::deleteByName;
using records::DeleteResult;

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
        QCOMPARE(result.deleted, 1);
        QCOMPARE(result.removedOutright, QString());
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
        QCOMPARE(result.removedOutright, QString());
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

    // Where no trash can be had the file is deleted all the same, and the
    // delete says so; a trash made for the attempt is taken away again.
    void noTrashDeletesOutrightAndSaysSo_data() {
        QTest::addColumn<QByteArray>("dataHome"); // "@" is the scene's root
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");                   // "@" is the scene's root
        const QString longName = QString(246, 'n') + ".ref"; // 250 bytes: its .trashinfo name is 260
        const QString underAFile =
            "the trash folder \"@/afile/data/Trash\" could not be made (Not a directory)";
        QTest::newRow("data home under a file")
            << QByteArray("@/afile/data") << QStringList{"a b.ref"} << "a b.ref"
            << "File \"a b.ref\" was deleted outright, not moved to the trash: " + underAFile + ".";
        QTest::newRow("two files, one reason")
            << QByteArray("@/afile/data") << QStringList{"a b.ref", "b.ref"} << "*.ref"
            << "2 files (\"a b.ref\", \"b.ref\") were deleted outright, not moved to the trash: " +
                   underAFile + ".";
        QTest::newRow("many files, the first named")
            << QByteArray("@/afile/data")
            << QStringList{"1.ref", "2.ref", "3.ref", "4.ref", "5.ref", "6.ref", "7.ref"} << "*.ref"
            << "7 files (\"1.ref\", \"2.ref\", \"3.ref\", \"4.ref\", \"5.ref\", 2 more) were deleted "
               "outright, not "
               "moved to the trash: " +
                   underAFile + ".";
        QTest::newRow("name too long for the trash")
            << QByteArray() << QStringList{longName} << longName
            << "File \"" + longName +
                   "\" was deleted outright, not moved to the trash: its name is too long for the trash.";
    }
    void noTrashDeletesOutrightAndSaysSo() {
        QFETCH(QByteArray, dataHome);
        QFETCH(QStringList, records);
        QFETCH(QString, name);
        QFETCH(QString, note);
        Scene scene;
        {
            QFile file(scene.root() + "/afile");
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (!dataHome.isNull())
            scene.setEnv("XDG_DATA_HOME", dataHome.replace('@', QFile::encodeName(scene.root())));
        for (const QString& record : records)
            scene.write(record, "x\r\n");

        const DeleteResult result = deleteByName(name);
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(result.deleted, records.size());
        QCOMPARE(result.removedOutright, note.replace('@', scene.root()));
        QCOMPARE(entriesBelow(scene.efed()), QStringList());
        QCOMPARE(entriesBelow(scene.root() + "/home"), QStringList());
    }

    // Each editor shows the note as a message of its own, before the
    // window's usual outcome (the Arenas window shows none on success).
    void editorsShowTheNote_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("deleteBox");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("Referees") << "Form8" << QStringList{"1"} << "Text3"
                                  << QStringList{"Your Referee has been deleted!"};
        QTest::newRow("Announcers") << "Form9" << QStringList{"1"} << "Text3"
                                    << QStringList{"Your Announcer has been deleted!"};
        QTest::newRow("Arenas") << "Form3" << QStringList{"1"} << "Text3" << QStringList{};
        QTest::newRow("Titles") << "Form13" << QStringList{"1"} << "Text2"
                                << QStringList{"Your File is deleted"};
        QTest::newRow("Move Lists") << "Form18" << QStringList{} << "Text1" << QStringList{};
    }
    void editorsShowTheNote() {
        QFETCH(QString, form);
        QFETCH(QStringList, answers);
        QFETCH(QString, deleteBox);
        QFETCH(QStringList, after);
        Scene scene;
        scene.setEnv("XDG_DATA_HOME", QFile::encodeName(scene.root() + "/afile/data"));
        {
            QFile file(scene.root() + "/afile");
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        scene.write("gone.rec", "x\r\n");
        ui::Window* w = openEditor(form);
        QVERIFY(w);
        CONTROL(QLineEdit, box, w, deleteBox);
        box->setText("gone.rec");
        ScriptedDialogs dialogs;
        for (const QString& answer : answers)
            dialogs.answer(answer);
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        const QString note =
            "File \"gone.rec\" was deleted outright, not moved to the trash: the trash folder \"" +
            scene.root() + "/afile/data/Trash\" could not be made (Not a directory).";
        QCOMPARE(dialogs.messages(), QStringList{note} + after);
        QVERIFY(!QFile::exists(scene.efed() + "/gone.rec"));
    }

    // A record on another file system than the home trash goes to the trash
    // at the top of its mount, by the rules for shared volumes. Needs a tmpfs
    // mount of its own: done in a private mount namespace, so nothing outside
    // this test sees it, and skipped where mounting is not permitted.
    void otherFileSystemUsesItsTopTrash_data() {
        QTest::addColumn<QStringList>("setup"); // run at the top of the mount before the delete
        QTest::addColumn<QString>("efedDir");   // the e-fed folder, relative to the top
        QTest::addColumn<QString>("trash");     // relative to the top; empty: no trash
        QTest::addColumn<QByteArray>("path");   // Path= expected
        QTest::addColumn<QString>("note");      // expected when there is no trash; "@" is the top
        const QString notSafe =
            "File \"a b.ref\" was deleted outright, not moved to the trash: the trash folder "
            "\"@/.Trash-$uid\" is a link or not the user's own folder, so it is not safe to use.";
        const QByteArray path = kEfedEncoded + "/a%20b.ref";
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
        QTest::newRow(".Trash-$uid a link") << QStringList{"mkdir 0700 elsewhere", "ln elsewhere .Trash-$uid"}
                                            << kEfed << "" << QByteArray() << notSafe;
        QTest::newRow(".Trash-$uid of another user")
            << QStringList{"mkdir 0700 .Trash-$uid", "chown 4242 .Trash-$uid"} << kEfed << "" << QByteArray()
            << notSafe;
        QTest::newRow("e-fed folder at the top: no trash made in it")
            << QStringList{} << ""
            << "" << QByteArray()
            << "File \"a b.ref\" was deleted outright, not moved to the trash: its file system has no trash, "
               "and "
               "none is made inside the working folder.";
        QTest::newRow("e-fed folder at the top, its trash there already")
            << QStringList{"mkdir 0700 .Trash-$uid"} << ""
            << ".Trash-$uid" << QByteArray("a%20b.ref") << "";
    }
    void otherFileSystemUsesItsTopTrash() {
        QFETCH(QStringList, setup);
        QFETCH(QString, efedDir);
        QFETCH(QString, trash);
        QFETCH(QByteArray, path);
        QFETCH(QString, note);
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
        QVERIFY2(result, qPrintable(result.error));
        QVERIFY(!QFile::exists(scene.efed() + "/a b.ref"));
        QVERIFY(!QFile::exists(scene.homeTrash())); // the home trash is on another file system
        if (trash.isEmpty()) {
            QCOMPARE(result.removedOutright, note.replace('@', top).replace("$uid", uid));
            QStringList expected = setUp; // nothing made
            if (!efedDir.isEmpty())
                expected.append(efedDir + '/');
            expected.sort();
            QCOMPARE(entriesBelow(top), expected);
            return;
        }
        QCOMPARE(result.removedOutright, QString());
        const QString trashDir = top + '/' + trash.replace("$uid", uid);
        QCOMPARE(modeOf(trashDir), 0700);
        QCOMPARE(bytesOf(trashDir + "/files/a b.ref"), record);
        const QByteArray info = expectedInfo(trashDir + "/info/a b.ref.trashinfo", path, before);
        QCOMPARE(bytesOf(trashDir + "/info/a b.ref.trashinfo"), info);
        verifyTrashCliRestores(scene.efed() + "/a b.ref", record, dateIn(info));
    }
};

QTEST_MAIN(TestTrash)
#include "test_trash.moc"
