// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a user types it: help, version, usage errors, the
// e-fed folder to work in, the documents e-fed folder seeded on first use, and
// the home that folder is found in when HOME does not name one.

#include "app/commandline.h"
#include "support/workdir.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

#ifdef Q_OS_WIN
#include "support/heldopen.h"
#else
#include "support/specialfiles.h"

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

struct Run {
    int status = -1;
    QString out, err;
};

// Runs the program; one that starts its windows is ended once `until` exists.
// `inChild` runs in the new process before the program starts.
Run runProgram(const QStringList& arguments, const QString& workingDir, const QString& until = {},
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
               const std::function<void()>& inChild = {}, const QString& program = GRX_BINARY) {
    QProcess p;
#ifdef Q_OS_WIN
    Q_UNUSED(inChild);
#else
    if (inChild)
        p.setChildProcessModifier(inChild);
#endif
    QProcessEnvironment e = env;
    e.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(workingDir);
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        return {};
    if (!until.isEmpty()) {
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(until) && waited.elapsed() < 20000 && p.state() == QProcess::Running)
            QTest::qWait(20);
        p.kill();
    }
    p.waitForFinished(20000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

#ifndef Q_OS_WIN
// The environment with HOME as `home`: unset for a null text.
QProcessEnvironment withHome(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("HOME");
    if (!home.isNull())
        env.insert("HOME", home);
    env.remove("XDG_DOCUMENTS_DIR");
    return env;
}

// True when every folder on the way to `path` lets any user through.
bool reachableByAnyone(const QString& path) {
    for (QString dir = QFileInfo(path).absoluteFilePath(); !dir.isEmpty() && dir != "/";
         dir = QFileInfo(dir).path()) {
        if (!(QFileInfo(dir).permissions() & QFile::ExeOther))
            return false;
    }
    return true;
}

// A copy of the program in a folder any user can enter, for a run under
// another user id: the checkout may lie in a folder only its owner can enter
// (root's home is 0700). Empty when no such folder can be made.
class ProgramCopy {
public:
    ProgramCopy()
        : dir_((reachableByAnyone(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp")) +
               "/grx-program-XXXXXX") {
        const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        const QString copy = dir_.path() + "/grx";
        if (dir_.isValid() && QFile::setPermissions(dir_.path(), everyone) &&
            QFile::copy(QStringLiteral(GRX_BINARY), copy) && QFile::setPermissions(copy, everyone) &&
            reachableByAnyone(copy))
            path_ = copy;
    }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Values of HOME that name no home, with what is wrong with each.
void addUnusableHomes() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("fault");
    QTest::newRow("unset") << QString() << "HOME is not set";
    QTest::newRow("empty") << ""
                           << "HOME is empty";
    QTest::newRow("relative") << "work"
                              << "HOME (\"work\") is not an absolute path";
}

#endif

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutStarting_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "grx 4.0\n"
                                 << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: grx [options] [FOLDER]\n"
                              << "";
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << 2 << ""
            << "grx: Unknown option 'bogus'.\nTry 'grx --help' for more information.\n";
        QTest::newRow("two folders")
            << QStringList{"a", "b"} << 2 << ""
            << "grx: only one folder can be given\nTry 'grx --help' for more information.\n";
        QTest::newRow("documents and a folder")
            << QStringList{"--documents", "a"} << 2 << ""
            << "grx: give either --documents or a folder, not both\nTry 'grx --help' for more information.\n";
        QTest::newRow("seed not a number") << QStringList{"--seed", "seven"} << 2 << ""
                                           << "grx: --seed needs a whole number from 0 to 4294967295, not "
                                              "\"seven\"\nTry 'grx --help' for more "
                                              "information.\n";
        QTest::newRow("seed too large") << QStringList{"--seed", "4294967296"} << 2 << ""
                                        << "grx: --seed needs a whole number from 0 to 4294967295, not "
                                           "\"4294967296\"\nTry 'grx --help' for "
                                           "more information.\n";
        QTest::newRow("negative seed")
            << QStringList{"--seed", "-1"} << 2 << ""
            << "grx: --seed needs a whole number from 0 to 4294967295, not \"-1\"\nTry 'grx --help' for more "
               "information.\n";
        QTest::newRow("seed and random draws") << QStringList{"--seed", "7", "--random-draws"} << 2 << ""
                                               << "grx: give either --random-draws or --seed, not both\nTry "
                                                  "'grx --help' for more information.\n";
        QTest::newRow("format without post")
            << QStringList{"--format", "html"} << 2 << ""
            << "grx: --format goes with --post\nTry 'grx --help' for more information.\n";
        QTest::newRow("unknown format")
            << QStringList{"--post", "data.dat", "--format", "rtf"} << 2 << ""
            << "grx: --format is text, bbcode or html, not \"rtf\"\nTry 'grx --help' for more information.\n";
        QTest::newRow("post and a folder") << QStringList{"--post", "data.dat", "a"} << 2 << ""
                                           << "grx: --post reads its file from the current folder: give no "
                                              "folder and no --documents with it\nTry 'grx --help' for "
                                              "more information.\n";
        QTest::newRow("a file for a folder") << QStringList{"data.dat"} << 1 << ""
                                             << "grx: \"data.dat\" is not a folder\n";
    }

    void answersWithoutStarting() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        WorkDir dir;
        dir.write("data.dat", "7\r\n");
        // No display is needed to answer.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        const Run run = runProgram(arguments, dir.path() + "/work", {}, env);
        QCOMPARE(run.status, status);
        if (out.isEmpty())
            QCOMPARE(run.out, QString());
        else
            QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
        QCOMPARE(run.err, err);
        QCOMPARE(dir.read("data.dat"), QByteArray("7\r\n")); // nothing was started
        QVERIFY(!dir.exists("a"));
    }

    // --post prints a write-up in UTF-8 in the format asked for, with no
    // display, and leaves the file as it was.
    void postPrintsTheWriteUp_data() {
        QTest::addColumn<QStringList>("format");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("default") << QStringList{}
                                 << QByteArray("\nSingles Match\nPe\xC3\xB1"
                                               "a vs <A&B>\n");
        QTest::newRow("text") << QStringList{"--format", "text"}
                              << QByteArray("\nSingles Match\nPe\xC3\xB1"
                                            "a vs <A&B>\n");
        QTest::newRow("bbcode") << QStringList{"--format", "bbcode"}
                                << QByteArray("\n[b]Singles Match[/b]\nPe\xC3\xB1"
                                              "a vs <A&B>\n");
        QTest::newRow("html") << QStringList{"--format=html"}
                              << QByteArray("<p></p>\n<p><strong>Singles Match</strong></p>\n"
                                            "<p>Pe\xC3\xB1"
                                            "a vs &lt;A&amp;B&gt;</p>\n");
    }
    void postPrintsTheWriteUp() {
        QFETCH(QStringList, format);
        QFETCH(QByteArray, out);
        WorkDir dir;
        const QByteArray writeUp = "\r\nSingles Match\r\nPe\xF1"
                                   "a vs <A&B>\r\n";
        dir.write("show.txt", writeUp);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QDir::currentPath());
        p.start(GRX_BINARY, QStringList{"--post", "show.txt"} + format);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardError(), QByteArray());
        QCOMPARE(p.readAllStandardOutput(), out);
        QCOMPARE(dir.read("show.txt"), writeUp);
        QCOMPARE(dir.files(), QStringList{"show.txt"});
    }

    // A file that cannot be read is named, with the reason, and nothing is
    // printed; a FIFO is not waited on.
    void postRefusesWhatItCannotRead_data() {
        QTest::addColumn<QString>("kind");   // what show.txt is; "" for none
        QTest::addColumn<QString>("reason"); // a pattern
#ifdef Q_OS_WIN
        // The system's own words.
        QTest::newRow("missing") << ""
                                 << ".+";
        QTest::newRow("held open") << "held open"
                                   << "another program has it open and lets no other read it; close it "
                                      "there and try again";
#else
        QTest::newRow("missing") << ""
                                 << "No such file or directory";
        QTest::newRow("FIFO") << "FIFO"
                              << "it is a FIFO \\(named pipe\\), not a regular file";
#endif
        QTest::newRow("folder") << "folder"
                                << "it is a folder, not a regular file";
    }
    void postRefusesWhatItCannotRead() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        WorkDir dir;
        if (kind == "folder")
            QVERIFY(QDir().mkdir("show.txt"));
        else if (!kind.isEmpty())
            dir.write("show.txt", "\r\nSingles Match\r\n");
