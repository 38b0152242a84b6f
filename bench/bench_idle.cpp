// SPDX-License-Identifier: GPL-3.0-or-later
// Idle wake-ups of the main window: timer events delivered and voluntary
// context switches of the main thread per second, beside the same program
// with no window open.

#include "app/windows/forms.h"
#include "benchutil.h"
#include "ui/window.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <chrono>

namespace {

// Installed on the application object, so it sees events bound for objects of the main thread
// before they do.
class TimerCounter : public QObject {
public:
    int timers = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            ++timers;
        // False passes the event on; true would swallow it, and the timers being counted would
        // stop working.
        return false;
    }
};

// Reads the calling thread's own entry, so it has to run on the thread that is measured. Gives 0
// when the file can't be read or has no such line.
long voluntarySwitches() {
    QFile status("/proc/thread-self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The prefix is 24 characters long, which is where the number starts; matching at the line
    // start also passes over "nonvoluntary_ctxt_switches:".
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLong();
    return 0;
}

struct Idle {
    double timersPerSecond;
    double switchesPerSecond;
};

// Runs the event loop idle for `seconds` and counts what woke it.
Idle idleFor(double seconds) {
    TimerCounter counter;
    qApp->installEventFilter(&counter);
    const long switches = voluntarySwitches();
    const auto start = std::chrono::steady_clock::now();
    // This one-shot ends the loop and is itself counted as a timer event, hence the one taken off
    // below: 6 events in 5.0 s give (6 - 1) / 5.0 = 1.0 per second.
    QTimer::singleShot(int(seconds * 1000), qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    qApp->removeEventFilter(&counter);
    return {(counter.timers - 1) / wall, (voluntarySwitches() - switches) / wall};
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::setUpApplication();
    app::registerForms();
    bench::Folder folder;

    const Idle bare = idleFor(3.0);
    ui::openForm("Form1");
    // Handles the events left from opening the window, so that they don't count as idle wake-ups.
    QCoreApplication::processEvents();
    const Idle main = idleFor(5.0);
    const QString noWindow = QString(" (no window: %1)");
    bench::report("main window idle: timer events/s" + noWindow.arg(bare.timersPerSecond, 0, 'f', 1),
                  QString::number(main.timersPerSecond, 'f', 1), "the clock's 1/s", "1.0",
                  main.timersPerSecond / 1.0);
    bench::report("main window idle: wake-ups/s" + noWindow.arg(bare.switchesPerSecond, 0, 'f', 1),
                  QString::number(main.switchesPerSecond, 'f', 1), "the clock's 1/s", "1.0",
                  main.switchesPerSecond / 1.0);
    ui::WindowRegistry::instance().closeAll();
    return 0;
}
