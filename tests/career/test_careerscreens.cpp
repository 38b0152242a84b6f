// SPDX-License-Identifier: GPL-3.0-or-later
// The three career screens: their layouts, their lists read once at load, and
// the walk from the main window through them and back.

#include "app/windows/form1.h"
#include "career/windows/form14.h"
#include "career/windows/form15.h"
#include "career/windows/form17.h"
#include "support/layout.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

using career::Form14;
using career::Form15;
using career::Form17;

// Compared with the whole dialog log, so it must match character for character, including the
// missing space after the comma.
const QString kShowcase = "message: This Career is not operational yet,it is just a showcase demo.";

// The cast is unchecked: W must be the class behind `form` or a base of it, as ui::Window is in
// the layout tests. A window that does not show is only warned about, since QVERIFY cannot be used
// in a function that returns a value.
template <class W> W* openScreen(const QString& form) {
    auto* w = static_cast<W*>(ui::openForm(form));
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("%s was not shown", qPrintable(form));
    return w;
}

// What the user sees of a screen's boxes, labels and lists.
QStringList contents(QWidget* w) {
    // findChildren also goes down into frames and keeps the same order while the widgets stay the
    // same, so two results can be compared as lists. Which item is selected is not recorded, so
    // choosing one makes no difference by itself.
    QStringList seen;
    for (const QLineEdit* t : w->findChildren<QLineEdit*>())
        seen << t->objectName() + "=" + t->text();
    for (const QLabel* l : w->findChildren<QLabel*>())
        seen << l->objectName() + "=" + l->text();
    for (const QListWidget* l : w->findChildren<QListWidget*>()) {
        QStringList items;
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text();
        // A list named List1 with the items a and b gives "List1=a|b", and an empty one gives
        // "List1=".
        seen << l->objectName() + "=" + items.join('|');
    }
    return seen;
}

} // namespace