#ifdef Q_OS_WIN
        std::unique_ptr<HeldOpen> held;
        if (kind == "held open") {
            held = std::make_unique<HeldOpen>("show.txt");
            QVERIFY(held->held());
        }
#else
        if (kind == "FIFO") {
            QVERIFY(QFile::remove("show.txt"));
            makeSpecialEntry("show.txt", SpecialEntry::Fifo);
        }
#endif
        const Run run = runProgram({"--post", "show.txt"}, QDir::currentPath());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        const QRegularExpression expected("^grx: Cannot read file \"show\\.txt\": " + reason + "\n$");
        QVERIFY2(expected.match(run.err).hasMatch(), qPrintable(run.err));
    }

    // --help lists the program's own options; --help-all adds the toolkit's.
    void helpAllListsTheToolkitOptions() {
        WorkDir dir;
        const Run help = runProgram({"--help"}, dir.path() + "/work");
        const Run all = runProgram({"--help-all"}, dir.path() + "/work");
        QCOMPARE(all.status, 0);
        for (const QString& own :
             QStringList{"--documents", "--check-browser", "--random-draws", "--seed <N>", "--help-all"}) {
            QVERIFY2(help.out.contains(own), qPrintable(help.out));
            QVERIFY2(all.out.contains(own), qPrintable(all.out));
        }
        for (const QString& toolkit :
             QStringList{"--platform <platformName[:options]>", "--style <style>", "--reverse"}) {
            QVERIFY2(!help.out.contains(toolkit), qPrintable(help.out));
            QVERIFY2(all.out.contains(toolkit), qPrintable(all.out));
        }
        QVERIFY(!dir.exists("data.dat"));
    }

    void checkBrowserSaysWhereTheEngineIs() {
        WorkDir dir;
        const Run run = runProgram({"--check-browser"}, dir.path() + "/work");
#ifdef Q_OS_WIN
        // The Windows build has no browser, and says so.
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith("This build of GRX has no browser"), qPrintable(run.err));
        QVERIFY(!dir.exists("data.dat"));
        return;
