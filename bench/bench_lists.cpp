// SPDX-License-Identifier: GPL-3.0-or-later
// File lists in big folders: one refresh of a changed and of an unchanged
// folder, opening the Singles Match window, the CPU of one folder change, of
// one new file and of a burst of a thousand with windows open, and how long
// they hold the window, the idle CPU of every editor refreshing every second
// and the peak memory of opening Singles Match, each beside a plain readdir +
// pattern + sort (or a frame, for the hold). Usage: bench_lists [change|memory] [FOLDER SIZES...]

#include "app/windows/forms.h"
#include "benchutil.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void lists(int count) {
    bench::Folder folder;
    bench::fillFolder(count);
    const int runs = count >= 100000 ? 15 : 41;
    const QString n = QString::number(count);
    const auto toggle = [] { bench::toggleFile("zz-toggle.wre"); };
    const auto floor = [] { bench::floorList("*.wre"); };
    const auto row = [](const QString& what, const bench::Paired& p) {
        bench::report(what, bench::ms(p.figure), "readdir+match+sort", bench::ms(p.floor), p.ratio);
    };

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
    row("list refresh, changed folder, " + n + " files",
        bench::alternate(runs, refresh, floor, toggle, toggle));
    row("list refresh, unchanged folder, " + n + " files", bench::alternate(runs, refresh, floor));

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
    const auto closeAndToggle = [&] {
        close();
        toggle();
    };
    row("open Singles Match, changed folder, " + n + " files",
        bench::alternate(runs, open, floor, closeAndToggle, toggle));
    row("open Singles Match, unchanged folder, " + n + " files", bench::alternate(runs, open, floor, close));
    close();
}

