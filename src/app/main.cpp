#include "app/forms.h"
#include "ui/window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    app::setUpBeforeApplication();
    QApplication application(argc, argv);
    app::setUpApplication();
    app::registerForms();
    ui::openForm("Form1");
    return application.exec();
}
