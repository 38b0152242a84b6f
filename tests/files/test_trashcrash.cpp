// SPDX-License-Identifier: GPL-3.0-or-later
// A delete killed at any instant leaves the trash as trash clients read it:
// every .trashinfo whole, and, once the next delete has cleared what the
// crash left, none for a file that is not in the trash, no file in files/
// without its info and nothing of the program's own beside them. Every
// record is in exactly one place: its folder or the trash. The deletes run
// in a driver process of their own (trashdriver), killed by the fault
// injector at each successive system call, and killed at random instants.

#include "support/fatdrive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A home and an e-fed folder in a fresh temporary folder.
class Scene {
public:
    Scene() : efed_(root() + "/efed"), trash_(home() + "/.local/share/Trash") {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir().mkpath(home()));
        QVERIFY(QDir().mkpath(efed()));
    }
    ~Scene() {
        if (mounted_)
            ::umount2(QFile::encodeName(efed()).constData(), MNT_DETACH);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // The e-fed folder made the top of a tmpfs of its own, whose trash is a
    // link and so not safe to use: deletes go to the home trash by copy.
    bool onDriveWithoutTrash() {
        if (::mount("tmpfs", QFile::encodeName(efed()).constData(), "tmpfs", 0, "size=4m,mode=0755") != 0)
            return false;
        mounted_ = true;
        QDir().mkpath(efed() + "/elsewhere");
        return QFile::link(efed() + "/elsewhere", efed() + "/.Trash-" + QString::number(getuid()));
    }
    // The e-fed folder moved onto a FAT drive (a USB stick) of its own,
    // whose deletes go to the trash at the drive's top.
    bool onFatDrive() {
        fat_ = std::make_unique<FatDrive>(root() + "/fat");
        if (!fat_->mounted())
            return false;
        efed_ = fat_->top() + "/efed";
        trash_ = fat_->top() + "/.Trash-" + QString::number(getuid());
        return QDir().mkpath(efed_);
    }
    QString fatError() const { return fat_ ? fat_->error() : QString(); }
    QString root() const { return dir_.path(); }
    QString home() const { return root() + "/home"; }
    QString efed() const { return efed_; }
    // The trash the e-fed folder's deletes go to.
    QString trash() const { return trash_; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(efed() + '/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.remove("XDG_DATA_HOME");
        return env;
    }

private:
    QTemporaryDir dir_{QDir::tempPath() + "/grx-trashcrash-XXXXXX"};
    bool mounted_ = false;
    QString efed_;
    QString trash_;
    std::unique_ptr<FatDrive> fat_; // unmounted before the folder goes
};

// The driver started in the e-fed folder with `arguments`.
void startDriver(QProcess& driver, const Scene& scene, const QStringList& arguments) {
    driver.setProcessEnvironment(scene.environment());
    driver.setWorkingDirectory(scene.efed());
    driver.start(GRX_TRASH_DRIVER, arguments);
    QVERIFY2(driver.waitForStarted(10000), qPrintable(driver.errorString()));
}

// Runs the driver to its end; true when it was killed.
bool runDriver(const Scene& scene, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess driver;
    startDriver(driver, scene, arguments);
    if (!driver.waitForFinished(60000))
        qWarning("the driver did not finish");
    if (output)
        *output = driver.readAllStandardOutput();
    return driver.exitStatus() == QProcess::CrashExit;
}

QStringList namesIn(const QString& dir, QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System) {
    return QDir(dir).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
}

// What trash-cli's trash-list prints, run in `scene`'s home.
QString trashList(const Scene& scene) {
    QProcess list;
    list.setProcessEnvironment(scene.environment());
    list.start("trash-list", {});
    if (!list.waitForStarted(10000) || !list.waitForFinished(60000))
        return "<trash-list did not run: install trash-cli>";
    return QString::fromUtf8(list.readAllStandardOutput());
}

// Every .trashinfo in `trash` is whole (or, where `emptyAllowed`, on a drive
// without hard links, empty: trash clients list no file for it); once
// `settled` (the next delete has run), none is without its file, none names
// a file that still exists, no file in files/ is without its info, and
// nothing else is in the trash.
void verifyTrash(const QString& trash, bool settled, bool emptyAllowed = false) {
    static const QRegularExpression whole(
        "^\\[Trash Info\\]\\nPath=[^\\n]+\\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\n$");
    const QStringList infos = namesIn(trash + "/info");
    for (const QString& info : infos) {
        const QByteArray bytes = bytesOf(trash + "/info/" + info);
        QVERIFY2(info.endsWith(".trashinfo"), qPrintable(info));
        if (bytes.isEmpty() && emptyAllowed && !settled)
            continue;
        QVERIFY2(whole.match(QString::fromLatin1(bytes)).hasMatch(), qPrintable(info + ": " + bytes));
        if (!settled)
            continue;
        QVERIFY2(QFile::exists(trash + "/files/" + info.chopped(10)), qPrintable("no file for " + info));
        const QByteArray path = QByteArray::fromPercentEncoding(bytes.split('\n')[1].mid(5));
        struct stat st {};
        QVERIFY2(::lstat(path.constData(), &st) != 0,
                 qPrintable(info + " names a file still there: " + path));
    }
    if (!settled)
        return;
    for (const QString& file : namesIn(trash + "/files"))
        QVERIFY2(infos.contains(file + ".trashinfo"), qPrintable("no info for " + file));
    QStringList rest = namesIn(trash, QDir::AllEntries | QDir::Hidden | QDir::System);
    rest.removeAll("files");
    rest.removeAll("info");
    QCOMPARE(rest, QStringList());
}

// Each of `records` (name and bytes) is in exactly one place, whole: the
// e-fed folder under its name, or files/ of the trash; where `copied` (a
// move by copy killed before the original went), in one place or both.
void verifyEachInOnePlace(const Scene& scene, const QList<std::pair<QString, QByteArray>>& records,
                          bool copied = false) {
    QList<QByteArray> trashed;
    for (const QString& file : namesIn(scene.trash() + "/files"))
        trashed.append(bytesOf(scene.trash() + "/files/" + file));
    for (const auto& [name, bytes] : records) {
        const bool inFolder = QFile::exists(scene.efed() + '/' + name);
        if (inFolder)
            QCOMPARE(bytesOf(scene.efed() + '/' + name), bytes);
        const int places = int(inFolder) + int(trashed.count(bytes));
        QVERIFY2(places == 1 || (copied && places == 2),
                 qPrintable(name + " is in places: " + QString::number(places)));
    }
}

} // namespace

