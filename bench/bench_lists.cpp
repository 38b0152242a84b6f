// SPDX-License-Identifier: GPL-3.0-or-later
// File lists in big folders: one refresh of a changed and of an unchanged
// folder, opening the Singles Match window, and the idle CPU of every editor
// refreshing every second, each beside a plain readdir + pattern + sort.

#include "app/forms.h"
#include "benchutil.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void lists(int count) {
    bench::Folder folder;
    bench::fillFolder(count);
    const int runs = count >= 100000 ? 7 : 21;
    const QString n = QString::number(count);
    const auto toggle = [] { bench::toggleFile("zz-toggle.wre"); };

    const double floor = bench::medianSeconds(
        runs, [] { bench::floorList("*.wre"); }, toggle);

    QWidget window;
    window.resize(200, 300);
    auto* list = new ui::FileListBox(&window, "File1");
    list->setGeometry(8, 8, 180, 280);
    window.show();
    list->setPattern("*.wre");
    settle();

    const auto refresh = [list] {
        list->refresh();
        QCoreApplication::processEvents();
    };
    const double changed = bench::medianSeconds(runs, refresh, toggle);
    bench::report("list refresh, changed folder, " + n + " files", bench::ms(changed), "readdir+sort",
                  bench::ms(floor), changed / floor);
    const double unchanged = bench::medianSeconds(runs, refresh);
    bench::report("list refresh, unchanged folder, " + n + " files", bench::ms(unchanged), "readdir+sort",
                  bench::ms(floor), unchanged / floor);

    const auto open = [] {
        ui::Window* w = ui::openForm("Form12");
        QCoreApplication::processEvents();
        w->grab(); // lays out and paints every list, as the screen shows it
    };
    const auto close = [] {
        if (ui::Window* w = ui::findForm("Form12"))
            w->unload();
        settle();
    };
    const double openChanged = bench::medianSeconds(runs, open, [&] {
        close();
        toggle();
    });
    bench::report("open Singles Match, changed folder, " + n + " files", bench::ms(openChanged),
                  "readdir+sort", bench::ms(floor), openChanged / floor);
    const double openUnchanged = bench::medianSeconds(runs, open, close);
    bench::report("open Singles Match, unchanged folder, " + n + " files", bench::ms(openUnchanged),
                  "readdir+sort", bench::ms(floor), openUnchanged / floor);
    close();
}

// Seven lists, as seven open editors, each refreshed by its own 1000 ms timer.
void idleLists(int count) {
    bench::Folder folder;
    bench::fillFolder(count);
    // The main window and every editor, each refreshing its list once a second.
    const QStringList editors{"Form1", "Form2", "Form3", "Form4", "Form5", "Form6",
                              "Form8", "Form9", "Form10", "Form13", "Form18"};
    for (const QString& form : editors)
        ui::openForm(form);
    settle();
    const double seconds = 5.0;
    const double cpu = bench::cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    QTimer::singleShot(int(seconds * 1000), qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double percent = 100.0 * (bench::cpuSeconds() - cpu) / wall;
    bench::report("idle CPU, main window and all " + QString::number(editors.size() - 1) +
                      " editors open, " + QString::number(count) + " files",
                  QString::number(percent, 'f', 2) + " %", "target", "1.00 %", percent / 1.0);
    ui::WindowRegistry::instance().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::setUpApplication();
    app::registerForms();
    for (int count : {10000, 100000})
        lists(count);
    idleLists(100000);
    return 0;
}
