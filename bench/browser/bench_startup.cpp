// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the program with and without the browser window, for
// run.sh to time under /usr/bin/time. Modes:
//   floor            a bare QApplication with one window holding one label,
//                    until that window is mapped and drawn
//   main             the program's start, until the main window is mapped
//                    and drawn
//   browser          the program's start, then "Web Browser", then a page
//                    served on 127.0.0.1 loaded through "GO!"
// Add --share-contexts-at-start to set Qt::AA_ShareOpenGLContexts before the
// application object, as a program that links the engine would.
// Each run quits as soon as it is done and prints its own figures.

#include "app/windows/forms.h"
#include "browser/form19.h"
#include "pageserver.h"
#include "printeddialogs.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "whenmapped.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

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

// The end of a start-up run: the time since main and nothing else, so that the
// run costs no more than the start it measures.
void mapped(const char* mode) {
    std::printf("%s mapped_ms=%.2f\n", mode, double(sinceMain.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    QCoreApplication::quit();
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

} // namespace

int main(int argc, char* argv[]) {
    sinceMain.start();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("main");
    if (argc > 2 && QByteArray(argv[2]) == "--share-contexts-at-start")
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (mode != "floor") // as the program starts
        ui::readFontConfigurationAhead();
    QApplication application(argc, argv);

    if (mode == "floor") {
        QWidget window;
        window.resize(271, 288);
        auto* label = new QLabel(QStringLiteral("GRX 4.0"), &window);
        label->move(8, 8);
        WhenMapped whenMapped([] { mapped("floor"); });
        window.show();
        return application.exec();
    }

    bench::PrintedDialogs dialogs;
    ui::setDialogBackend(&dialogs);
    app::setUpApplicationForStart();
    app::registerForms();
    if (mode == "main") {
        WhenMapped whenMapped([] {
            ui::WindowRegistry::instance().closeAll();
            mapped("main");
        });
        app::openMainWindow();
        return application.exec();
    }
    app::openMainWindow();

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
