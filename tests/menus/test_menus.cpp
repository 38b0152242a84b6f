// SPDX-License-Identifier: GPL-3.0-or-later
// The Other Menu and Run Match windows: layout, navigation and messages.

#include "support/layout.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/window.h"

#include <QPushButton>
#include <QtTest>

// Clicks through two button menus, Form7 and Form11, and compares captions, positions in twips,
// open windows and the dialog log with literal tables. Each `_data` slot fills the rows for the
// slot of the same name, which Qt Test then runs once per row. Tests that click a button create
// their ScriptedDialogs first, so the log covers whatever the click brings up.
class TestMenus : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The five names are the windows that Form7's buttons open
    // in the table below; Form12 and Form16, reached from Form11, are not among them.
    void initTestCase() {
        startProgramForTests();
        registerStandIns({"Form8", "Form9", "Form10", "Form13", "Form18"});
    }
    // Qt Test calls this after every data row too, even when a check failed. The comparisons with
    // openWindowNames() list the exact windows, so they count on nothing being left open by the
    // row before.
    void cleanup() { resetProgram(); }

    // The buttons stand 480 twips apart and are 375 high, which leaves gaps of 105. The last ends
    // at 1920 + 375 = 2295, inside the 2415 given for the window.
    void otherMenuLayout() {
        ui::Window* menu = ui::openForm("Form7");
        verifyWindow(menu, "Other Menu", QRect(6240, 1665, 1560, 2415), false);
        verifyControls(menu, {
                                 {"Command1", "", "Referees", {0, 0, 1455, 375}},
                                 {"Command2", "", "Announcers", {0, 480, 1455, 375}},
                                 {"Command3", "", "Commentators", {0, 960, 1455, 375}},
                                 {"Command4", "", "Titles", {0, 1440, 1455, 375}},
                                 {"Command5", "", "Move List", {0, 1920, 1455, 375}},
                             });
    }

    void menuButtonsOpenTheirWindows_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("menuStays");
        // Plain C strings keep the table short; Qt Test stores a streamed `const char*` as a
        // QString, which is what the columns and QFETCH expect.
        const struct {
            const char *menu, *button, *caption, *opens;
            bool stays;
        } rows[] = {
            {"Form7", "Command1", "Referees", "Form8", false},
            {"Form7", "Command2", "Announcers", "Form9", false},
            {"Form7", "Command3", "Commentators", "Form10", false},
            {"Form7", "Command4", "Titles", "Form13", false},
            {"Form7", "Command5", "Move List", "Form18", false},
            {"Form11", "Command1", "Single Match", "Form12", true},
            {"Form11", "Command2", "Hardcore Match", "Form16", true},
        };
        // The menu is part of the row name because both menus have a Command1: "Form7 Referees"
        // against "Form11 Single Match".
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QString("%1 %2").arg(r.menu, r.caption)))
                << r.menu << r.button << r.caption << r.opens << r.stays;
    }
    void menuButtonsOpenTheirWindows() {
        QFETCH(QString, menu);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, opens);
        QFETCH(bool, menuStays);
        WorkDir dir;
        ScriptedDialogs dialogs;
        ui::Window* w = ui::openForm(menu);
        CONTROL(QPushButton, b, w, button);
        QCOMPARE(b->text(), caption);
        clickButton(w, button);
        // The expected windows are worked out from the row: Form7's Command1 leaves only Form8,
        // while Form11's Command1 leaves Form11 and Form12.
        QStringList open{opens};
        if (menuStays)
            open.append(menu);
        // The comparison is by position, so the expected names are put in the sorted order that
        // openWindowNames() is held to here.
        open.sort();
        QCOMPARE(openWindowNames(), open);
        QVERIFY(dialogs.log().isEmpty());
        // A menu that closed itself opens again the next time it is asked for.
        if (!menuStays) {
            QVERIFY(ui::openForm(menu));
            // Two windows: the one the button opened and the menu that is back.
            QCOMPARE(openWindowNames().size(), 2);
        }
    }

    void runMatchLayout_data() {
        // Qt Test needs the columns in place before the first row is added.
        addControlColumns();
        // Every button is 1455 x 255 twips, placed in its frame. There is no Command3.
        // clang-format off
        addControlRows("Form11", {
            {"Command1", "Frame1", "Single Match", {120, 240, 1455, 255}},
            {"Command2", "Frame1", "Hardcore Match", {120, 600, 1455, 255}},
            {"Command4", "Frame1", "Hell in a Cell", {120, 960, 1455, 255}},
            {"Command5", "Frame1", "Cage Match", {120, 1320, 1455, 255}},
            {"Command6", "Frame1", "Ladder Match", {120, 1680, 1455, 255}},
            {"Command7", "Frame1", "Title Match", {120, 2040, 1455, 255}},
            {"Command8", "Frame1", "Gimmick", {120, 2400, 1455, 255}},
            {"Command9", "Frame2", "Tag Team Match", {120, 240, 1455, 255}},
            {"Command10", "Frame2", "Hardcore Tag", {120, 600, 1455, 255}},
            {"Command11", "Frame2", "Tornado Tag ", {120, 960, 1455, 255}},
            {"Command12", "Frame2", "Cage Tag Match", {120, 1320, 1455, 255}},
            {"Command13", "Frame2", "Ladder Tag ", {120, 1680, 1455, 255}},
            {"Command14", "Frame2", "Backlot Brawl tag", {120, 2040, 1455, 255}},
            {"Command15", "Frame2", "Title Tag Match", {120, 2400, 1455, 255}},
            {"Command16", "Frame3", "Two on One", {120, 240, 1455, 255}},
            {"Command17", "Frame3", "Three on One", {120, 600, 1455, 255}},
            {"Command18", "Frame3", "Four on One", {120, 960, 1455, 255}},
            {"Command19", "Frame3", "3 on 2 tag match", {120, 1320, 1455, 255}},
            {"Command20", "Frame4", "Four Man Tourney", {120, 360, 1455, 255}},
            {"Command21", "Frame4", "Battle Royal", {120, 720, 1455, 255}},
        });
        // clang-format on
    }
    // One row for each button, so one misplaced button does not hide the result of the others.
    void runMatchLayout() {
        QFETCH(ControlRow, row);
        ui::Window* menu = ui::openForm("Form11");
        // The cast gives null for a control of another class, so a label with the right name and
        // place would still fail.
        QVERIFY(qobject_cast<QPushButton*>(control<QWidget>(menu, row.name)));
        verifyControl(menu, row);
        // The table can only describe controls that exist, so the gap in the numbering is checked
        // here.
        QVERIFY(!menu->findChild<QPushButton*>("Command3"));
    }

    void runMatchFrames() {
        ui::Window* menu = ui::openForm("Form11");
        verifyWindow(menu, "Run Match", QRect(1125, 2040, 5355, 2805), false);
        // Frames are 1695 wide at steps of 1800. Frame4 starts at 1680, 15 twips above the lower
        // edge of Frame3, and ends at 1680 + 1095 = 2775, level with Frame1 and Frame2.
        verifyControls(menu, {
                                 {"Frame1", "", "Single Matches", {0, 0, 1695, 2775}},
                                 {"Frame2", "", "Tag Team Matches", {1800, 0, 1695, 2775}},
                                 {"Frame3", "", "Handicap Matches", {3600, 0, 1695, 1695}},
                                 {"Frame4", "", "Tourneys", {3600, 1680, 1695, 1095}},
                             });
    }

    void unbuiltMatchTypesOnlyAnswer_data() {
        QTest::addColumn<QString>("button");
        // Command1 and Command2 open windows and Command3 does not exist, so the rows start at 4
        // and run to the last button of the layout table.
        for (int i = 4; i <= 21; ++i)
            QTest::newRow(qPrintable(QString("Command%1").arg(i))) << QString("Command%1").arg(i);
    }
    void unbuiltMatchTypesOnlyAnswer() {
        QFETCH(QString, button);
        ScriptedDialogs dialogs;
        clickButton(ui::openForm("Form11"), button);
        // The whole log is compared, so a second message or a prompt would fail as well.
        QCOMPARE(dialogs.log(), QStringList{"message: Not Yet Implented!"});
        QCOMPARE(openWindowNames(), QStringList{"Form11"});
    }

    void matchCardWindowsOpenBesideRunMatch() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        ui::Window* menu = ui::openForm("Form11");
        clickButton(menu, "Command1");
        // Kept so that the second press can be compared with this very window.
        ui::Window* singles = ui::findForm("Form12");
        QVERIFY(singles);
        clickButton(menu, "Command2");
        QCOMPARE(openWindowNames(), (QStringList{"Form11", "Form12", "Form16"}));
        // Pressed again: the open window comes forward, no second copy.
        clickButton(menu, "Command1");
        // The same pointer shows that the first window was reused; the count below shows that no
        // other was added.
        QCOMPARE(ui::findForm("Form12"), singles);
        QCOMPARE(openWindowNames().size(), 3);
        // Closing Run Match leaves the match card windows open.
        menu->close();
        QCOMPARE(openWindowNames(), (QStringList{"Form12", "Form16"}));
        QVERIFY(dialogs.log().isEmpty());
    }
};

// The tests create widgets, so they need the application object that this main sets up, not the
// one without a GUI.
QTEST_MAIN(TestMenus)
#include "test_menus.moc"
