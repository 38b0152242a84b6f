// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the Windows program beside a bare window, for
// "scripts/windows.sh bench" to time under Wine. Modes:
//   floor   a bare QApplication with one window holding one label, until
//           that window is mapped and drawn
//   main    the program's start, until the main window is mapped and drawn
// The second argument names the file the run writes "mapped_ms=N drawn_at=T"
// to: the milliseconds from main() to the window drawn, and the clock time
// (milliseconds since 1970) it was drawn at, for the time from the process's
// launch. (A program's standard output under Wine reaches no pipe, so the
// figures go to a file.) The run then ends at once: without a window manager
// Wine waits two seconds for each window hidden, which is no part of a start.

#include "app/windows/forms.h"
#include "files/process.h"
#include "printeddialogs.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "whenmapped.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

#include <cstdio>
#include <cstdlib>

namespace {

QElapsedTimer sinceMain;
QString figureFile;

void mapped() {
    const double sinceMainMs = double(sinceMain.nsecsElapsed()) / 1e6;
    const qint64 drawnAt = QDateTime::currentMSecsSinceEpoch();
    QFile out(figureFile);
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         out.write("mapped_ms=" + QByteArray::number(sinceMainMs, 'f', 2) +
                                   " drawn_at=" + QByteArray::number(drawnAt) + "\n") > 0 &&
                         out.flush();
    out.close();
    std::_Exit(written ? 0 : 1);
}

} // namespace

int main(int argc, char* argv[]) {
    sinceMain.start();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s floor|main FIGURE-FILE\n", argv[0]);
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
    bench::PrintedDialogs dialogs;
    ui::setDialogBackend(&dialogs);
    app::setUpApplicationForStart();
    app::registerForms();
    WhenMapped whenMapped(mapped);
    app::openMainWindow();
    return application.exec();
}
