// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "app/windows/forms.h"
#include "match/random.h"
#include "ui/filelistbox.h"
#include "ui/window.h"

#include <QApplication>
#include <QPushButton>

#include <csignal>

void startProgramForTests() {
    // As the program does at its start: a write past a file-size limit fails
    // instead of ending the run (Windows has no such signal).
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    app::setUpApplication();
    app::registerForms();
}

void resetProgram() {
    ui::WindowRegistry::instance().closeAll();
    // Carries out pending deferred deletions now, as they would otherwise wait for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    match::programGenerator() = match::Generator();
}

namespace {

// A blank window under the name of a window that is not built yet.
class StandIn : public ui::Window {
public:
    explicit StandIn(const QString& name)
        : ui::Window(name, name, ui::BorderStyle::FixedSingle, {0, 0, 1500, 1500}) {}
};

} // namespace

void registerStandIns(const QStringList& formNames) {
    ui::WindowRegistry& registry = ui::WindowRegistry::instance();
    // The name is copied into the factory, which may run long after this loop has ended.
    for (const QString& name : formNames)
        if (!registry.isRegistered(name))
            registry.registerForm(name, [name] { return new StandIn(name); });
}

void replaceWithStandIn(const QString& formName) {
    ui::WindowRegistry::instance().registerForm(formName, [formName] { return new StandIn(formName); });
}

QStringList openWindowNames() {
    QStringList names;
    for (const ui::Window* w : ui::WindowRegistry::instance().openWindows())
        names.append(w->objectName());
    names.sort();
    return names;
}

void clickButton(QWidget* window, const QString& name) {
    CONTROL(QPushButton, button, window, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void chooseFile(ui::FileListBox* list, const QString& name) {
    QVERIFY2(list, "no file list");
    const int row = list->names().indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name + " is not listed in " + list->objectName()));
    const QModelIndex index = list->model()->index(row, 0);
    // Brings the row into view first, since the click goes to the centre of its rectangle in the
    // viewport.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}
