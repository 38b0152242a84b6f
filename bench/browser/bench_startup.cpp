// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the program with and without the browser window, for
// run.sh to time under /usr/bin/time. Modes:
//   floor            a bare QApplication with one empty window shown
//   main             the program's start: the main window shown
//   browser          the program's start, then "Web Browser", then a page
//                    served on 127.0.0.1 loaded through "GO!"
// Add --share-contexts-at-start to set Qt::AA_ShareOpenGLContexts before the
// application object, as a program that links the engine would.
// Each run quits as soon as it is done and prints its own figures.

#include "app/forms.h"
#include "browser/form19.h"
#include "pageserver.h"
#include "ui/dialogs.h"
#include "ui/window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

QElapsedTimer sinceMain;

QByteArray statusField(const QString& path, const QByteArray& field) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    return QByteArray();
}

// The resident memory of this process's descendants, in kB.
qint64 descendantsRssKb() {
    QHash<int, int> parentOf;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const int p = pid.toInt(&ok);
        if (ok)
            parentOf.insert(p, statusField("/proc/" + pid + "/status", "PPid").toInt());
    }
    const int self = int(QCoreApplication::applicationPid());
    qint64 total = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        int p = it.value();
        while (p > 1 && p != self)
            p = parentOf.value(p, 0);
        if (p == self)
            total += statusField(QString("/proc/%1/status").arg(it.key()), "VmRSS")
                         .split(' ')
                         .value(0)
                         .toLongLong();
    }
    return total;
}

int librariesMapped() {
    QFile f("/proc/self/maps");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> libs;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.contains(".so"))
            libs.insert(line.mid(line.lastIndexOf(' ') + 1));
    return int(libs.size());
}

bool engineLoaded() {
    QFile f("/proc/self/maps");
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("WebEngine");
}

void finish(const char* mode, qint64 shownMs, qint64 doneMs) {
    std::printf("%s shown_ms=%lld done_ms=%lld peak_rss_kb=%s children_rss_kb=%lld threads=%s libraries=%d "
                "engine_loaded=%d\n",
                mode, shownMs, doneMs,
                statusField("/proc/self/status", "VmHWM").split(' ').value(0).constData(), descendantsRssKb(),
                statusField("/proc/self/status", "Threads").constData(), librariesMapped(), engineLoaded());
    std::fflush(stdout);
    // As "Exit GRX 4.0" does.
    ui::endProgram();
}

// Messages go to the terminal: a run has no one to press OK.
class PrintedDialogs : public ui::DialogBackend {
public:
    QString inputBox(const QString& question) override {
        std::fprintf(stderr, "input box: %s\n", qPrintable(question));
        return QString();
    }
    void messageBox(const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
};

} // namespace

int main(int argc, char* argv[]) {
    sinceMain.start();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("main");
    if (argc > 2 && QByteArray(argv[2]) == "--share-contexts-at-start")
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    if (mode == "floor") {
        QWidget window;
        window.resize(400, 300);
        window.show();
        QTimer::singleShot(0, &application,
                           [] { finish("floor", sinceMain.elapsed(), sinceMain.elapsed()); });
        return application.exec();
    }

    PrintedDialogs dialogs;
    ui::setDialogBackend(&dialogs);
    app::setUpApplication();
    app::registerForms();
    ui::openForm("Form1");
    const qint64 mainShown = sinceMain.elapsed();
    if (mode == "main") {
        QTimer::singleShot(0, &application, [mainShown] { finish("main", mainShown, sinceMain.elapsed()); });
        return application.exec();
    }

    PageServer server;
    auto* browser = static_cast<browser::Form19*>(ui::openForm("Form19"));
    if (!browser) {
        std::fprintf(stderr, "the browser window did not open\n");
        return 1;
    }
    const qint64 browserShown = sinceMain.elapsed();
    browser->Text1->setText(server.url("/one"));
    browser->Command1->click();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (browser->windowTitle() == "Page One")
            finish("browser", browserShown, sinceMain.elapsed());
        else if (sinceMain.elapsed() > 60000)
            QCoreApplication::exit(1);
    });
    poll.start(5);
    return application.exec();
}
