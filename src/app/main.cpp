// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/windows/forms.h"
#include "browser/engineloader.h"
#include "files/process.h"
#include "ui/controls.h"
#include "ui/window.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    files::prepareFileWrites();
    files::useStartingConsole();
    files::writeStandardStreamsAsBytes();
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
        // The module and the engine's libraries are loaded as "Web Browser"
        // loads them, on the offscreen platform so that no display is needed;
        // no window opens.
        // The outcome is what it reports: the toolkit's notes on the way
        // (no XDG_RUNTIME_DIR, say) are left out.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtFatalMsg)
                std::fputs(qPrintable(message + "\n"), stderr);
        });
        QApplication check(argc, argv);
        const browser::LoadedEngine loaded = browser::loadEngine();
        if (!loaded) {
            std::fputs(qPrintable(loaded.error + "\n"), stderr);
            return 1;
        }
        std::fputs(qPrintable("browser module: " + browser::findEngineModule().value + "\n"), stdout);
        return 0;
    }

    ui::readFontConfigurationAhead();
    ui::scaleWithTheScreen();
    QApplication application(argc, argv);
    app::setUpApplicationForStart();
    app::registerForms();
    app::openMainWindow();
    return application.exec();
}
