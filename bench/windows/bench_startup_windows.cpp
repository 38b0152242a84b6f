// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the Windows program beside a bare window, for
// "scripts/windows.sh bench" to time under Wine. Modes:
//   floor   a bare QApplication with one window holding one label, until
//           that window is mapped and drawn
//   main    the program's start, until the main window is mapped and drawn
//   hold    waits until it is ended: kept running beside the timed runs, so
//           that Wine's own resident processes stay up between them, as a
//           Windows system's services do
// The second argument names the file the run writes "mapped_ms=N" to: the
// milliseconds from main() to the window drawn. (A program's standard output
// under Wine reaches no pipe, so the figure goes to a file.)

#include "app/windows/forms.h"
#include "files/process.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "whenmapped.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

QElapsedTimer sinceMain;
QString figureFile;

void mapped() {
    QFile out(figureFile);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write("mapped_ms=" + QByteArray::number(double(sinceMain.nsecsElapsed()) / 1e6, 'f', 2) + "\n");
    QCoreApplication::quit();
}

// Messages go to the error stream: a run has no one to press OK.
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
    if (argc > 1 && QByteArray(argv[1]) == "hold") {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s floor|main FIGURE-FILE, or hold\n", argv[0]);
        return 2;
    }
    const QByteArray mode = argv[1];
    figureFile = QString::fromLocal8Bit(argv[2]);
    if (mode == "floor") {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(271, 288);
        auto* label = new QLabel(QStringLiteral("GRX 4.0"), &window);
        label->move(8, 8);
        WhenMapped whenMapped(mapped);
        window.show();
        return application.exec();
    }

    // As the program starts.
    files::prepareFileWrites();
    ui::readFontConfigurationAhead();
    QApplication application(argc, argv);
    PrintedDialogs dialogs;
    ui::setDialogBackend(&dialogs);
    app::setUpApplicationForStart();
    app::registerForms();
    WhenMapped whenMapped([] {
        ui::WindowRegistry::instance().closeAll();
        mapped();
    });
    app::openMainWindow();
    return application.exec();
}