// Each case that opens a screen first makes a folder of its own, so the lists start from known
// contents.
class TestCareerScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    // The folder and the dialogs are local to a case and have ended by the time this runs, while
    // windows the case left open are still there.
    void cleanup() { resetProgram(); }

    void windows_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        // Left, top, width and height in twips. At 15 twips to a pixel, the 4545 by 2775 of Form14
        // come to 303 by 185 pixels.
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("sizable");
        QTest::newRow("Form14") << "Form14"
                                << "Continue Career" << QRect(1335, 1965, 4545, 2775) << false;
        QTest::newRow("Form15") << "Form15"
                                << "Setup Match" << QRect(1560, 975, 6660, 5430) << true;
        QTest::newRow("Form17") << "Form17"
                                << "Your Match Sir!" << QRect(510, 390, 6765, 7560) << false;
    }
    void windows() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QRect, area);
        QFETCH(bool, sizable);
        WorkDir dir;
        // The base class is enough here, as only the window itself is looked at and its type
        // changes from row to row.
        ui::Window* w = openScreen<ui::Window>(form);
        verifyWindow(w, caption, area, sizable);
        // Only Form15 gets here: its 6660 by 5430 twips are 444 by 362 pixels, so it is resized to
        // 484 by 392.
        if (sizable) {
            const QSize size = pixelsOfTwips(area).size();
            w->resize(size.width() + 40, size.height() + 30);
            // Compared at once, so no size limit of the window may hold the new size back.
            QCOMPARE(w->size(), size + QSize(40, 30));
            w->showMaximized();
            // Maximizing is up to the window system and may be reported later, hence the repeated
            // try.
            QTRY_VERIFY(w->isMaximized());
        }
    }

    void controls_data() {
        // The columns must exist before the first row is added. A row gives the control's name,
        // the name of its parent (empty for the window itself), its text, and its place in twips,
        // counted from the parent's corner.
        addControlColumns();
        // clang-format off
        addControlRows("Form14", {
            {"File1", "", "", {0, 0, 1935, 2790}},
            {"Frame1", "", "Your Player", {2040, 0, 2415, 2775}},
            {"Text1", "Frame1", "", {120, 240, 1935, 285}},
            {"Text2", "Frame1", "", {120, 600, 1935, 285}},
            {"Text3", "Frame1", "", {120, 960, 1935, 285}},
            {"Text4", "Frame1", "", {120, 1320, 1935, 285}},
            {"Text5", "Frame1", "", {120, 1680, 1935, 285}},
            {"Text6", "Frame1", "", {120, 2040, 1935, 285}},
            {"Command1", "Frame1", "Continue Career", {120, 2400, 1935, 255}},
            // Below the bottom edge of the fixed window: never seen.
            {"Frame2", "", "Load Career", {2040, 2760, 2415, 1095}},
            {"Text7", "Frame2", "", {120, 240, 1935, 285}},
            {"Command2", "Frame2", "Load", {120, 720, 1935, 255}},
            {"File2", "", "", {0, 2880, 1935, 1035}},
        });
        // Shape1 covers the left part of the window, and the controls from Label7 to File2 lie
        // within its outline; Label1 to Label6 and the buttons stand to the right of it.
        addControlRows("Form15", {
            {"Shape1", "", "", {0, 0, 4935, 5415}},
            {"Label7", "", "Next Opponent", {120, 120, 1215, 255}},
            {"Label8", "", "", {1440, 120, 3015, 255}},
            {"Label9", "", "Select Arena", {1560, 480, 1215, 255}},
            {"File1", "", "", {120, 840, 4695, 840}},
            {"Text1", "", "Wager Money (atleast 5 dollars)", {120, 1800, 2535, 285}},
            {"Label10", "", "Select Move List", {1560, 2160, 1335, 255}},
            {"File2", "", "", {120, 2520, 4695, 840}},
            {"Label1", "", "Name", {5040, 0, 1575, 255}},
            {"Label2", "", "Finisher", {5040, 360, 1575, 255}},
            {"Label3", "", "Energy", {5040, 720, 1575, 255}},
            {"Label4", "", "Money", {5040, 1080, 1575, 255}},
            {"Label5", "", "Wins", {5040, 1440, 1575, 255}},
            {"Label6", "", "Losses", {5040, 1800, 1575, 255}},
            {"Command1", "", "Wrestle Next Match", {5040, 2400, 1575, 255}},
            {"Command3", "", "Back to GRX", {5040, 2760, 1575, 255}},
        });
        // The three frames overlap by 15 twips, one pixel: Frame1 ends at 3240 + 1575 = 4815 and
        // Frame3 begins at 4800; Frame3 ends at 6495 and Frame2 begins at 6480. A tidier number
        // would fail the row.
        addControlRows("Form17", {
            {"List1", "", "", {0, 0, 6615, 3180}},
            {"Frame1", "", "You", {0, 3240, 2535, 1575}},
            {"Label1", "Frame1", "Name", {120, 240, 2175, 255}},
            {"Label2", "Frame1", "Energy", {120, 600, 1335, 255}},
            {"Label3", "Frame1", "Money", {1440, 600, 975, 255}},
            {"Label4", "Frame1", "Wins", {120, 960, 855, 255}},
            {"Label13", "Frame1", "Loses", {1200, 960, 975, 255}},
            {"Frame3", "", "Match Statistics", {0, 4800, 2535, 1695}},
            {"Label7", "Frame3", "Money Wagered (you)", {120, 240, 1695, 255}},
            {"Label8", "Frame3", "Money Earned", {120, 600, 1095, 255}},
            {"Label11", "Frame3", "", {1200, 600, 975, 255}},
            {"Label9", "Frame3", "Arena", {120, 960, 2055, 255}},
            {"Label10", "Frame3", "Match Rating", {120, 1320, 975, 255}},
            {"Label12", "Frame3", "", {1080, 1320, 1095, 255}},
            {"Frame2", "", "Opponent", {0, 6480, 2535, 1095}},
            {"Label5", "Frame2", "Name", {120, 240, 2175, 255}},
            {"Label6", "Frame2", "Energy", {120, 720, 2295, 255}},
            {"List2", "", "", {2640, 3240, 4095, 3375}},
            {"Command1", "", "Try Move!", {3840, 6720, 1695, 375}},
        });
        // clang-format on
    }
    void controls() {
        QFETCH(QString, form);
        QFETCH(ControlRow, row);
        WorkDir dir;
        ui::Window* w = openScreen<ui::Window>(form);
        verifyControl(w, row);
        // Looked up as a plain QWidget, whatever its real class; the casts below then choose the
        // check that fits its kind.
        auto* c = control<QWidget>(w, row.name);
        QVERIFY(c);
        // verifyControl has checked the texts of frames, boxes, labels and buttons.
        const bool hasText = qobject_cast<ui::Frame*>(c) || qobject_cast<QLineEdit*>(c) ||
                             qobject_cast<QLabel*>(c) || qobject_cast<QPushButton*>(c);
        // Asked before the plain list, so that a file list box is judged by its file names even if
        // it is a QListWidget as well.
        if (auto* files = qobject_cast<ui::FileListBox*>(c))
            QCOMPARE(files->names(), QStringList{}); // the sample folder holds none of these kinds
        else if (auto* list = qobject_cast<QListWidget*>(c))
            QCOMPARE(list->count(), 0);
        else if (!hasText)
            QVERIFY2(qobject_cast<ui::Shape*>(c), qPrintable(row.name + " is of no known kind"));
    }

    void shapeLiesBehindAndTakesNoClicks() {
        WorkDir dir;
        auto* w = openScreen<Form15>("Form15");
        // Qt paints siblings in the order of the child list, so the first child lies beneath all
        // the others.
        QCOMPARE(w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first(), w->Shape1);
        // The place in the stack settles only what is painted on top; this attribute keeps the
        // shape from taking the mouse where nothing else covers it.
        QVERIFY(w->Shape1->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A click through the outline reaches the list it encloses.
        QCOMPARE(w->childAt(w->File1->geometry().center()), w->File1->viewport());
    }

    void loadCareerPartIsOutOfSight() {
        WorkDir dir;
        auto* w = openScreen<Form14>("Form14");
        // File2 starts at 2880 twips, which is pixel 192, and the window is only 185 pixels high.
        QVERIFY(!w->rect().intersects(w->File2->geometry()));
        // Frame2 starts at 2760 twips, which is pixel 184, so exactly one row of it falls inside
        // the window.
        QCOMPARE(w->rect().intersected(w->Frame2->geometry()).height(), 1);
    }

    void listsAreReadOnceAtLoad() {
        WorkDir dir;
        // One file for each of the four lists and one, other.wre, that belongs in none. They are
        // written before a screen opens, since that is when the lists are read.
        for (const char* name : {"champ.wpf", "old.sav", "garden.are", "moves.gml", "other.wre"})
            dir.write(name, "x\r\n");
        auto* f14 = openScreen<Form14>("Form14");
        QCOMPARE(f14->File1->names(), QStringList{"champ.wpf"});
        QCOMPARE(f14->File2->names(), QStringList{"old.sav"});
        auto* f15 = openScreen<Form15>("Form15");
        QCOMPARE(f15->File1->names(), QStringList{"garden.are"});
        QCOMPARE(f15->File2->names(), QStringList{"moves.gml"});

        // A player saved while the screens are open does not show.
        for (const char* name : {"new.wpf", "new.sav", "new.are", "new.gml"})
            dir.write(name, "x\r\n");
        // More than a second, which gives a list that polled or watched the folder time to change.
        QTest::qWait(1200);
        QCOMPARE(f14->File1->names(), QStringList{"champ.wpf"});
        QCOMPARE(f14->File2->names(), QStringList{"old.sav"});
        QCOMPARE(f15->File1->names(), QStringList{"garden.are"});
        QCOMPARE(f15->File2->names(), QStringList{"moves.gml"});

        // Opened afresh, they read the directory anew.
        f14->unload();
        f15->unload();
        // The pointers are taken anew, because those from before unload() may no longer be used.
        f14 = openScreen<Form14>("Form14");
        f15 = openScreen<Form15>("Form15");
        // The names come sorted, not in the order they were written: new.wpf follows champ.wpf,
        // but new.sav comes before old.sav.
        QCOMPARE(f14->File1->names(), (QStringList{"champ.wpf", "new.wpf"}));
        QCOMPARE(f14->File2->names(), (QStringList{"new.sav", "old.sav"}));
        QCOMPARE(f15->File1->names(), (QStringList{"garden.are", "new.are"}));
        QCOMPARE(f15->File2->names(), (QStringList{"moves.gml", "new.gml"}));
    }

    void choosingAndTryMoveChangeNothing() {
        WorkDir dir;
        dir.write("champ.wpf", "Sting\r\n750\r\n");
        dir.write("garden.are", "Garden\r\n");
        ScriptedDialogs dialogs;
        auto* f14 = openScreen<Form14>("Form14");
        auto* f15 = openScreen<Form15>("Form15");
        auto* f17 = openScreen<Form17>("Form17");
        // Taken once all three screens are open, so that only the two choices and the click lie
        // between these and the second look.
        const QStringList seen14 = contents(f14);
        const QStringList seen15 = contents(f15);
        const QStringList seen17 = contents(f17);
        chooseFile(f14->File1, "champ.wpf");
        chooseFile(f15->File1, "garden.are");
        clickButton(f17, "Command1");
        QCOMPARE(contents(f14), seen14);
        QCOMPARE(contents(f15), seen15);
        QCOMPARE(contents(f17), seen17);
        // The click may not open a window either, nor close one of the three.
        QCOMPARE(openWindowNames(), (QStringList{"Form14", "Form15", "Form17"}));
        QCOMPARE(dialogs.log(), QStringList());
        // No file is written. The main window is not opened in this case, so its launch counter
        // does not appear here.
        QCOMPARE(dir.files(), (QStringList{"champ.wpf", "garden.are"}));

        auto* timer = f17->findChild<ui::Timer*>("Timer1");
        QVERIFY(timer);
        QCOMPARE(timer->intervalMs(), 6000);
        // Still running after the click on "Try Move!", so the button does not stop it.
        QVERIFY(timer->isActive());
    }

    // Main window, "Continue Career", its message, "Continue Career",
    // "Wrestle Next Match" and "Back to GRX", in an empty folder.
    void walkThroughTheScreens() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        auto* main = openScreen<app::Form1>("Form1");
        // The counter is saved some time after the window shows. Read too early, data.dat would be
        // missing or old, and the comparison at the end would fail for the wrong reason.
        QTRY_VERIFY(main->launchCountSaved());
        const QByteArray counter = dir.read("data.dat");

        clickButton(main, "Command2");
        // The message has been shown and answered by the time the click returns, and exactly once.
        QCOMPARE(dialogs.log(), QStringList{kShowcase});
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form14"}));
        auto* f14 = static_cast<Form14*>(ui::findForm("Form14"));
        QCOMPARE(f14->File1->names(), QStringList());
        QCOMPARE(f14->File2->names(), QStringList());

        clickButton(f14, "Command1");
        // Form14 gives way to Form15, while the main window stays. The change need not be finished
        // when the click returns, so it is tried repeatedly.
        QTRY_COMPARE(openWindowNames(), (QStringList{"Form1", "Form15"}));
        auto* f15 = static_cast<Form15*>(ui::findForm("Form15"));
        QCOMPARE(f15->File1->names(), QStringList());
        QCOMPARE(f15->File2->names(), QStringList());

        clickButton(f15, "Command1");
        // Unlike the step before, this one leaves the screen it came from open.
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form15", "Form17"}));
        auto* f17 = ui::findForm("Form17");
        // A second "Wrestle Next Match" brings the open one forward unchanged.
        f17->findChild<QListWidget*>("List1")->addItem("kept");
        clickButton(f15, "Command1");
        // The same pointer, and the added item still in its list: the window was neither replaced
        // nor loaded again.
        QCOMPARE(ui::findForm("Form17"), f17);
        QCOMPARE(f17->findChild<QListWidget*>("List1")->count(), 1);

        // "Back to GRX" closes Setup Match only; the main window is the same
        // one, not loaded again (its launch counter is not counted twice).
        clickButton(f15, "Command3");
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form17"}));
        QCOMPARE(ui::findForm("Form1"), main);
        // Activation comes from the window system and may arrive after the click has returned.
        QTRY_COMPARE(QApplication::activeWindow(), main);
        // Loading the main window again would have counted one more launch and changed this file.
        QCOMPARE(dir.read("data.dat"), counter);
        // Still the one message from the start, so no later step of the walk showed another.
        QCOMPARE(dialogs.log(), QStringList{kShowcase});
    }

    void newWrestlerOpensGamePlayers() {
        WorkDir dir;
        // Only a button is needed from the main window, so the base class will do and app::Form1
        // is not named.
        clickButton(openScreen<ui::Window>("Form1"), "Command1");
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form2"}));
    }
};

QTEST_MAIN(TestCareerScreens)
#include "test_careerscreens.moc"
