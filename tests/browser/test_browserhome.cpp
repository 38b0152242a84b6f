// SPDX-License-Identifier: GPL-3.0-or-later
// The browser writes under the home only the engine's certificate store,
// ~/.pki/nssdb: a run of the program that opens the browser on the real
// engine and loads an https page (served on 127.0.0.1 with a certificate made
// for this test) leaves nothing else in a fresh home, and changes no variable
// of the environment it started with; deletes still go to the trash in that
// home.

#include "browser/engineloader.h"
#include "browser/form19.h"
#include "files/deletebyname.h"
#include "pageserver.h"
#include "support/program.h"
#include "ui/controls.h"
#include "ui/window.h"
#include "waituntil.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QSslKey>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

namespace {

// Every entry under `folder`, relative to it, sorted; folders end in "/".
QStringList entriesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(folder).relativeFilePath(it.filePath());
        found.append(it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? relative + "/" : relative);
    }
    found.sort();
    return found;
}

// The environment, but for the switch a run as root sets to go without the
// engine's sandbox, which it cannot use there, and the one the engine itself
// sets for the graphics driver as it starts.
QStringList environmentNow() {
    QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
    now.remove("QTWEBENGINE_DISABLE_SANDBOX");
    now.remove("force_s3tc_enable");
    QStringList variables = now.toStringList();
    variables.sort();
    return variables;
}

// What is left under `folder` besides the engine's certificate store.
QStringList besidesTheCertificateStore(const QString& folder) {
    QStringList left = entriesUnder(folder);
    left.removeIf([](const QString& entry) { return entry == ".pki/" || entry.startsWith(".pki/nssdb/"); });
    return left;
}

// The home of this run, made before the application: the folders the
// desktop's rules derive from it are unset, so they lie inside it.
QTemporaryDir* home = nullptr;
// The folders the engine's helper may see as temporary.
QTemporaryDir* runtime = nullptr;

} // namespace

class TestBrowserHome : public QObject {
    Q_OBJECT
    QStringList startEnvironment;

private slots:
    void initTestCase() {
        startProgramForTests();
        browser::setEngineDirectories({GRX_PLUGIN_DIR});
        QVERIFY(QSslSocket::supportsSsl());
        QCOMPARE(entriesUnder(home->path()), QStringList());
        startEnvironment = environmentNow();
    }

    void anHttpsPageLeavesTheHomeAsItWas() {
        // A certificate of the test's own for 127.0.0.1, which the engine is
        // told to accept (QTWEBENGINE_CHROMIUM_FLAGS in the test's environment).
        QTemporaryDir keys;
        QProcess openssl;
        openssl.setWorkingDirectory(keys.path());
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem",
                                  "-out", "cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1"});
        QVERIFY2(openssl.waitForFinished(60000) && openssl.exitCode() == 0,
                 openssl.readAllStandardError().constData());
        QFile certFile(keys.filePath("cert.pem"));
        QFile keyFile(keys.filePath("key.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(&certFile));
        tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        PageServer server(tls);

        // An e-fed folder of its own, with the desktop's trash left where the
        // home puts it (WorkDir would move it).
        QTemporaryDir efed;
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(efed.path()));
        QWidget* main = ui::openForm("Form1");
        clickButton(main, "Command12");
        auto* w = static_cast<browser::Form19*>(ui::findForm("Form19"));
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        w->Text1->setText(server.url("/one"));
        clickButton(w, "Command1");
        QVERIFY2(waitUntil([w] { return w->windowTitle() == "Page One"; }),
                 qPrintable(w->windowTitle() + " / " + w->Label1->text()));
        QCOMPARE(w->Text1->text(), server.url("/one"));
        QCOMPARE(server.requests().value(0), QString("/one"));
        QCOMPARE(environmentNow(), startEnvironment);
        resetProgram();
        waitUntil([] { return false; }, 500);
        QCOMPARE(besidesTheCertificateStore(home->path()), QStringList());

        // A delete still goes to the trash in the user's own home.
        QFile record("earl.ref");
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write("Earl\r\nH\r\n");
        record.close();
        const files::DeleteResult deleted = files::deleteByName("earl.ref");
        QVERIFY2(deleted, qPrintable(deleted.error));
        QVERIFY(!QFile::exists("earl.ref"));
        QFile trashed(home->filePath(".local/share/Trash/files/earl.ref"));
        QVERIFY(trashed.open(QIODevice::ReadOnly));
        QCOMPARE(trashed.readAll(), QByteArray("Earl\r\nH\r\n"));
        QVERIFY(QDir::setCurrent(oldCwd));
        QDir(home->filePath(".local")).removeRecursively();
        QDir(home->filePath(".pki")).removeRecursively();
    }
};

int main(int argc, char* argv[]) {
    home = new QTemporaryDir;
    runtime = new QTemporaryDir;
    if (!home->isValid() || !runtime->isValid()) {
        std::fputs("cannot make a temporary home\n", stderr);
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home->path()));
    for (const char* derived : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(derived);
    // A desktop session has its runtime folder; without one, the sound
    // client would make a link to one in the home.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    int status = 0;
    {
        QApplication application(argc, argv);
        TestBrowserHome test;
        status = QTest::qExec(&test, argc, argv);
    }
    const QStringList left = besidesTheCertificateStore(home->path());
    if (!left.isEmpty()) {
        std::fprintf(stderr, "FAIL: the run left in the home: %s\n", qPrintable(left.join(", ")));
        status = 1;
    }
    delete home;
    delete runtime;
    return status;
}

#include "test_browserhome.moc"
