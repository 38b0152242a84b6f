// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout in twips, the launch counter as the user sees it,
// Reset, the clock, minimize, drag, messages, navigation and Exit.

#include "app/windows/form1.h"
#include "support/layout.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>
#include <memory>

#ifdef Q_OS_WIN
#include "support/heldopen.h"

#include <windows.h>
#else
#include "support/specialfiles.h"
#endif

namespace {

// The processor time the process has used, in seconds. On Windows clock()
// gives the time since the start instead.
double cpuSeconds() {
#ifdef Q_OS_WIN
    // GetProcessTimes fills in four times at once. Only kernel and user time enter the sum, as the
    // created and ended times are points in time and not time spent.
    FILETIME created, ended, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    // A FILETIME counts units of 100 ns in two 32-bit halves. The high half is widened to 64 bits
    // before the shift, since a 32-bit value cannot be shifted by 32. Dividing by 1e7 gives
    // seconds: 500,000 units are 0.05 s.
    const auto seconds = [](const FILETIME& t) {
        return double((quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
#else
    // The division is done in double to keep the fraction: with 1,000,000 ticks to the second,
    // 50,000 ticks give 0.05, where whole numbers would give 0.
    return double(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// The cast is unchecked and relies on the name "Form1" being registered for an app::Form1. Opening
// the window already reads data.dat, so a test sets up its WorkDir and that file before calling
// this.
app::Form1* openMain() { return static_cast<app::Form1*>(ui::openForm("Form1")); }

// Presses `button` at `pos` of `widget`, moves the mouse by `by` in `steps`
// equal steps with the button held, and releases it there.
void drag(QWidget* widget, QPoint pos, QPoint by, Qt::MouseButton button, int steps = 1) {
    // The press is kept as a point on the screen, because a window that follows the mouse moves
    // under it and its own coordinates shift with it.
    const QPoint pressed = widget->mapToGlobal(pos);
    QTest::mousePress(widget, button, {}, pos);
    for (int i = 1; i <= steps; ++i) {
        // A widget that has grabbed the mouse receives the moves wherever the pointer is. The
        // grabber is looked up again at each step, as handling the event before may have started
        // or ended a grab.
        QWidget* to = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : widget;
        // Multiplying before dividing makes the last step land exactly on `by`: (30, 20) in 10
        // steps gives (3, 2), then (6, 4), and (30, 20) at i = 10.
        const QPoint mouse = pressed + by * i / steps; // on the screen, wherever the window is now
        // A move is caused by no button, so the button field is NoButton, and the held one goes
        // into the set of pressed buttons, where a drag handler looks for it.
        QMouseEvent move(QEvent::MouseMove, QPointF(to->mapFromGlobal(mouse)), QPointF(mouse), Qt::NoButton,
                         button, {});
        QApplication::sendEvent(to, &move);
    }
    // The release goes to the grabber too, so that the widget that took the mouse at the press
    // also sees the drag end.
    QWidget* to = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : widget;
    QTest::mouseRelease(to, button, {}, to->mapFromGlobal(pressed + by));
}

} // namespace

// Each test makes its own WorkDir first and then opens the main window, which reads and saves
// data.dat there. Saving waits until the window is drawn, so checks on the file either come before
// the event loop runs or use the QTRY macros, which run it until the value arrives.
class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test. Form7 and Form11 are not among the names
    // replaced here, though Command10 and Command9 open them.
    void initTestCase() {
        startProgramForTests();
        registerStandIns({"Form2", "Form3", "Form4", "Form5", "Form6", "Form14"});
        // Only the way there is tested here: the browser's engine is not loaded.
        replaceWithStandIn("Form19");
    }
    // Qt Test calls this after each test and after each data row, so windows left open by one row
    // do not reach the next. The test's WorkDir, a local variable, is gone by then.
    void cleanup() { resetProgram(); }

    void windowIsBorderlessBlackAndInTheTaskBar() {
        WorkDir dir;
        app::Form1* w = openMain();
        // There are 15 twips to the pixel, so the window stands at 141, 112 and measures 271 by
        // 288 pixels.
        QCOMPARE(w->geometry(), pixelsOfTwips(2115, 1680, 4065, 4320));
        QCOMPARE(w->windowTitle(), QString("GRX 4.0 - Tavrin"));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        // The whole type field is compared, not just the Window bit: Qt::Tool and Qt::Dialog
        // contain that bit as well and would pass a plain test for it.
        QCOMPARE(w->windowFlags() & Qt::WindowType_Mask,
                 Qt::Window); // not a tool window: it has a task-bar entry
        QCOMPARE(w->palette().color(QPalette::Window), QColor(0, 0, 0));
        // The picture is taller than its control, which is 2415 twips or 161 pixels high and
        // starts 64 pixels above the window's top edge. The window therefore shows just a part of
        // it.
        QCOMPARE(w->Picture1->picture().size(), QSize(256, 256));
    }

    void controlsSitAtTheirTwips_data() {
        // A row gives the control's name, its parent (empty for the window itself), its text, and
        // its left, top, width and height in twips from the parent's corner. Command1 at 120, 360
        // lies 8, 24 pixels into Frame1, which starts at 0, 88, so it appears at 8, 112 in the
        // window.
        addControlColumns();
        // clang-format off
        addControlRows("Form1", {
            {"Picture1", "", {}, {120, -960, 3855, 2415}},
            {"Frame2", "Picture1", "Frame2", {3960, 960, 15, 615}},
            {"Frame3", "Picture1", "Frame3", {2040, 2280, 855, 15}},
            {"Frame4", "Picture1", "Frame4", {2160, 2280, 615, 15}},
            {"Frame1", "", "Game Options", {0, 1320, 1935, 1815}},
            {"Command1", "Frame1", "New Wrestler", {120, 360, 1575, 375}},
            {"Command2", "Frame1", "Continue Career", {120, 840, 1575, 375}},
            {"Command3", "Frame1", "Arenas", {120, 1320, 1575, 375}},
            {"Frame5", "", "E-fed Options", {2040, 1320, 2175, 2775}},
            {"Command6", "Frame5", "Efed Attributes", {240, 360, 1575, 375}},
            {"Command7", "Frame5", "Rosters", {240, 840, 1575, 375}},
            {"Command8", "Frame5", "Gimmicks", {240, 1320, 1575, 375}},
            {"Command9", "Frame5", "Matches", {240, 1800, 1575, 375}},
            {"Command10", "Frame5", "Others", {240, 2280, 1575, 375}},
            {"Command4", "", "Exit GRX 4.0", {0, 3240, 975, 375}},
            {"Command12", "", "Web Browser", {960, 3240, 975, 375}},
            {"Command11", "", "Help File", {0, 3600, 1935, 255}},
            {"Command5", "", "Reset", {1200, 3840, 735, 255}},
            {"Label1", "", "Counter", {-240, 3840, 1575, 255}},
            // The count, the time and the date replace their layout texts at once.
            {"Label2", "", {}, {0, 4080, 1455, 255}},
            {"Label3", "", {}, {1560, 4080, 1335, 255}},
            {"Label4", "", {}, {3000, 4080, 1215, 255}},
        });
        // clang-format on
    }
    void controlsSitAtTheirTwips() {
        QFETCH(ControlRow, row);
        WorkDir dir;
        app::Form1* w = openMain();
        verifyControl(w, row);
        // For rows that are not push buttons findChild gives null, and the font check is skipped.
        if (auto* b = w->findChild<QPushButton*>(row.name)) {
            QCOMPARE(b->font().family(), QString("Arial"));
            QCOMPARE(b->font().pointSizeF(), 8.25);
        }
    }

    // Where a label overlaps a button or a frame, the button or frame is on
    // top: a click there reaches it, not the label.
    void labelsLieBeneathButtonsAndFrames_data() {
        // The points are pixels in the window, and the spans noted below include both ends: Reset
        // starts at 1200 / 15 = 80 and is 735 / 15 = 49 wide, so its last column is 128.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("hit");
        // Reset spans 80..128 x 256..272; Counter -16..88 x 256..272; the count 0..96 x 272..288.
        QTest::newRow("Reset under Counter") << QPoint(82, 260) << "Command5";
        // Row 272 is the last of Reset and the first of the count, and column 90 lies just past
        // the end of Counter at 88, so this point tests that one pair alone.
        QTest::newRow("Reset under the count") << QPoint(90, 272) << "Command5";
        // Help File spans 0..128 x 240..256.
        QTest::newRow("Help File under Counter") << QPoint(50, 256) << "Command11";
        // E-fed Options spans 136..280 x 88..272; the time 104..192 x 272..288.
        QTest::newRow("E-fed Options over the time") << QPoint(150, 272) << "Frame5";
        // The counter-check: column 40 is left of Reset and row 262 is below Help File. It shows
        // that childAt does find a label where nothing covers it, without which the rows above
        // would prove little.
        QTest::newRow("Counter alone") << QPoint(40, 262) << "Label1";
    }
    void labelsLieBeneathButtonsAndFrames() {
        QFETCH(QPoint, at);
        QFETCH(QString, hit);
        WorkDir dir;
        app::Form1* w = openMain();
        // childAt gives the innermost child at the point. For (150, 272) that is the frame itself,
        // since the lowest button in Frame5 ends above that row.
        QWidget* under = w->childAt(at);
        QVERIFY(under);
        QCOMPARE(under->objectName(), hit);
    }

    void looksOfFramesAndLabels() {
        WorkDir dir;
        app::Form1* w = openMain();
        QCOMPARE(w->Frame1->caption(), QString("Game Options"));
        QCOMPARE(w->Frame5->caption(), QString("E-fed Options"));
        for (ui::Frame* f : {w->Frame1, w->Frame5}) {
            QCOMPARE(f->font().family(), QString("Arial"));
            QCOMPARE(f->font().pointSizeF(), 12.0);
            QCOMPARE(f->palette().color(QPalette::WindowText), QColor(192, 192, 192));
            QCOMPARE(f->palette().color(QPalette::Window), QColor(0, 0, 0));
        }
        QCOMPARE(w->Picture1->palette().color(QPalette::Window), QColor(0, 0, 0));
        QCOMPARE(w->Label1->text(), QString("Counter"));
        QCOMPARE(w->Label1->font().pointSizeF(), 11.25);
        QCOMPARE(w->Label1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(w->Label1->palette().color(QPalette::WindowText), QColor(192, 192, 192));
        for (QLabel* l : {w->Label2, w->Label3, w->Label4}) {
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            QCOMPARE(l->font().pointSizeF(), 8.25);
        }
        for (QLabel* l : {w->Label1, w->Label2, w->Label3, w->Label4}) {
            QCOMPARE(l->font().family(), QString("Arial"));
            // An unfilled label lets what lies behind it show round its text.
            QVERIFY(!l->autoFillBackground());
        }
    }

    void loadCountsTheLaunch_data() {
        // The label shows the text up to a comma, and the file gets that number plus one: "5,9"
        // shows 5 and leaves 6. Without a number to raise, as with a missing file or "abc", an
        // empty line is saved.
        QTest::addColumn<QByteArray>("before"); // null: no data.dat
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("missing") << QByteArray() << "" << QByteArray("\r\n");
        QTest::newRow("7") << QByteArray("7\r\n") << "7" << QByteArray("8\r\n");
        QTest::newRow("5,9") << QByteArray("5,9\r\n") << "5" << QByteArray("6\r\n");
        QTest::newRow("abc") << QByteArray("abc\r\n") << "abc" << QByteArray("\r\n");
    }
    void loadCountsTheLaunch() {
        QFETCH(QByteArray, before);
        QFETCH(QString, label);
        QFETCH(QByteArray, after);
        WorkDir dir;
        if (!before.isNull())
            dir.write("data.dat", before);
        app::Form1* w = openMain();
        QCOMPARE(w->Label2->text(), label);
        // The window shows before its count is saved, which is done once it is drawn.
        QCOMPARE(dir.read("data.dat"), before.isNull() ? QByteArray() : before);
        // The save needs the window to be drawn, which happens in the event loop. QTRY_COMPARE
        // runs that loop until the file has changed or the time is up.
        QTRY_COMPARE(dir.read("data.dat"), after);
        QVERIFY(w->launchCountSaved());
    }

    // A main window that goes before it is ever drawn still counts its start.
    void aWindowGoneUndrawnStillCounts() {
        WorkDir dir;
        dir.write("data.dat", "7\r\n");
        QCOMPARE(openMain()->Label2->text(), QString("7"));
        // Nothing has waited on the event loop since the window opened, so it goes undrawn and has
        // to save on its way out. The reset is called here, and not left to cleanup(), because the
        // WorkDir must still exist for the file to be read.
        resetProgram();
        QCOMPARE(dir.read("data.dat"), QByteArray("8\r\n"));
    }

#ifdef Q_OS_WIN
    // A data.dat another program holds open without sharing it, or one
    // marked read-only: the window shows the count it could read, no box
    // says anything at the start and standard error tells why the count was
    // not saved; Reset's box names the file and why, and it keeps its bytes.
    void aDataDatThatCannotBeWrittenStaysAsItWas_data() {
        QTest::addColumn<bool>("held"); // else marked read-only
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("reason");
        // The two rows differ in what can be read: a file held without sharing cannot be read
        // either, so the label stays empty, while a read-only one still shows its 4.
        QTest::newRow("held open")
            << true << ""
            << "another program has it open and lets no other write it; close it there and try again";
        QTest::newRow("read-only") << false << "4"
                                   << "it is read-only";
    }
    void aDataDatThatCannotBeWrittenStaysAsItWas() {
        QFETCH(bool, held);
        QFETCH(QString, label);
        QFETCH(QString, reason);
        WorkDir dir;
        dir.write("data.dat", "4\r\n");
        Unwritable unwritable("data.dat", held);
        QVERIFY(unwritable.made());
        const QString why = "Cannot write file \"data.dat\": " + reason;
        ScriptedDialogs dialogs;
        // The expected warning is announced before the window opens, as it must be known when it
        // is issued. Qt Test also fails the test if the warning never comes, so this line is a
        // check in itself.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("The launch count was not saved: " + why));
        app::Form1* w = openMain();
        // launchCountSaved() turns true here although the write fails: it says that the attempt is
        // over. Waiting for it means that a box raised by the attempt would already be in the log.
        QTRY_VERIFY(w->launchCountSaved());
        QCOMPARE(w->Label2->text(), label);
        QCOMPARE(dialogs.log(), QStringList{});
        clickButton(w, "Command5");
        // The list holds the failure alone, so the usual message about the reseted counter must
        // not appear beside it.
        QCOMPARE(dialogs.messages(), QStringList{why});
        // Released before the read below, which could not open the file while it is held.
        unwritable.release();
        QCOMPARE(dir.read("data.dat"), QByteArray("4\r\n"));
        // A failed save must leave no temporary or partly written file beside data.dat.
        QCOMPARE(dir.files(), QStringList{"data.dat"});
        // Windows refuses to delete a read-only file, so the mark is taken off before the folder
        // goes.
        QVERIFY(QFile::setPermissions("data.dat", QFile::ReadOwner | QFile::WriteOwner));
    }
#else
    // A data.dat that would block the start (a FIFO) or read without end (a
    // link to /dev/zero): the window shows, the label is empty, no box says
    // anything; standard error tells why the count was not saved.
    void startsWhateverDataDatIs_data() {
        QTest::addColumn<SpecialEntry>("kind");
        QTest::newRow("FIFO") << SpecialEntry::Fifo;
        QTest::newRow("link to /dev/zero") << SpecialEntry::LinkToDevZero;
    }
    void startsWhateverDataDatIs() {
        QFETCH(SpecialEntry, kind);
        WorkDir dir;
        // Set up before the window opens: opening a FIFO that has no writer, or reading /dev/zero
        // to its end, would never return, and no check further down would be reached.
        Watchdog watchdog;
        makeSpecialEntry("data.dat", kind);
        ScriptedDialogs dialogs;
        // The pattern leaves the kind of file open, as it differs between the rows, but is
        // anchored at both ends so that the rest of the line must match.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^The launch count was not saved: Cannot write file "
                                                "\"data.dat\": it is a .*, not a regular file$"));
        app::Form1* w = openMain();
        QVERIFY(w->isVisible());
        QTRY_VERIFY(w->launchCountSaved());
        QCOMPARE(w->Label2->text(), QString());
        QCOMPARE(dialogs.log(), QStringList{});
        // The entry must still be what it was. A save that put a new file in its place would pass
        // the checks above and fail here.
        QVERIFY(isSpecialEntry("data.dat", kind));
    }

    // A data.dat planted as a link to a file outside the folder (a folder
    // passed on by someone else): the count shows, the file it leads to
    // keeps its bytes, and one line on standard error says why.
    void aLinkOutOfTheFolderIsNeverWrittenThrough() {
        WorkDir dir;
        const QString outside = dir.path() + "/bashrc";
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first line can be read as a count and the second must survive: a save through the
        // link would put 42 in place of the 41.
        file.write("41\nalias ls='ls -F'\n");
        file.close();
        QVERIFY(QFile::link(outside, "data.dat"));
        ScriptedDialogs dialogs;
        QTest::ignoreMessage(QtWarningMsg, qPrintable("The launch count was not saved: Cannot write file "
                                                      "\"data.dat\": it is a link to \"" +
                                                      outside + "\", outside the e-fed folder"));
        app::Form1* w = openMain();
        QTRY_VERIFY(w->launchCountSaved());
        // Reading through the link is allowed, and only the write is refused, so the label shows
        // 41.
        QCOMPARE(w->Label2->text(), QString("41"));
        QCOMPARE(dialogs.log(), QStringList{});
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("41\nalias ls='ls -F'\n"));
        // The link itself must stay too, and not be replaced by a regular data.dat holding the new
        // count.
        QCOMPARE(QFile::symLinkTarget("data.dat"), outside);
    }

#endif

    void resetWritesOneAndKeepsTheLabel() {
        WorkDir dir;
        dir.write("data.dat", "12\r\n");
        ScriptedDialogs dialogs;
        app::Form1* w = openMain();
        // Reset is clicked before the test has waited for this start's own save. That save would
        // write 13, and it must not come later and overwrite the 1.
        clickButton(w, "Command5");
        QCOMPARE(dialogs.log(),
                 QStringList{"message: The reseted counter will not be in effect, until you unload, "
                             "and reload this form"});
        // The reset touches the file and not the label, which keeps the count read when the window
        // opened.
        QCOMPARE(w->Label2->text(), QString("12"));
        QCOMPARE(dir.read("data.dat"), QByteArray("1\r\n"));
        // The next start shows 1 and leaves 2.
        resetProgram();
        QCOMPARE(dir.read("data.dat"), QByteArray("1\r\n")); // the reset took this start's place
        QCOMPARE(openMain()->Label2->text(), QString("1"));
        QTRY_COMPARE(dir.read("data.dat"), QByteArray("2\r\n"));
    }

    void resetThatCannotWriteSaysSo() {
        WorkDir dir;
        dir.write("data.dat", "4\r\n");
        ScriptedDialogs dialogs;
        app::Form1* w = openMain();
        // The file is taken away after the window has read its 4, so that the failure concerns the
        // reset and not the reading.
        QFile::remove("data.dat");
        QDir().mkdir("data.dat"); // a folder in its place cannot be written
        clickButton(w, "Command5");
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains("data.dat"), qPrintable(dialogs.messages().first()));
        // The success text must not stand in for the error: a reset that wrote nothing may not
        // claim that the counter was reset.
        QVERIFY(!dialogs.messages().first().startsWith("The reseted"));
        QCOMPARE(w->Label2->text(), QString("4"));
    }

    void clockShowsTimeAndDate() {
        WorkDir dir;
        app::Form1* w = openMain();
        // The interval depends on when the timer is armed: 300 ms past a full second leaves about
        // 700 ms. The bounds below therefore take any wait up to one second, with 1 ms to spare.
        QVERIFY(w->Timer1->isActive());
        // Armed for the next second, when the clock changes.
        QVERIFY2(w->Timer1->intervalMs() >= 1 && w->Timer1->intervalMs() <= 1001,
                 qPrintable(QString::number(w->Timer1->intervalMs())));
        // The hour may have one or two digits, and text may surround the time, because its format
        // can differ with the system's settings.
        QVERIFY2(w->Label3->text().contains(QRegularExpression("\\d{1,2}:\\d{2}:\\d{2}")),
                 qPrintable(w->Label3->text()));
        QVERIFY(w->Label4->text() != "Label4" && !w->Label4->text().isEmpty());
        const QString shown = w->Label3->text();
        QTRY_VERIFY_WITH_TIMEOUT(w->Label3->text() != shown, 2500);
        // It wakes about once a second for it, not at every few milliseconds.
        QSignalSpy ticks(w->Timer1, &QTimer::timeout);
        // A span of 2200 ms holds two or three changes of the second: at 0.9 and 1.9 s, or at 0.1,
        // 1.1 and 2.1 s. The limit of 4 leaves room for one extra wake-up, while a timer firing
        // every few milliseconds would give hundreds.
        QTest::qWait(2200);
        QVERIFY2(ticks.size() >= 2 && ticks.size() <= 4, qPrintable(QString::number(ticks.size())));
    }

    void idlesCheaply() {
        WorkDir dir;
        openMain();
        // Read after the window has been opened, so that the cost of building it is left out.
        const double cpu = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(2000);
        const double used = cpuSeconds() - cpu;
        // The limit is 5 % of the time that really passed, as a wait can overrun: 2000 ms allow
        // 0.1 s of processor time, and 2400 ms allow 0.12 s.
        QVERIFY2(used < 0.05 * wall.elapsed() / 1000.0, qPrintable(QString("%1 s of CPU in 2 s").arg(used)));
    }

    void doubleClickMinimizes_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("minimizes");
        const int left = Qt::LeftButton, right = Qt::RightButton, middle = Qt::MiddleButton;
        QTest::newRow("background") << "Form1" << left << true;
        QTest::newRow("Frame1") << "Frame1" << left << true;
        QTest::newRow("Frame5") << "Frame5" << left << true;
        QTest::newRow("banner") << "Picture1" << left << true;
        // Qt passes a mouse event that a label ignores on to its parent. These rows make sure that
        // such a double-click is not taken for one on the background.
        QTest::newRow("label") << "Label1" << left << false;
        QTest::newRow("clock") << "Label3" << left << false;
        QTest::newRow("right on background") << "Form1" << right << false;
        QTest::newRow("middle on background") << "Form1" << middle << false;
        QTest::newRow("right on Frame1") << "Frame1" << right << false;
        QTest::newRow("middle on Frame5") << "Frame5" << middle << false;
        QTest::newRow("right on banner") << "Picture1" << right << false;
        QTest::newRow("middle on banner") << "Picture1" << middle << false;
    }
    void doubleClickMinimizes() {
        QFETCH(QString, target);
        QFETCH(int, button);
        QFETCH(bool, minimizes);
        WorkDir dir;
        app::Form1* w = openMain();
        CONTROL(QWidget, on, w, target);
        // The bare background: below the banner, right of Exit, above the clock.
        const QPoint at = on == w ? QPoint(132, 150) : QPoint(on->width() / 2, on->height() - 3);
        // Three pixels above the lower edge is clear of the buttons inside the frames: Frame1 is
        // 121 pixels high, which gives row 118, and its last button ends before row 113.
        QTest::mouseDClick(on, Qt::MouseButton(button), {}, at);
        QCOMPARE(w->isMinimized(), minimizes);
    }