#endif
        const QString module =
            QFileInfo(QStringLiteral(GRX_BINARY)).absolutePath() + "/plugins/grx-webengine.so";
        if (QFileInfo::exists(module)) {
            QCOMPARE(run.status, 0);
            QCOMPARE(run.out, "browser module: " + module + "\n");
        } else {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.startsWith("The browser module grx-webengine is not installed"),
                     qPrintable(run.err));
        }
        QVERIFY(!dir.exists("data.dat")); // no window was started
    }

#ifndef Q_OS_WIN
    // The check loads the engine's libraries: with the engine's core library
    // unloadable (an empty file bound over it, in a mount namespace of the
    // check's own) it fails and names the Debian package that holds it.
    void checkBrowserFailsWhereTheEngineCannotLoad() {
        const QString module =
            QFileInfo(QStringLiteral(GRX_BINARY)).absolutePath() + "/plugins/grx-webengine.so";
        if (!QFileInfo::exists(module))
            QSKIP("the browser module is not built (no Qt WebEngine)");
        if (::geteuid() != 0)
            QSKIP("needs root, to bind a file over the engine's library in a mount namespace");
        const QString library = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6WebEngineCore.so.6";
        if (!QFileInfo::exists(library))
            QSKIP(qPrintable(library + " is not there"));
        QProcess probe;
        probe.start("unshare", {"-m", "true"});
        if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0)
            QSKIP(qPrintable("unshare -m is not allowed here: " + probe.readAllStandardError()));
        WorkDir dir;
        dir.write("../empty", "");
        // Exit status 77: the bind itself was refused.
        const Run run = runProgram(
            {"-m", "sh", "-c", "mount --bind \"$1\" \"$2\" || exit 77; exec \"$3\" --check-browser", "sh",
             dir.path() + "/empty", library, QStringLiteral(GRX_BINARY)},
            dir.path() + "/work", {}, QProcessEnvironment::systemEnvironment(), {}, "unshare");
        if (run.status == 77)
            QSKIP(qPrintable("a file cannot be bound over the library here: " + run.err));
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith("The browser module " + module + " cannot be loaded: "),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains("libQt6WebEngineCore.so.6"), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(" Install the Debian package libqt6webenginecore6.\n"),
                 qPrintable(run.err));
        QVERIFY(!dir.exists("data.dat"));
    }