class TestTrashCrash : public QObject {
    Q_OBJECT

private slots:
    // A delete killed just before each of its system calls in turn, the
    // first delete into a home with no trash yet and one into a trash that
    // already holds a record of that name.
    void killedAtEveryCall_data() {
        QTest::addColumn<bool>("trashExists");
        QTest::addColumn<bool>("byCopy");
        QTest::addColumn<bool>("fat"); // the e-fed folder on a FAT drive, which has no hard links
        QTest::newRow("first delete, trash made") << false << false << false;
        QTest::newRow("trash holds that name already") << true << false << false;
        QTest::newRow("by copy from a drive whose trash is unsafe") << false << true << false;
        QTest::newRow("by copy, trash holds that name already") << true << true << false;
        QTest::newRow("FAT drive, trash made") << false << false << true;
        QTest::newRow("FAT drive, trash holds that name already") << true << false << true;
    }
    void killedAtEveryCall() {
        QFETCH(bool, trashExists);
        QFETCH(bool, byCopy);
        QFETCH(bool, fat);
        if (fat && !FatDrive::unavailable().isEmpty())
            QSKIP(qPrintable(FatDrive::unavailable()));
        if (byCopy) {
            if (geteuid() != 0)
                QSKIP("mounting a second file system needs the superuser");
            static const bool privateMounts =
                ::unshare(CLONE_NEWNS) == 0 &&
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
            if (!privateMounts)
                QSKIP("no private mount namespace here");
        }
        const QByteArray record = "Earl Tanner\r\nH\r\n";
        const auto prepare = [&](Scene& scene) {
            if (byCopy && !scene.onDriveWithoutTrash())
                QSKIP("mounting a tmpfs is not permitted here");
            if (fat)
                QVERIFY2(scene.onFatDrive(), qPrintable(scene.fatError()));
            QVERIFY(QDir().mkpath(scene.efed() + "/old"));
            scene.write("a.ref", record);
            scene.write("b.ref", "B\r\n");
            if (trashExists) {
                scene.write("old/a.ref", "old\r\n");
                QVERIFY(!runDriver(scene, {"old/a.ref"}));
            }
        };
        int calls = 0;
        {
            Scene scene;
            prepare(scene);
            QByteArray output;
            QVERIFY(!runDriver(scene, {"--count", "a.ref"}, &output));
            calls = output.trimmed().split('\n').last().toInt();
            QVERIFY2(calls >= 8, output.constData());
        }
        int killed = 0;
        for (int n = 1; n <= calls + 1; ++n) {
            Scene scene;
            prepare(scene);
            const bool wasKilled = runDriver(scene, {"--kill-at", QString::number(n), "a.ref"});
            QCOMPARE(wasKilled, n <= calls);
            killed += wasKilled;
            const QString at = "killed at call " + QString::number(n);
            verifyTrash(scene.trash(), false, fat);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(at));
            verifyEachInOnePlace(scene, {{"a.ref", record}}, byCopy);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(at));
            // The next delete clears what the crash left.
            QVERIFY(!runDriver(scene, {"b.ref"}));
            verifyTrash(scene.trash(), true);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(at));
            verifyEachInOnePlace(scene, {{"a.ref", record}, {"b.ref", "B\r\n"}});
            const QString listed = trashList(scene);
            QCOMPARE(listed.count(scene.efed() + "/a.ref\n"), QFile::exists(scene.efed() + "/a.ref") ? 0 : 1);
            QCOMPARE(listed.count(scene.efed() + "/b.ref\n"), 1);
        }
        QCOMPARE(killed, calls);
    }

    // Deletes of many records killed at random instants, round after round
    // into one trash (bounded in rounds and time). The kill falls within the
    // time a whole round takes, first measured on a round run whole and then
    // followed as the load on the machine changes it: a round that ran whole
    // before its kill makes the span shorter, one killed before its first
    // delete makes it longer. Rounds go on until enough were cut mid-way.
    void killedAtRandomInstants() {
        Scene scene;
        constexpr int kPerRound = 40;
        QList<std::pair<QString, QByteArray>> records;
        QElapsedTimer clock;
        clock.start();
        int rounds = 0;
        int interrupted = 0; // rounds killed with some of their records deleted and some not
        qint64 span = 0;     // how long a whole delete of one round takes now, in microseconds
        for (; rounds < 300 && interrupted < 60 && clock.elapsed() < 60000; ++rounds) {
            for (int i = 0; i < kPerRound; ++i) {
                const QString name = QString("r%1-%2.ref").arg(rounds).arg(i);
                const QByteArray bytes = name.toLatin1() + "\r\nF\r\n";
                scene.write(name, bytes);
                records.append({name, bytes});
            }
            QProcess driver;
            startDriver(driver, scene, {"--ready", QString("r%1-*.ref").arg(rounds)});
            QVERIFY(driver.waitForReadyRead(60000));
            QElapsedTimer deleting;
            deleting.start();
            if (rounds == 0) { // the first round runs whole and sets the span
                QVERIFY(driver.waitForFinished(60000));
                span = qMax<qint64>(deleting.nsecsElapsed() / 1000, 200);
                continue;
            }
            QThread::usleep(QRandomGenerator::global()->bounded(span));
            driver.kill();
            QVERIFY(driver.waitForFinished(60000));
            int left = 0;
            for (int i = 0; i < kPerRound; ++i)
                left += QFile::exists(scene.efed() + QString("/r%1-%2.ref").arg(rounds).arg(i));
            interrupted += left > 0 && left < kPerRound;
            if (left == 0)
                span = qMax<qint64>(span * 3 / 4, 200);
            else if (left == kPerRound)
                span += span / 4;
            verifyTrash(scene.trash(), false);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable("round " + QString::number(rounds)));
        }
        QVERIFY2(interrupted >= 10,
                 qPrintable(QString("%1 of %2 rounds killed mid-way; a whole round takes %3 us")
                                .arg(interrupted)
                                .arg(rounds)
                                .arg(span)));
        scene.write("last.ref", "L\r\n");
        records.append({QString("last.ref"), QByteArray("L\r\n")});
        QVERIFY(!runDriver(scene, {"last.ref"}));
        verifyTrash(scene.trash(), true);
        verifyEachInOnePlace(scene, records);
        // trash-list lists the trash of every mounted drive: only this test's records count.
        const QString listed = trashList(scene);
        QCOMPARE(listed.count(scene.efed() + '/'), namesIn(scene.trash() + "/files").size());
    }
};

QTEST_GUILESS_MAIN(TestTrashCrash)
#include "test_trashcrash.moc"
