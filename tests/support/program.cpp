#include "program.h"

#include "app/forms.h"
#include "match/random.h"
#include "ui/filelistbox.h"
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

void chooseFile(ui::FileListBox* list, const QString& name) {
    QVERIFY2(list, "no file list");
    const int row = list->names().indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name + " is not listed in " + list->objectName()));
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}
