#include "app/forms.h"
#include "ui/window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::setUpApplication();
    app::registerForms();
    ui::openForm("Form1");
    return application.exec();
}