#endif

    void worksInTheFolderGivenMakingIt() {
        WorkDir dir;
        const QString folder = dir.path() + "/work/new/efed";
        runProgram({"new/efed"}, dir.path() + "/work", folder + "/data.dat");
        QVERIFY(QFileInfo(folder).isDir());
        QFile counter(folder + "/data.dat");
        QVERIFY(counter.open(QIODevice::ReadOnly));
        QCOMPARE(counter.readAll(), QByteArray("\r\n")); // the first start's empty count
        QVERIFY(!dir.exists("data.dat"));                // not in the folder it was started from
    }

#ifdef Q_OS_WIN
    // On Windows the documents e-fed folder is "GRX e-fed" in the user's
    // Documents folder, as the shell names it.
    void documentsFolderIsSeededOnFirstUse() {
        WorkDir dir;
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!documents.isEmpty());
        const QString folder = documents + "/GRX e-fed";
        if (QFileInfo::exists(folder))
            QSKIP(qPrintable(folder + " is there already, so this is no first use (scripts/windows.sh test "
                                      "removes it from its own Wine prefix)"));
        const Run help = runProgram({"--help"}, dir.path() + "/work");
        QVERIFY2(help.out.simplified().contains("(" + QDir::toNativeSeparators(folder) + ")"),
                 qPrintable(help.out));
        runProgram({"--documents"}, dir.path() + "/work", folder + "/data.dat");
        const QStringList seeded = QDir(folder).entryList({"*.wre", "*.ref", "*.ann", "*.comm"}, QDir::Files);
        QCOMPARE(seeded.size(), 6);
        QFile counter(folder + "/data.dat");
        QVERIFY(counter.open(QIODevice::ReadOnly));
        QCOMPARE(counter.readAll(), QByteArray("\r\n")); // the first start's empty count
        QVERIFY(!dir.exists("data.dat"));
    }
