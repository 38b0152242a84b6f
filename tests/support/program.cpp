#include "program.h"

#include "app/forms.h"
#include "match/random.h"
#include "ui/window.h"

#include <QApplication>
#include <QPushButton>

void startProgramForTests() {
    app::setUpApplication();
    app::registerForms();
}

void resetProgram() {
    ui::WindowRegistry::instance().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    match::programGenerator() = match::Generator();
}

QStringList openWindowNames() {
    QStringList names;
    for (const ui::Window* w : ui::WindowRegistry::instance().openWindows())
        names.append(w->objectName());
    names.sort();
    return names;
}

void clickButton(QWidget* window, const QString& name) {
    auto* button = control<QPushButton>(window, name);
    QVERIFY2(button, qPrintable("no button " + name));
    QTest::mouseClick(button, Qt::LeftButton);
}
