// SPDX-License-Identifier: GPL-3.0-or-later
// The windowing layer: windows that exist at most once, border styles and
// twips, the scripted dialogs, and timers.

#include "support/program.h"
#include "support/scripteddialogs.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

namespace {

// Checks the windowing layer by driving the ui functions directly and reading back what they leave
// behind: widget state, geometry, drawn pixels, the dialog log and timer activity. Window tests go
// through the registry, which builds a Probe on demand, while the border, frame and timer tests
// construct their objects on the spot. The load count is shared by all tests, so a test that
// compares it sets it to zero first.
int loads = 0;

// A window with an editable box, to tell a kept window from a fresh one.
class Probe : public ui::Window {
public:
    Probe() : ui::Window("Probe", "Probe", ui::BorderStyle::FixedSingle, {1500, 1500, 3000, 1500}) {
        box = new QLineEdit(this);
        // Lookups by control name depend on this object name; the member pointer gives a second
        // route to the same box for comparison.
        box->setObjectName("Text1");
    }
    void load() override { ++loads; }
    QLineEdit* box;
};

} // namespace

class TestWindowing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        ui::WindowRegistry::instance().registerForm("Probe", [] { return new Probe; });
    }
    void cleanup() { resetProgram(); }

    void aMissingControlFailsTheTest() {
        ui::Window* w = ui::openForm("Probe");
        CONTROL(QLineEdit, found, w, "Text1");
        QCOMPARE(found, static_cast<Probe*>(w)->box);
        // Abort ends the test at the expected failure in the lookup below, so QFAIL is reached
        // only if that lookup lets a missing control pass.
        QEXPECT_FAIL("", "Probe has no Command9", Abort);
        CONTROL(QPushButton, missing, w, "Command9");
        QFAIL("a missing control went unnoticed");
    }

    void openingTwiceKeepsOneWindow() {
        loads = 0;
        auto* first = static_cast<Probe*>(ui::openForm("Probe"));
        QVERIFY(first && first->isVisible());
        first->box->setText("typed");
        // Minimized on purpose: the second open must also restore the window, not just return the
        // same pointer.
        first->showMinimized();
        auto* again = static_cast<Probe*>(ui::openForm("Probe"));
        QCOMPARE(again, first);
        QCOMPARE(again->box->text(), QString("typed"));
        QVERIFY(!again->isMinimized());
        QCOMPARE(loads, 1);
        QCOMPARE(openWindowNames(), QStringList{"Probe"});
    }

    void closingDiscardsTheWindow() {
        loads = 0;
        auto* first = static_cast<Probe*>(ui::openForm("Probe"));
        first->box->setText("typed");
        first->unload();
        QVERIFY(!ui::findForm("Probe"));
        // Opened again before the closed one is even deleted: a fresh window.
        auto* fresh = static_cast<Probe*>(ui::openForm("Probe"));
        // The closed window still occupies its memory, so a new object cannot have the same
        // address and the pointers can be compared.
        QVERIFY(fresh != first);
        QCOMPARE(fresh->box->text(), QString());
        QCOMPARE(loads, 2);
        // Closing windows never ends the program.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
    }

    void unknownWindowOpensNothing() {
        QVERIFY(!ui::openForm("Form99"));
        QVERIFY(openWindowNames().isEmpty());
    }

    // A frame one pixel thick shows as a thin line, caption or not.
    void aOnePixelFrameIsAThinLine() {
        QWidget window;
        window.resize(100, 40);
        // At 15 twips to the pixel this frame is 57 x 1 pixels, and the one below is 1 x 20.
        ui::Frame* across = ui::frame(&window, "Frame3", "Frame3", {0, 150, 855, 15});
        ui::Frame* down = ui::frame(&window, "Frame2", "Frame2", {900, 0, 15, 300});
        const QColor line = across->palette().color(QPalette::Dark);
        for (ui::Frame* f : {across, down}) {
            const QImage shown = f->grab().toImage();
            QCOMPARE(shown.size(), f->size());
            QCOMPARE(shown.pixel(0, 0), line.rgb());
            // The opposite end of the line: (56, 0) for the horizontal frame and (0, 19) for the
            // vertical one.
            QCOMPARE(shown.pixel(shown.width() - 1, shown.height() - 1), line.rgb());
        }
    }

    // A caption that fits the button inside its edge is drawn on one line,
    // whole, also where the style keeps a margin for the focus frame inside
    // the edge (the Windows style: three pixels a side); only a wider caption
    // breaks between words. The main window's 975-twip buttons, in Arial
    // 8.25, are the narrowest that must fit theirs.
    void aCaptionThatFitsItsButtonStaysOnOneLine_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("focusMargin");
        for (const char* caption : {"Exit GRX 4.0", "Web Browser"}) {
            QTest::addRow("%s", caption) << QString(caption) << false;
            QTest::addRow("%s, focus margin", caption) << QString(caption) << true;
        }
    }
    void aCaptionThatFitsItsButtonStaysOnOneLine() {
        QFETCH(QString, caption);
        QFETCH(bool, focusMargin);
        // Fusion, with the contents rectangle of a style that keeps a margin
        // for the focus frame.
        class FocusMarginStyle : public QProxyStyle {
        public:
            FocusMarginStyle() : QProxyStyle("Fusion") {}
            int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
                return m == PM_DefaultFrameWidth ? 1 : QProxyStyle::pixelMetric(m, o, w);
            }
            QRect subElementRect(SubElement e, const QStyleOption* o, const QWidget* w) const override {
                return e == SE_PushButtonContents ? o->rect.adjusted(4, 4, -4, -4)
                                                  : QProxyStyle::subElementRect(e, o, w);
            }
        };
        FocusMarginStyle marginStyle;
        QWidget window;
        window.resize(100, 40);
        QPushButton* button =
            ui::commandButton(&window, "Command4", caption, {0, 0, 975, 375}, ui::withFont("Arial", 8.25));
        if (focusMargin)
            button->setStyle(&marginStyle);
        const int edge = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const QFontMetrics fm(button->font());
        const bool fits = fm.horizontalAdvance(caption) <= button->width() - 2 * edge;
        // The caption's ink: the dark pixels inside the edge and the bevel.
        const QImage shown = button->grab().toImage();
        QRect ink;
        for (int y = edge + 1; y < shown.height() - edge - 1; ++y)
            for (int x = edge + 1; x < shown.width() - edge - 1; ++x)
                if (qGray(shown.pixel(x, y)) < 96)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(!ink.isEmpty(), "no caption drawn");
        const QString seen = QString("ink %1x%2 for a caption %3 px wide, %4 px a line")
                                 .arg(ink.width())
                                 .arg(ink.height())
                                 .arg(fm.horizontalAdvance(caption))
                                 .arg(fm.height());
        if (fits) {
            QVERIFY2(ink.height() <= fm.height(), qPrintable("broken: " + seen));
            QVERIFY2(ink.width() >= fm.horizontalAdvance(caption) * 9 / 10, qPrintable("cut: " + seen));
        } else {
            QVERIFY2(ink.height() > fm.height(), qPrintable("not broken: " + seen));
        }
    }

    void borderStylesAndTwips() {
        ui::Window none("A", "A", ui::BorderStyle::None, {2115, 1680, 4065, 4320});
        // Each twip value is divided by 15: 2115 / 15 = 141, 1680 / 15 = 112, 4065 / 15 = 271 and
        // 4320 / 15 = 288.
        QCOMPARE(none.geometry(), QRect(141, 112, 271, 288));
        QVERIFY(none.windowFlags() & Qt::FramelessWindowHint);

        ui::Window fixed("B", "Caption B", ui::BorderStyle::FixedSingle, {1125, 2040, 5355, 2805});
        QCOMPARE(fixed.geometry(), QRect(75, 136, 357, 187));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(fixed.minimumSize(), fixed.maximumSize());
        QVERIFY(!(fixed.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(fixed.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(fixed.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(fixed.windowTitle(), QString("Caption B"));

        ui::Window sizable("C", "C", ui::BorderStyle::Sizable, {2625, 1890, 4560, 5460});
        QCOMPARE(sizable.geometry(), QRect(175, 126, 304, 364));
        QVERIFY(sizable.windowFlags() & Qt::WindowMinMaxButtonsHint);
        QVERIFY(sizable.minimumSize() != sizable.maximumSize());
    }

    void scriptedDialogsRecordTheConversation() {
        ScriptedDialogs dialogs;
        dialogs.answer("first");
        QCOMPARE(ui::inputBox("Q1"), QString("first"));
        ui::messageBox("M1");
        QCOMPARE(ui::inputBox("Q2"), QString()); // no answer left: a fault
        QCOMPARE(dialogs.log(), (QStringList{"input: Q1", "message: M1", "input: Q2"}));
        QVERIFY(dialogs.faults().contains("Q2"));
    }

    void timerIntervalZeroStops() {
        // Declared before the timer so that it is destroyed after it; a parent that went first
        // would try to delete a child living on the stack.
        QObject owner;
        ui::Timer timer(&owner, "Timer1", 1);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.objectName(), QString("Timer1"));
        int ticks = 0;
        connect(&timer, &QTimer::timeout, &owner, [&ticks] { ++ticks; });
        // Waits in a running event loop; a second tick shows that the timer repeats.
        QTRY_VERIFY(ticks >= 2);
        // A plain QTimer with interval zero fires whenever the event loop is idle, but here zero
        // must switch the timer off, and a later nonzero interval must start it again without a
        // call to start.
        timer.setIntervalMs(0);
        QVERIFY(!timer.isActive());
        timer.setIntervalMs(1000);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 1000);
    }
};

QTEST_MAIN(TestWindowing)
#include "test_windowing.moc"