// One file made or removed with E-fed Rosters and Singles Match open: the CPU
// of every open list taking in the change and repainting, beside the floor's
// full read of the folder.
void folderChange(int count) {
    bench::Folder folder;
    bench::fillFolder(count, count >= 1000000);
    const int runs = count >= 1000000 ? 15 : 41;
    for (const char* form : {"Form4", "Form12"})
        ui::openForm(form);
    settle();
    QList<ui::FileListBox*> lists;
    for (QWidget* top : QApplication::topLevelWidgets())
        lists += top->findChildren<ui::FileListBox*>();
    // The floor frees a million names in this same process; glibc sweeps such
    // freed blocks at the next large allocation, which would bill the figure
    // for the floor's garbage. Swept before each figure, untimed.
    const auto toggle = [] {
        ::malloc_trim(0);
        bench::toggleFile("wrestler-new.wre");
    };
    const auto refresh = [&lists] {
        for (ui::FileListBox* list : lists)
            list->refresh();
        QCoreApplication::processEvents();
        for (ui::FileListBox* list : lists)
            list->viewport()->grab();
    };
    refresh();
    const bench::Paired p = bench::alternateCpu(
        runs, refresh, [] { bench::floorList("*.wre"); }, toggle);
    const QString where =
        " 2 windows (" + QString::number(lists.size()) + " lists), " + QString::number(count) + " files";
    bench::report("CPU of one folder change," + where, bench::ms(p.figure), "readdir+match+sort",
                  bench::ms(p.floor), p.ratio);

    // New files whose names sort first, made while the lists show the folder
    // without them: one, and a burst of a thousand. The window is held for
    // as long as the lists take: the worst of the rounds, beside a frame.
    for (const int burst : {1, 1000}) {
        std::vector<std::string> names;
        for (int i = 0; i < burst; ++i)
            names.push_back("a-new" + std::to_string(i) + ".wre");
        double held = 0;
        const auto make = [&] {
            for (const std::string& name : names)
                ::unlink(name.c_str());
            refresh();
            ::malloc_trim(0);
            for (const std::string& name : names)
                bench::toggleFile(name.c_str());
        };
        const auto take = [&] {
            const auto start = std::chrono::steady_clock::now();
            refresh();
            held = std::max(held,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        };
        const bench::Paired made = bench::alternateCpu(
            runs, take, [] { bench::floorList("*.wre"); }, make);
        const QString what = burst == 1 ? "one new file that sorts first," : "a burst of 1000 new files,";
        bench::report("CPU of " + what + where, bench::ms(made.figure), "readdir+match+sort",
                      bench::ms(made.floor), made.ratio);
        bench::report("window held by " + what + " worst of " + QString::number(runs) + "," + where,
                      bench::ms(held), "a frame at 60 Hz", bench::ms(1.0 / 60), held * 60);
        for (const std::string& name : names)
            ::unlink(name.c_str());
        refresh();
    }
    ui::WindowRegistry::instance().closeAll();
    settle();
}

// Peak memory, in kB, of `program` started with `arguments` in the current folder.
long peakOf(const QString& program, const QStringList& arguments) {
    QProcess child;
    child.start(program, arguments);
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toLong();
}

// The peak memory of a process that opens Singles Match on `count` files,
// beside two floors, each started in turn with it: a C program that only
// reads, matches and sorts them (bench_floorlist), and the same in C++ strings
// in this program's process before any window (peak-floor).
void memoryOfOpen(int count) {
    bench::Folder folder;
    bench::fillFolder(count, true);
    const QString self = QCoreApplication::applicationFilePath();
    const QString floorC = QCoreApplication::applicationDirPath() + "/bench_floorlist";
    struct Side {
        QString what;
        std::function<long()> peak;
        std::vector<double> floors, ratios;
    };
    Side sides[] = {
        {"C readdir+strdup+qsort", [&] { return peakOf(floorC, {"*.wre"}); }, {}, {}},
        {"readdir+match+sort in std::string", [&] { return peakOf(self, {"peak-floor"}); }, {}, {}}};
    std::vector<double> figures;
    for (int i = 0; i < 7; ++i) {
        for (Side& side : sides) {
            const bool floorFirst = (i + int(&side - sides)) % 2 == 0;
            const double first = double(floorFirst ? side.peak() : peakOf(self, {"peak-open"}));
            const double second = double(floorFirst ? peakOf(self, {"peak-open"}) : side.peak());
            const double figure = floorFirst ? second : first;
            figures.push_back(figure);
            side.floors.push_back(floorFirst ? first : second);
            side.ratios.push_back(figure / side.floors.back());
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto mb = [](double kb) { return QString::number(kb / 1024.0, 'f', 1) + " MB"; };
    for (const Side& side : sides)
        bench::report("peak memory, open Singles Match, " + QString::number(count) + " files",
                      mb(median(figures)), side.what, mb(median(side.floors)), median(side.ratios));
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Seven lists, as seven open editors, each refreshed by its own 1000 ms timer.
void idleLists(int count) {
    bench::Folder folder;
    bench::fillFolder(count);
    // The main window and every editor, each refreshing its list once a second.
    const QStringList editors{"Form1", "Form2", "Form3",  "Form4",  "Form5", "Form6",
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
    bench::report("idle CPU, main window and all " + QString::number(editors.size() - 1) + " editors open, " +
                      QString::number(count) + " files",
                  QString::number(percent, 'f', 2) + " %", "target", "1.00 %", percent / 1.0);
    ui::WindowRegistry::instance().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says so at every raise; nothing a figure needs.
void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message != QLatin1String("This plugin does not support raise()"))
        standardHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[]) {
    // The two sides of the peak memory figure, each a process of its own.
    if (argc == 2 && QByteArray(argv[1]) == "peak-floor") {
        const std::vector<std::string> names = bench::floorList("*.wre");
        std::printf("%ld\n", names.empty() ? 0L : peakKb());
        return 0;
    }
    if (argc == 2 && QByteArray(argv[1]) == "peak-open") {
        QApplication application(argc, argv);
        app::setUpApplication();
        app::registerForms();
        ui::Window* w = ui::openForm("Form12");
        QCoreApplication::processEvents();
        w->grab();
        std::printf("%ld\n", peakKb());
        return 0;
    }
    standardHandler = qInstallMessageHandler(quietRaise);
    QApplication application(argc, argv);
    app::setUpApplication();
    app::registerForms();
    // Folder sizes may be given to time only those lists; the idle figure then
    // is left out. "change" times only the folder changes, at the sizes given.
    QList<int> counts;
    bool changesOnly = false;
    bool memoryOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "memory")
            memoryOnly = true;
        else if (QByteArray(argv[i]) == "change")
            changesOnly = true;
        else
            counts.append(QByteArray(argv[i]).toInt());
    }
    if (memoryOnly) {
        memoryOfOpen(counts.isEmpty() ? 1000000 : counts.first());
        return 0;
    }
    if (!changesOnly)
        for (int count : counts.isEmpty() ? QList<int>{10000, 100000} : counts)
            lists(count);
    if (counts.isEmpty() || changesOnly)
        for (int count : changesOnly && !counts.isEmpty() ? counts : QList<int>{100000, 1000000})
            folderChange(count);
    if (counts.isEmpty() && !changesOnly) {
        idleLists(100000);
        memoryOfOpen(1000000);
    }
    return 0;
}