#else
    void documentsFolderIsSeededOnFirstUse() {
        WorkDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.path() + "/.config");
        env.remove("XDG_DOCUMENTS_DIR");
        const QString folder = dir.path() + "/Documents/GRX e-fed";
        runProgram({"--documents"}, dir.path() + "/work", folder + "/data.dat", env);
        const QStringList seeded = QDir(folder).entryList({"*.wre", "*.ref", "*.ann", "*.comm"}, QDir::Files);
        QCOMPARE(seeded.size(), 6);
        // A file the user changed is never seeded again.
        QFile blaze(folder + "/blaze.wre");
        QVERIFY(blaze.open(QIODevice::WriteOnly | QIODevice::Truncate));
        blaze.write("Mine\r\n");
        blaze.close();
        QString error;
        QVERIFY2(app::seedSampleEfed(folder, &error), qPrintable(error));
        QVERIFY(blaze.open(QIODevice::ReadOnly));
        QCOMPARE(blaze.readAll(), QByteArray("Mine\r\n"));
    }

    void homeComesFromThePasswordDatabase_data() { addUnusableHomes(); }
    // Without a usable HOME the home is the password database's, and the
    // documents folder is the one that home's user-dirs.dirs names: never
    // one under the root of the file system.
    void homeComesFromThePasswordDatabase() {
        QFETCH(QString, home);
        WorkDir dir;
        const passwd* user = ::getpwuid(::getuid());
        if (!user || !user->pw_dir || user->pw_dir[0] != '/')
            QSKIP("the password database names no home folder for this user");
        QVERIFY(QDir(dir.path()).mkpath("config"));
        dir.write("../config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
        QProcessEnvironment env = withHome(home);
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        const Run run = runProgram({"--help"}, dir.path() + "/work", {}, env);
        QCOMPARE(run.status, 0);
        const QString folder = QDir(QFile::decodeName(user->pw_dir)).filePath("Papers/GRX e-fed");
        // The help wraps its lines at blanks.
        QVERIFY2(run.out.simplified().contains("(" + folder + ")"), qPrintable(run.out));
    }

    // The documents folder of a home found without HOME is worked out with the
    // environment left as it was: HOME stays unset, empty or relative.
    void documentsFolderLeavesHomeAsItWas_data() { addUnusableHomes(); }
    void documentsFolderLeavesHomeAsItWas() {
        QFETCH(QString, home);
        WorkDir dir;
        const passwd* user = ::getpwuid(::getuid());
        if (!user || !user->pw_dir || user->pw_dir[0] != '/')
            QSKIP("the password database names no home folder for this user");
        dir.write("user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const bool hadHome = qEnvironmentVariableIsSet("HOME");
        const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        if (home.isNull())
            qunsetenv("HOME");
        else
            qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir::currentPath()));
        const QString folder = app::documentsEfedFolder();
        const bool homeSet = qEnvironmentVariableIsSet("HOME");
        const QByteArray homeNow = qgetenv("HOME");
        hadHome ? qputenv("HOME", oldHome) : qunsetenv("HOME");
        hadConfig ? qputenv("XDG_CONFIG_HOME", oldConfig) : qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(folder, QDir(QFile::decodeName(user->pw_dir)).filePath("Papers/GRX e-fed"));
        QCOMPARE(homeSet, !home.isNull());
        QCOMPARE(homeNow, QFile::encodeName(home));
    }

    // Run as a user id the password database does not know, with no usable
    // HOME, --documents makes nothing and says why.
    void documentsWithoutAnyHomeIsRefused_data() { addUnusableHomes(); }
    void documentsWithoutAnyHomeIsRefused() {
        QFETCH(QString, home);
        QFETCH(QString, fault);
        if (::geteuid() != 0)
            QSKIP("needs root, to run the program under a user id that has no password entry");
        uid_t uid = 40000;
        while (::getpwuid(uid))
            ++uid;
        const auto asUnknownUser = [uid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(99);
        };
        const ProgramCopy program;
        if (program.path().isEmpty())
            QSKIP("no folder that any user can enter takes a copy of the program");
        WorkDir dir;
        QProcessEnvironment env = withHome(home);
        env.remove("XDG_CONFIG_HOME");
        const Run run =
            runProgram({"--documents"}, dir.path() + "/work", {}, env, asUnknownUser, program.path());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 QString("grx: cannot find your home folder for the documents e-fed folder: %1 and the "
                         "password database names no home folder for user id %2\n")
                     .arg(fault)
                     .arg(uid));
        QVERIFY(!QFileInfo::exists("/Documents/GRX e-fed"));
        QVERIFY(QDir(dir.path() + "/work").isEmpty());

        const Run help = runProgram({"--help"}, dir.path() + "/work", {}, env, asUnknownUser, program.path());
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.simplified().contains("(none: no home folder is known)"), qPrintable(help.out));
    }

    // Under a file-size limit smaller than every sample record, seeding the
    // documents folder fails and says so, and the program starts all the same
    // (its first count fits), instead of the kernel's signal ending it at the
    // first write.
    void fileSizeLimitFailsWritesWithoutEndingTheProgram() {
        WorkDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.path() + "/.config");
        env.insert("XDG_CACHE_HOME", dir.path() + "/.cache");
        env.remove("XDG_DOCUMENTS_DIR");
        const QString folder = dir.path() + "/Documents/GRX e-fed";
        const Run run = runProgram({"--documents"}, dir.path() + "/work", folder + "/data.dat", env, [] {
            std::signal(SIGXFSZ, SIG_DFL); // as a shell starts it
            const rlimit limit{2, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        QVERIFY2(QFileInfo::exists(folder + "/data.dat"), qPrintable(run.err));
        QVERIFY2(run.err.contains("grx: cannot copy the sample file"), qPrintable(run.err));
        QFile counter(folder + "/data.dat");
        QVERIFY(counter.open(QIODevice::ReadOnly));
        QCOMPARE(counter.readAll(), QByteArray("\r\n"));
    }
#endif
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