    void dragMovesOnlyFromTheBackground_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left on background") << "Form1" << int(Qt::LeftButton) << 1 << true;
        // The first steps stay below the drag distance: they count all the same.
        QTest::newRow("left on background, small steps") << "Form1" << int(Qt::LeftButton) << 10 << true;
        QTest::newRow("right on background") << "Form1" << int(Qt::RightButton) << 1 << false;
        QTest::newRow("left on label") << "Label2" << int(Qt::LeftButton) << 1 << false;
        QTest::newRow("left on frame") << "Frame1" << int(Qt::LeftButton) << 1 << false;
        QTest::newRow("left on banner") << "Picture1" << int(Qt::LeftButton) << 1 << false;
    }
    void dragMovesOnlyFromTheBackground() {
        QFETCH(QString, target);
        QFETCH(int, button);
        QFETCH(int, steps);
        QFETCH(bool, moves);
        WorkDir dir;
        app::Form1* w = openMain();
        CONTROL(QWidget, on, w, target);
        // Column 132 lies in the narrow gap between Game Options, whose last column is 128, and
        // E-fed Options, which starts at 136. Moving either frame can put this point on a control.
        const QPoint at = on == w ? QPoint(132, 150) : QPoint(on->width() / 2, on->height() - 3);
        const QPoint start = w->pos();
        // In ten steps the mouse moves by (3, 2) at a time. A window that dropped the first small
        // moves would end short of the full (30, 20).
        drag(on, at, QPoint(30, 20), Qt::MouseButton(button), steps);
        QCOMPARE(w->pos(), moves ? start + QPoint(30, 20) : start);
        // A grab left behind would draw the mouse events of later drags to the wrong widget.
        QVERIFY(!QWidget::mouseGrabber());
    }

    void everyButtonOpensItsWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("opens"); // empty: opens nothing
        QTest::addColumn<QStringList>("messages");
        // A null message means that no box is expected, while an empty `opens` means that no
        // window is. Plain character pointers let one table hold both.
        const struct {
            const char *button, *caption, *opens, *message;
        } rows[] = {
            {"Command1", "New Wrestler", "Form2", nullptr},
            {"Command2", "Continue Career", "Form14",
             "This Career is not operational yet,it is just a showcase demo."},
            {"Command3", "Arenas", "Form3", nullptr},
            {"Command6", "Efed Attributes", "Form6", nullptr},
            {"Command7", "Rosters", "Form4", nullptr},
            {"Command8", "Gimmicks", "Form5", nullptr},
            {"Command9", "Matches", "Form11", nullptr},
            {"Command10", "Others", "Form7", nullptr},
            {"Command12", "Web Browser", "Form19", nullptr},
            {"Command11", "Help File", "", "Not Yet Implented!"},
        };
        for (const auto& r : rows)
            QTest::newRow(r.caption) << r.button << r.caption << r.opens
                                     << (r.message ? QStringList{r.message} : QStringList());
    }
    void everyButtonOpensItsWindow() {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, opens);
        QFETCH(QStringList, messages);
        WorkDir dir;
        ScriptedDialogs dialogs;
        app::Form1* w = openMain();
        CONTROL(QPushButton, b, w, button);
        QCOMPARE(b->text(), caption);
        clickButton(w, button);
        QStringList open{"Form1"};
        if (!opens.isEmpty())
            open.append(opens);
        // The names are compared in text order, in which Form11 comes before Form7.
        open.sort();
        QCOMPARE(openWindowNames(), open);
        QCOMPARE(dialogs.messages(), messages);
    }

    void continueCareerOpensOnlyAfterItsMessage() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        clickButton(openMain(), "Command2");
        QCOMPARE(dialogs.log(),
                 QStringList{"message: This Career is not operational yet,it is just a showcase demo."});
        // The dialogs record which windows were open when each box appeared. Form1 alone in that
        // list proves that Form14 opened after the message and not behind it.
        QCOMPARE(dialogs.windowsOpen(), QList<QStringList>{QStringList{"Form1"}});
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form14"}));
    }

    void navigationOpensOneWindowEach() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        app::Form1* w = openMain();
        clickButton(w, "Command9");
        ui::Window* runMatch = ui::findForm("Form11");
        QVERIFY(runMatch);
        clickButton(w, "Command9");
        // The second click must find the window already open: the same pointer means that it was
        // neither doubled nor replaced.
        QCOMPARE(ui::findForm("Form11"), runMatch);
        clickButton(w, "Command10");
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form11", "Form7"}));
        QVERIFY(dialogs.log().isEmpty());
    }

    void closeRequestLeavesTheMainWindowAndExitEndsAll() {
        WorkDir dir;
        app::Form1* w = openMain();
        // close() returns false when the window turns the request down, so Exit is what ends the
        // program here.
        QVERIFY(!w->close());
        QVERIFY(ui::findForm("Form1"));
        // A second window is opened first, so that Exit has more to close than the main window.
        clickButton(w, "Command9");
        clickButton(w, "Command4");
        QVERIFY(openWindowNames().isEmpty());
    }
};

// This supplies a main() with a QApplication, which widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
