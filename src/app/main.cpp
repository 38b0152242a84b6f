// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/forms.h"
#include "browser/engineloader.h"
#include "ui/window.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Under a file-size limit a write past it then fails with "File too
    // large", which every writer reports and cuts back, instead of the
    // signal ending the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setApplicationName(QStringLiteral("grx"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.0"));
    // The command line is read before the application starts, so that --help,
    // --version and usage errors need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    bool checkBrowser = false;
    if (const auto status = app::applyCommandLine(arguments, &checkBrowser)) {
        if (!checkBrowser)
            return *status;
        // Only the module's file and description are read: no window opens.
        QCoreApplication core(argc, argv);
        const browser::FoundModule found = browser::findEngineModule();
        std::fputs(qPrintable((found.path.isEmpty() ? found.error : "browser module: " + found.path) + "\n"),
                   found.path.isEmpty() ? stderr : stdout);
        return found.path.isEmpty() ? 1 : 0;
    }

    QApplication application(argc, argv);
    app::setUpApplicationForStart();
    app::registerForms();
    app::openMainWindow();
    return application.exec();
}
