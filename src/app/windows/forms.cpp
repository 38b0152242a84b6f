// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/forms.h"

#include "app/windows/form1.h"
#include "app/windows/programicon.h"
#include "browser/form19.h"
#include "career/windows/form14.h"
#include "career/windows/form15.h"
#include "career/windows/form17.h"
#include "career/windows/form2.h"
#include "match/windows/form12.h"
#include "match/windows/form16.h"
#include "menus/form11.h"
#include "menus/form7.h"
#include "moves/form18.h"
#include "moves/form5.h"
#include "records/recordkind.h"
#include "records/windows/form10.h"
#include "records/windows/form13.h"
#include "records/windows/form3.h"
#include "records/windows/form4.h"
#include "records/windows/form6.h"
#include "records/windows/form8.h"
#include "records/windows/form9.h"
#include "ui/accessibility.h"
#include "ui/controls.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QIcon>

namespace app {

// Connects window names to the code that makes the windows, and sets the state the whole
// application shares. registerForms fills the registry with factories keyed by name, and
// openMainWindow later asks for "Form1", the name given here. Both public set-up functions go
// through setUp and differ only in whether the window icon is set at once. That choice is not
// stored: openMainWindow finds it again by testing whether the application's icon is still null.
void registerForms() {
    // A file list is read as the record kind its pattern lists.
    ui::setListNames([](const QString& pattern) {
        // The whole pattern must match, apart from case: "*.ABC" finds a kind listed as "*.abc",
        // but "*.abc;*.def" does not. The first matching kind wins.
        for (const records::RecordKind& kind : records::recordKinds())
            if (kind.pattern.compare(pattern, Qt::CaseInsensitive) == 0)
                return kind.listName;
        // A null string tells the caller that no record kind has this pattern.
        return QString();
    });
    auto& registry = ui::WindowRegistry::instance();
    // Registering builds no window. Each factory captures nothing and makes a new window every
    // time it is run.
    registry.registerForm("Form1", [] { return new Form1; });
    registry.registerForm("Form7", [] { return new menus::Form7; });
    registry.registerForm("Form11", [] { return new menus::Form11; });
    registry.registerForm("Form12", [] { return new match::Form12; });
    registry.registerForm("Form16", [] { return new match::Form16; });
    // Federation and roster editors.
    registry.registerForm("Form4", [] { return new records::Form4; });
    registry.registerForm("Form6", [] { return new records::Form6; });
    // The gimmick and move list editors.
    registry.registerForm("Form5", [] { return new moves::Form5; });
    registry.registerForm("Form18", [] { return new moves::Form18; });
    // Career mode: the player editor and the three career screens.
    registry.registerForm("Form2", [] { return new career::Form2; });
    registry.registerForm("Form14", [] { return new career::Form14; });
    registry.registerForm("Form15", [] { return new career::Form15; });
    registry.registerForm("Form17", [] { return new career::Form17; });
    registry.registerForm("Form3", [] { return new records::Form3; });
    registry.registerForm("Form8", [] { return new records::Form8; });
    registry.registerForm("Form9", [] { return new records::Form9; });
    registry.registerForm("Form10", [] { return new records::Form10; });
    registry.registerForm("Form13", [] { return new records::Form13; });
    // The one factory that can return null: makeForm19 loads the browser engine first, so the
    // engine is not touched until this window is asked for.
    registry.registerForm("Form19", [] { return browser::makeForm19(); });
}

namespace {

// With `iconNow` false the application's icon stays null, which openMainWindow relies on to know
// that it still has to set it.
void setUp(bool iconNow) {
    QApplication::setApplicationName(ui::applicationTitle());
    // Tied to the desktop entry, so task bars group the windows under it, and
    // every window carries the entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.grx.GRX"));
    if (iconNow)
        QApplication::setWindowIcon(programIcon());
    // Qt's default is to quit when the last window closes, so the program has to end by an
    // explicit quit instead.
    QApplication::setQuitOnLastWindowClosed(false);
    // The layouts ask for Windows fonts; metric-compatible ones stand in.
    ui::useStandInFonts({"Arial", "MS Sans Serif", "Microsoft Sans Serif"},
                        {"Liberation Sans", "Arimo", "DejaVu Sans"});
    QApplication::setFont(ui::defaultFont());
    ui::installAccessibleTextBoxes();
}

} // namespace

void openMainWindow() {
    // Nothing is scheduled when no window was opened, or when setUpApplication has already set the
    // icon.
    if (ui::Window* w = ui::openForm(QStringLiteral("Form1")); w && QApplication::windowIcon().isNull())
        ui::afterFirstPaint(w, [] { QApplication::setWindowIcon(programIcon()); });
}

void setUpApplication() { setUp(true); }

void setUpApplicationForStart() { setUp(false); }

} // namespace app
