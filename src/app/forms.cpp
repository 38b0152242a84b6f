/*
 * Fills the window registry with a name and a factory for each form listed here, and sets the
 * application-wide title, quitting rule and fonts.
 */
#include "app/forms.h"

#include "app/form1.h"
#include "browser/form19.h"
#include "match/form12.h"
#include "match/form16.h"
#include "menus/form11.h"
#include "menus/form7.h"
#include "ui/controls.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QFont>

namespace app {

void registerForms() {
    auto& registry = ui::WindowRegistry::instance();
    // Registering builds no window: each lambda makes a new one when it is called.
    registry.registerForm("Form1", [] { return new Form1; });
    registry.registerForm("Form7", [] { return new menus::Form7; });
    registry.registerForm("Form11", [] { return new menus::Form11; });
    registry.registerForm("Form12", [] { return new match::Form12; });
    registry.registerForm("Form16", [] { return new match::Form16; });
    registry.registerForm("Form19", [] { return browser::makeForm19(); });
}

void setUpApplication() {
    QApplication::setApplicationName(ui::applicationTitle());
    // Closing the last window leaves the event loop running, until something quits it explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    // The layouts ask for Windows fonts; metric-compatible ones stand in.
    for (const char* family : {"Arial", "MS Sans Serif", "Microsoft Sans Serif"})
        QFont::insertSubstitutions(family, {"Liberation Sans", "Arimo", "DejaVu Sans"});
    // Widgets with no font of their own take this one; the 8.25 is in points.
    QApplication::setFont(ui::font("MS Sans Serif", 8.25));
}

} // namespace app
