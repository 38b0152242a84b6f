// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows and boxes on a Wayland compositor (run by
// run_wayland.sh under weston's headless backend): the windows open, keep
// the frame their border asks for, a modal box that is minimized comes
// straight back, so the program is never left waiting on a box nobody sees,
// and a fixed-size window or box asked to be maximized keeps its size, where
// the compositor would end the connection for a window that does not fill
// the maximized area.

#include "support/program.h"
#include "support/workdir.h"
#include "ui/window.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

ui::Window* openAndExpose(QWidget* from, const QString& button, const QString& form) {
    clickButton(from, button);
    ui::Window* w = ui::findForm(form);
    if (!w || !QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

// Waits until the compositor has answered every request made so far: a
// fresh window is shown and waited for, twice, as its configure comes after
// the answers to the requests before it.
bool roundTrip() {
    for (int i = 0; i < 2; ++i) {
        QWidget probe;
        probe.setWindowFlag(Qt::FramelessWindowHint);
        probe.resize(10, 10);
        probe.show();
        if (!QTest::qWaitForWindowExposed(&probe))
            return false;
    }
    return true;
}

// What the maximize button of the toolkit's own frame does. The window's
// layout is then invalidated before the window system can answer, as any
// change to its contents does: a message box answers by fixing its size
// again, a layout with a size constraint by setting the largest size again.
void pressMaximize(QWidget* window) {
    QWindow* handle = window->windowHandle();
    handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
    if (QLayout* layout = window->layout())
        layout->invalidate();
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Run on Wayland by run_wayland.sh, and offscreen as well.
        QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
        startProgramForTests();
    }
    void cleanup() { resetProgram(); }

    // The main window and windows of every border style open on the
    // compositor; none but the sizable ones asks for minimize or maximize.
    // On Wayland a fixed-size window shows its whole caption in a caption
    // bar of its own, whose close button closes it.
    void windowsOpenWithTheirFrames() {
        WorkDir dir;
        ui::Window* main = ui::openForm("Form1");
        QVERIFY(main && QTest::qWaitForWindowExposed(main));
        QVERIFY(main->windowHandle()->flags() & Qt::FramelessWindowHint);
        struct Opened {
            QString button, form;
            bool sizable;
        };
        for (const Opened& o : {Opened{"Command9", "Form11", false}, Opened{"Command3", "Form3", false},
                                Opened{"Command10", "Form7", false}}) {
            ui::Window* w = openAndExpose(main, o.button, o.form);
            QVERIFY2(w, qPrintable(o.form + " did not show"));
            const Qt::WindowFlags flags = w->windowHandle()->flags();
            QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), o.sizable);
            QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), o.sizable);
            if (QGuiApplication::platformName() != "wayland") {
                QVERIFY(flags & Qt::WindowCloseButtonHint);
                continue;
            }
            // On Wayland the caption bar is the program's own: the whole
            // caption, however narrow the window, and a close button.
            QVERIFY(flags & Qt::FramelessWindowHint);
            CONTROL(QLabel, caption, w, "Caption");
            QCOMPARE(caption->text(), w->windowTitle());
            QVERIFY2(caption->isVisible() && caption->width() >= caption->minimumSizeHint().width() &&
                         caption->height() >= caption->heightForWidth(caption->width()),
                     qPrintable(o.form + ": the caption does not show whole"));
        }
        ui::Window* menu = ui::findForm("Form11");
        ui::Window* singles = openAndExpose(menu, "Command1", "Form12");
        QVERIFY2(singles, "Singles Match did not show");
        QVERIFY(singles->windowHandle()->flags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form11", "Form12", "Form3", "Form7"}));
        if (QGuiApplication::platformName() == "wayland") {
            CONTROL(QToolButton, close, ui::findForm("Form7"), "CloseButton");
            close->click();
            QTRY_COMPARE(openWindowNames(), (QStringList{"Form1", "Form11", "Form12", "Form3"}));
        }
    }

    // The frame's minimize button sets the box's window state as below. The
    // box comes back at once (shown afresh), is answered, and the program
    // goes on. Each step runs from a timer, as the user's clicks come, inside
    // the box's own wait.
    void aMinimizedBoxComesBack() {
        WorkDir dir;
        ui::Window* main = ui::openForm("Form1");
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QPointer<QWidget> box;
        std::unique_ptr<ShowCounter> shows;
        QString text;
        bool opened = false, cameBack = false;
        QElapsedTimer waited;
        waited.start();
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!box && modal && modal->isVisible() && modal->windowHandle() &&
                modal->windowHandle()->isExposed()) {
                box = modal;
                opened = true;
                if (auto* label = box->findChild<QWidget*>("MessageText"))
                    text = label->accessibleName();
                shows = std::make_unique<ShowCounter>(box);
                box->windowHandle()->setWindowState(Qt::WindowMinimized);
            } else if (box && shows->shown > 0 && box->isVisible() &&
                       !(box->windowState() & Qt::WindowMinimized) && modal == box &&
                       box->windowHandle()->isExposed()) {
                cameBack = true;
                QTest::keyClick(box, Qt::Key_Return);
                user.stop();
            } else if (waited.elapsed() > 20000 && modal) {
                user.stop();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject(); // never left waiting
            }
        });
        user.start();
        clickButton(main, "Command11"); // "Help File": a message box
        QVERIFY2(opened, "no box opened");
        QCOMPARE(text, QString("Not Yet Implented!"));
        QVERIFY2(cameBack, "the minimized box did not come back");
        QVERIFY(!QApplication::activeModalWidget());
        // Nothing waits on the box any more.
        QVERIFY(openAndExpose(main, "Command9", "Form11"));
    }

    // Every fixed-size window asked to be maximized, as the frame's button
    // asks: the program lives on, each window at its own size.
    void fixedWindowsAskedToMaximizeKeepTheirSize() {
        WorkDir dir;
        ui::Window* main = ui::openForm("Form1");
        QVERIFY(main && QTest::qWaitForWindowExposed(main));
        const QStringList fixed{"Form2", "Form3",  "Form4",  "Form5",  "Form6",  "Form7",  "Form8",
                                "Form9", "Form10", "Form11", "Form13", "Form14", "Form16", "Form17"};
        QHash<QString, QSize> sizes;
        for (const QString& name : fixed) {
            ui::Window* w = ui::openForm(name);
            QVERIFY2(w && QTest::qWaitForWindowExposed(w), qPrintable(name + " did not show"));
            QCOMPARE(w->borderStyle(), ui::BorderStyle::FixedSingle);
            sizes.insert(name, w->size());
            pressMaximize(w);
        }
        for (const QString& name : fixed) {
            ui::Window* w = ui::findForm(name);
            QVERIFY2(w && w->isVisible(), qPrintable(name + " is gone"));
            QTRY_VERIFY2(!(w->windowHandle()->windowStates() & Qt::WindowMaximized), qPrintable(name));
            QTRY_COMPARE(w->size(), sizes.value(name));
        }
    }

    // A box asked to be maximized keeps its size and is answered: the message
    // box behind Form1's "Help File", and the input box of Form3's "add" that
    // asks first whether to add the arena (answered "2", no).
    void aBoxAskedToMaximizeKeepsItsSize_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::newRow("message box") << "Form1"
                                     << "Command11"
                                     << "";
        QTest::newRow("input box") << "Form3"
                                   << "Command1"
                                   << "2";
    }
    void aBoxAskedToMaximizeKeepsItsSize() {
        // The offscreen platform's box has no window system to answer it.
        if (QGuiApplication::platformName() != "wayland")
            QSKIP("a Wayland case");
        QFETCH(QString, form);
        QFETCH(QString, button);
        QFETCH(QString, answer);
        WorkDir dir;
        ui::Window* main = ui::openForm("Form1");
        QVERIFY(QTest::qWaitForWindowExposed(main));
        ui::Window* from = form == "Form1" ? main : ui::openForm(form);
        QVERIFY(from && QTest::qWaitForWindowExposed(from));
        QSize before, after;
        bool maximized = true;
        QTimer::singleShot(0, this, [&] {
            QWidget* box = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((box = QApplication::activeModalWidget()) && box->windowHandle() &&
                                         box->windowHandle()->isExposed(),
                                     20000);
            before = box->size();
            pressMaximize(box);
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 20000 &&
                   (box->windowHandle()->windowStates() & Qt::WindowMaximized || box->size() != before))
                QTest::qWait(20);
            if (roundTrip()) {
                after = box->size();
                maximized = box->windowHandle()->windowStates() & Qt::WindowMaximized;
            }
            if (auto* field = box->findChild<QLineEdit*>())
                QTest::keyClicks(field, answer);
            QTest::keyClick(box, Qt::Key_Return);
        });
        clickButton(from, button);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(before.isValid());
        QVERIFY(!maximized);
        QCOMPARE(after, before);
        if (from != main)
            from->close();
        QVERIFY(openAndExpose(main, "Command9", "Form11"));
    }
};

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
