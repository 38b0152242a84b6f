// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/forms.h"
#include "ui/window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("grx"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.0"));
    // The command line is read before the application starts, so that --help,
    // --version and usage errors need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const auto status = app::applyCommandLine(arguments))
        return *status;

    QApplication application(argc, argv);
    app::setUpApplication();
    app::registerForms();
    ui::openForm("Form1");
    return application.exec();
}
