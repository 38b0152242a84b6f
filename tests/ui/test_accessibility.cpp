// SPDX-License-Identifier: GPL-3.0-or-later
// Working the windows by keyboard and screen reader: each window's Tab order
// follows its layout from the top left and stops only at controls the user can
// see, every control it stops at has a name that says what it holds, and
// buttons and lists answer the keyboard.

#include "browser/fakeengine.h"
#include "browser/form19.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/filelistbox.h"
#include "ui/window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A control of a window and the name a screen reader reads for it.
using Stop = QPair<QString, QString>;
using Stops = QList<Stop>;

QString readName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

ui::Window* openActive(const QString& form) {
    ui::Window* w = ui::openForm(form);
    if (w && !QTest::qWaitForWindowActive(w))
        return nullptr;
    return w;
}

FakeEngine engine;

// Boxes, lists and pictures: the controls that show no caption of their own.
bool showsNoCaption(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const ui::PictureBox*>(w);
}

// A window with a box above its top edge, one inside and one hidden.
class Edges : public ui::Window {
public:
    Edges() : ui::Window("Edges", "Edges", ui::BorderStyle::FixedSingle, {1500, 1500, 3000, 1500}) {
        above = ui::textBox(this, "Text1", "above", {120, -600, 1500, 285});
        inside = ui::textBox(this, "Text2", "inside", {120, 240, 1500, 285});
        hidden = ui::textBox(this, "Text3", "hidden", {120, 600, 1500, 285});
        hidden->hide();
    }
    QLineEdit* above;
    QLineEdit* inside;
    QLineEdit* hidden;
};

QWidget* focused() { return QApplication::focusWidget(); }

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        // The browser window on an engine that loads nothing.
        ui::WindowRegistry::instance().registerForm("Form19", [] { return new browser::Form19(engine); });
        ui::WindowRegistry::instance().registerForm("Edges", [] { return new Edges; });
    }
    void cleanup() { resetProgram(); }

    // `tabs`: the controls in Tab order from the one that has the focus when
    // the window opens; `shown`: controls Tab passes over, such as labels.
    void tabOrderAndNames_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<Stops>("tabs");
        QTest::addColumn<Stops>("shown");

        // The launch counter label reads the count it shows (data.dat holds 41).
        QTest::newRow("Form1 main window")
            << "Form1" << Stops{{"Command1", "New Wrestler"}, {"Command2", "Continue Career"},
                                {"Command3", "Arenas"},       {"Command6", "Efed Attributes"},
                                {"Command7", "Rosters"},      {"Command8", "Gimmicks"},
                                {"Command9", "Matches"},      {"Command10", "Others"},
                                {"Command4", "Exit GRX 4.0"}, {"Command12", "Web Browser"},
                                {"Command11", "Help File"},   {"Command5", "Reset"}}
            << Stops{{"Form1", "GRX 4.0 - Tavrin"},
                     {"Label1", "Counter"},
                     {"Label2", "41"},
                     {"Frame1", "Game Options"},
                     {"Frame5", "E-fed Options"},
                     {"Picture1", "GRX 4.0"},
                     // Thin lines: their captions are never drawn, so never read.
                     {"Frame2", ""},
                     {"Frame3", ""},
                     {"Frame4", ""}};

        QTest::newRow("Form7 Other Menu") << "Form7"
                                          << Stops{{"Command1", "Referees"},
                                                   {"Command2", "Announcers"},
                                                   {"Command3", "Commentators"},
                                                   {"Command4", "Titles"},
                                                   {"Command5", "Move List"}}
                                          << Stops{{"Form7", "Other Menu"}};

        QTest::newRow("Form11 Run Match") << "Form11"
                                          << Stops{{"Command1", "Single Match"},
                                                   {"Command2", "Hardcore Match"},
                                                   {"Command4", "Hell in a Cell"},
                                                   {"Command5", "Cage Match"},
                                                   {"Command6", "Ladder Match"},
                                                   {"Command7", "Title Match"},
                                                   {"Command8", "Gimmick"},
                                                   {"Command9", "Tag Team Match"},
                                                   {"Command10", "Hardcore Tag"},
                                                   {"Command11", "Tornado Tag "},
                                                   {"Command12", "Cage Tag Match"},
                                                   {"Command13", "Ladder Tag "},
                                                   {"Command14", "Backlot Brawl tag"},
                                                   {"Command15", "Title Tag Match"},
                                                   {"Command16", "Two on One"},
                                                   {"Command17", "Three on One"},
                                                   {"Command18", "Four on One"},
                                                   {"Command19", "3 on 2 tag match"},
                                                   {"Command20", "Four Man Tourney"},
                                                   {"Command21", "Battle Royal"}}
                                          << Stops{{"Frame1", "Single Matches"},
                                                   {"Frame2", "Tag Team Matches"},
                                                   {"Frame3", "Handicap Matches"},
                                                   {"Frame4", "Tourneys"}};

        // Lists by their frames, the boxes by the label to their left; the two
        // name boxes under the lists by the wrestler they show.
        const Stops matchCard{
            {"File1", "Wrestler 1"}, {"File2", "Wrestler 2"},  {"File3", "Referee"},
            {"File4", "Announcer"},  {"File5", "Commentator"}, {"Text1", "Wrestler 1"},
            {"Text2", "Wrestler 2"}, {"Text3", "Referee:"},    {"Command1", "Run and Save Match"},
            {"Text4", "Announcer:"}, {"Text5", "Commentator:"}};
        QTest::newRow("Form12 Singles Match") << "Form12" << matchCard << Stops{{"Label1", "VS"}};
        QTest::newRow("Form16 Hardcore Match")
            << "Form16" << matchCard << Stops{{"Form16", "Hardcore Match"}};

        // Boxes by the text they are laid out with; an empty box by its frame;
        // a list with neither label nor frame by the files it lists.
        QTest::newRow("Form4 E-fed Rosters")
            << "Form4"
            << Stops{{"File1", "Wrestler files"},
                     {"Text1", "Name"},
                     {"Text4", "Height"},
                     {"Text2", "Finisher"},
                     {"Text5", "Weight"},
                     {"Text3", "Hometown"},
                     {"Command1", "Save Wrestler"},
                     {"Text6", "Delete Wrestler"},
                     {"Command2", "Delete Wrestler"}}
            << Stops{{"Frame1", "Make Wrestler"}, {"Frame2", "Delete Wrestler"}};

        QTest::newRow("Form5 Gimmicks")
            << "Form5"
            << Stops{{"File1", "Gimmick files"},   {"Text1", "Moves (1-10)"},   {"Text2", "Gimmick Name"},
                     {"Command1", "Save Gimmick"}, {"Text3", "Delete Gimmick"}, {"Command2", "Delete"}}
            << Stops{{"Frame1", "Make Gimmick"}, {"Frame2", "Delete Gimmick"}};

        // The save boxes lie over the "Save Player" frame but not in it: rows
        // across the window.
        QTest::newRow("Form2 Game Players") << "Form2"
                                            << Stops{{"File1", "Career player files"},
                                                     {"Text1", "Wrestler's Name"},
                                                     {"Text4", "Money (1000-5000)"},
                                                     {"Text2", "Energy (500-1000)"},
                                                     {"Text5", "Wins"},
                                                     {"Command1", "Save Wrestler"},
                                                     {"Text3", "Wrestlers Finisher"},
                                                     {"Text6", "Loses"},
                                                     {"Text7", "Delete Player"},
                                                     {"Command2", "Delete"}}
                                            << Stops{{"Frame1", "Save Player"}, {"Frame2", "Delete Player"}};

        // The view boxes by the federation field each shows.
        QTest::newRow("Form6 Efed Attributes")
            << "Form6"
            << Stops{{"File1", "Federation files"},
                     {"Text1", "Presidents Name"},
                     {"Text5", "Presidents Email"},
                     {"Text2", "E-fed Initials"},
                     {"Text4", "Web URL"},
                     {"Text3", "Efed Name"},
                     {"Command1", "Save E-fed"},
                     {"Text11", "Delete E-fed"},
                     {"Command2", "Delete"},
                     {"Text6", "President's name"},
                     {"Text10", "President's e-mail"},
                     {"Text7", "E-fed initials"},
                     {"Text9", "Web URL"},
                     {"Text8", "E-fed name"}}
            << Stops{{"Frame1", "Make E-fed"}, {"Frame3", "Delete E-fed"}, {"Frame2", "View E-fed"}};

        QTest::newRow("Form18 Move Lists")
            << "Form18"
            << Stops{{"File1", "Move list files"},
                     {"Command1", "Add"},
                     {"Combo1", "View Move List"},
                     {"Text1", "Delete Move List"},
                     {"Command2", "Delete"}}
            << Stops{
                   {"Frame1", "Add Move List"}, {"Frame2", "View Move List"}, {"Frame3", "Delete Move List"}};

        // The staff family: the save button beside the boxes in Form8, below
        // them in Form9 and Form10.
        QTest::newRow("Form8 Referees")
            << "Form8"
            << Stops{{"File1", "Referee files"},   {"Text1", "Ref's Name"}, {"Command1", "Save Referee"},
                     {"Text2", "Heel(h) Face(f)"}, {"Text3", "Delete Ref"}, {"Command2", "Delete"}}
            << Stops{{"Frame1", "Make a Ref"}, {"Frame2", "Delete Ref"}};
        QTest::newRow("Form9 Announcers")
            << "Form9" << Stops{{"File1", "Announcer files"},  {"Text1", "Announcers Name"},
                                {"Text2", "Heel(h) Face(f)"},  {"Command1", "Save Announcer"},
                                {"Text3", "Delete Announcer"}, {"Command2", "Delete"}}
            << Stops{{"Frame1", "Make an Announcer"}, {"Frame2", "Delete Announcer"}};
        QTest::newRow("Form10 Commentators")
            << "Form10" << Stops{{"File1", "Commentator files"},  {"Text1", "commentator's Name"},
                                 {"Text2", "Heel(h) Face(f)"},    {"Command1", "Save commentator"},
                                 {"Text3", "Delete commentator"}, {"Command2", "Delete"}}
            << Stops{{"Frame1", "Make a Commentator"}, {"Frame2", "Delete commentator"}};

        QTest::newRow("Form3 Arenas")
            << "Form3"
            << Stops{{"File1", "Arena files"},   {"Text1", "Arena Name"},   {"Text2", "Maxium Compacity"},
                     {"Command1", "Save Arena"}, {"Text3", "Delete Arena"}, {"Command2", "Delete Arena"}}
            << Stops{{"Frame1", "Make Arena"}, {"Frame2", "Delete Arena"}};
        QTest::newRow("Form13 Titles") << "Form13"
                                       << Stops{{"File1", "Title files"},
                                                {"Text1", "Title Name"},
                                                {"Command1", "Save Title"},
                                                {"Text2", "Delete Title"},
                                                {"Command2", "Delete"}}
                                       << Stops{{"Frame1", "Create Title"}, {"Frame2", "Delete Title"}};

        // The player's boxes by the career player field each would show. The
        // "Load Career" frame and the .sav list lie below the window's edge, as
        // laid out: Tab never stops there.
        QTest::newRow("Form14 Continue Career") << "Form14"
                                                << Stops{{"File1", "Career player files"},
                                                         {"Text1", "Name"},
                                                         {"Text2", "Energy"},
                                                         {"Text3", "Finisher"},
                                                         {"Text4", "Money"},
                                                         {"Text5", "Wins"},
                                                         {"Text6", "Loses"},
                                                         {"Command1", "Continue Career"}}
                                                << Stops{{"Frame1", "Your Player"},
                                                         {"Frame2", "Load Career"},
                                                         {"Text7", "Load Career"},
                                                         {"Command2", "Load"},
                                                         {"File2", "Saved career files"}};

        // Lists by the label above them; the buttons on the right take their
        // turn by their rows.
        QTest::newRow("Form15 Setup Match")
            << "Form15"
            << Stops{{"File1", "Select Arena"},
                     {"Text1", "Wager Money (atleast 5 dollars)"},
                     {"Command1", "Wrestle Next Match"},
                     {"File2", "Select Move List"},
                     {"Command3", "Back to GRX"}}
            << Stops{{"Label7", "Next Opponent"}, {"Label8", ""}, {"Label1", "Name"}};

        // The address box by what it holds; the status line is read as it is.
        QTest::newRow("Form19 GRX Webbrowser")
            << "Form19" << Stops{{"Text1", "Address"},  {"Command1", "GO!"},    {"Command2", "STOP!"},
                                 {"Command3", "BACK!"}, {"Command4", "FOWARD"}, {"Command5", "SEARCH!"}}
            << Stops{{"Form19", "GRX Webbrowser"}};

        QTest::newRow("Form17 Your Match Sir!")
            << "Form17" << Stops{{"List1", "Match report"}, {"List2", "Moves"}, {"Command1", "Try Move!"}}
            << Stops{{"Frame1", "You"}, {"Label1", "Name"}, {"Label11", ""}, {"Frame3", "Match Statistics"}};
    }

    void tabOrderAndNames() {
        QFETCH(QString, form);
        QFETCH(Stops, tabs);
        QFETCH(Stops, shown);
        WorkDir dir;
        dir.write("data.dat", "41\r\n");
        dir.write("a.wre", "A\r\n");

        ui::Window* w = openActive(form);
        QVERIFY2(w, "the window opens and becomes active");
        QVERIFY(QApplication::focusWidget());

        Stops walked;
        for (int i = 0; i < tabs.size(); ++i) {
            QWidget* at = QApplication::focusWidget();
            QVERIFY(at && w->isAncestorOf(at));
            walked.append({at->objectName(), readName(at)});
            QTest::keyClick(at, Qt::Key_Tab);
        }
        QCOMPARE(walked, tabs);
        // Tab goes round to the first control again.
        QCOMPARE(QApplication::focusWidget()->objectName(), tabs.first().first);
        // Shift+Tab walks the same stops backwards, round to the last one.
        QStringList back;
        for (int i = 0; i < tabs.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(QApplication::focusWidget()->objectName());
        }
        QStringList forward;
        for (const Stop& stop : std::as_const(tabs))
            forward.append(stop.first);
        QCOMPARE(back, forward);

        // A name follows what the box is for, not what is typed in it.
        const QList<QLineEdit*> boxes = w->findChildren<QLineEdit*>();
        for (QLineEdit* box : boxes)
            box->setText("typed");

        for (const auto& [name, read] : std::as_const(shown)) {
            QWidget* c = name == form ? w : w->findChild<QWidget*>(name);
            QVERIFY2(c, qPrintable("no control " + name));
            QCOMPARE(readName(c), read);
        }
        for (const auto& [name, read] : std::as_const(tabs))
            QCOMPARE(readName(w->findChild<QWidget*>(name)), read);

        // Every box, list and picture has a name; none is the window's caption
        // over again, and no layout name ("Frame2") is ever read.
        QStringList layoutNames;
        const QList<QWidget*> all = w->findChildren<QWidget*>();
        for (const QWidget* c : all)
            if (!c->objectName().isEmpty())
                layoutNames.append(c->objectName());
        for (QWidget* c : all) {
            const QString read = readName(c);
            QVERIFY2(!layoutNames.contains(read), qPrintable(c->objectName() + " is read as " + read));
            if (showsNoCaption(c) && !c->objectName().isEmpty() && !c->objectName().startsWith("qt_")) {
                QVERIFY2(!read.isEmpty(), qPrintable(c->objectName() + " has no name"));
                QVERIFY2(read != w->windowTitle(), qPrintable(c->objectName() + " is read as the caption"));
            }
        }
    }

    // Return and keypad Enter press the command button that has the focus, as
    // Space does: its Click runs once.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("open");

        const int enter = Qt::Key_Enter;
        const int ret = Qt::Key_Return;
        QTest::newRow("Form1 Matches, Return")
            << "Form1"
            << "Command9" << ret << QStringList{} << QStringList{} << QStringList{"Form1", "Form11"};
        QTest::newRow("Form1 Rosters, keypad Enter")
            << "Form1"
            << "Command7" << enter << QStringList{} << QStringList{} << QStringList{"Form1", "Form4"};
        QTest::newRow("Form11 Single Match, keypad Enter")
            << "Form11"
            << "Command1" << enter << QStringList{} << QStringList{} << QStringList{"Form11", "Form12"};
        QTest::newRow("Form14 Continue Career, Return")
            << "Form14"
            << "Command1" << ret << QStringList{} << QStringList{} << QStringList{"Form15"};
        // One prompt, not two: the press is one Click.
        QTest::newRow("Form6 Save E-fed, Return")
            << "Form6"
            << "Command1" << ret << QStringList{"2"}
            << QStringList{"input: Are you sure you want to make this efed?Yes(1), No(2)"}
            << QStringList{"Form6"};
        QTest::newRow("Form12 Run and Save Match, keypad Enter")
            << "Form12"
            << "Command1" << enter << QStringList{}
            << QStringList{"message:  Please make sure you selected a person from each box!"}
            << QStringList{"Form12"};
    }

    void enterPressesTheFocusedButton() {
        QFETCH(QString, form);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, open);
        WorkDir dir;
        ScriptedDialogs dialogs;
        for (const QString& a : std::as_const(answers))
            dialogs.answer(a);

        ui::Window* w = openActive(form);
        QVERIFY(w);
        CONTROL(QPushButton, pressed, w, button);
        pressed->setFocus();
        QCOMPARE(focused(), pressed);
        const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(pressed, Qt::Key(key), mods);
        QCOMPARE(dialogs.log(), asked);
        QCOMPARE(openWindowNames(), open);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A held Enter repeats its key press; the button is pressed only once.
    void aHeldEnterPressesOnce() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        dialogs.answer("2");
        ui::Window* w = openActive("Form6");
        QVERIFY(w);
        CONTROL(QPushButton, save, w, "Command1");
        save->setFocus();
        QTest::keyPress(save, Qt::Key_Return);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), true);
        QApplication::sendEvent(save, &repeat);
        QTest::keyRelease(save, Qt::Key_Return);
        QCOMPARE(dialogs.log().size(), 1);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A box above the window's top edge and a hidden box are no Tab stops; the
    // focus starts on the one box that shows and stays when that box hides.
    void onlyControlsThatShowTakeTheFocus() {
        auto* w = static_cast<Edges*>(openActive("Edges"));
        QVERIFY(w);
        QCOMPARE(focused(), w->inside);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), w->inside);
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), w->inside);

        w->hidden->show();
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), w->hidden);
        w->hidden->hide();
        QCOMPARE(focused(), w->inside);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), w->inside);
    }

    // With nothing chosen, the first Down or Up chooses the first entry and
    // raises Click; in a one-entry list too.
    void firstArrowChoosesTheFirstEntry_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("chosen");

        const int down = Qt::Key_Down;
        const int up = Qt::Key_Up;
        QTest::newRow("one entry, Down") << QStringList{"a.wre"} << down << QStringList{"a.wre", "a.wre"};
        QTest::newRow("one entry, Up") << QStringList{"a.wre"} << up << QStringList{"a.wre", "a.wre"};
        QTest::newRow("three entries, Down")
            << QStringList{"a.wre", "b.wre", "c.wre"} << down << QStringList{"a.wre", "b.wre"};
        QTest::newRow("three entries, Up")
            << QStringList{"a.wre", "b.wre", "c.wre"} << up << QStringList{"a.wre", "a.wre"};
    }

    // The file list of E-fed Rosters: each Click puts the chosen name into the
    // delete box. `chosen`: the delete box after the first and the second key.
    void firstArrowChoosesTheFirstEntry() {
        QFETCH(QStringList, files);
        QFETCH(int, key);
        QFETCH(QStringList, chosen);
        WorkDir dir;
        for (const QString& f : std::as_const(files))
            dir.write(f, "A\r\n");
        ui::Window* w = openActive("Form4");
        QVERIFY(w);
        CONTROL(ui::FileListBox, list, w, "File1");
        CONTROL(QLineEdit, deleteBox, w, "Text6");
        QCOMPARE(focused(), list);
        QSignalSpy clicks(list, &ui::FileListBox::Click);

        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(deleteBox->text(), chosen.at(0));
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(deleteBox->text(), chosen.at(1));
        QCOMPARE(clicks.size(), chosen.at(1) == chosen.at(0) ? 1 : 2);
    }

    // A list box follows the same rule: Your Match Sir!'s first list, given entries.
    void firstArrowChoosesInAListBox() {
        WorkDir dir;
        ui::Window* w = openActive("Form17");
        QVERIFY(w);
        CONTROL(ui::ListBox, list, w, "List1");
        QSignalSpy clicks(list, &ui::ListBox::Click);
        list->addItem("only");
        QCOMPARE(focused(), list);
        QTest::keyClick(list, Qt::Key_Down, Qt::KeypadModifier);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->item(0)->isSelected());

        list->clearSelection();
        list->addItem("second");
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(clicks.size(), 3);
    }

    // From the main window, Tab and Enter alone open each of these windows:
    // Tab until the screen reader reads the button, then Enter.
    void tabAndEnterOpenWindows_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("opens");
        QTest::newRow("Continue Career")
            << "Continue Career"
            << QStringList{"This Career is not operational yet,it is just a showcase demo."} << "Form14";
        QTest::newRow("Arenas") << "Arenas" << QStringList{} << "Form3";
        QTest::newRow("Matches") << "Matches" << QStringList{} << "Form11";
    }

    void tabAndEnterOpenWindows() {
        QFETCH(QString, button);
        QFETCH(QStringList, messages);
        QFETCH(QString, opens);
        WorkDir dir;
        ScriptedDialogs dialogs;
        QVERIFY(openActive("Form1"));
        for (int tabs = 0; readName(focused()) != button; ++tabs) {
            QVERIFY2(tabs < 12, "Tab never reaches the button");
            QTest::keyClick(focused(), Qt::Key_Tab);
        }
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(dialogs.messages(), messages);
        QCOMPARE(openWindowNames(), (QStringList{"Form1", opens}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // The borderless main window and a match window, worked by keyboard alone:
    // Space presses the button that has the focus, Space and the arrow keys
    // choose in a list.
    void keyboardAloneWorksTheWindows() {
        WorkDir dir;
        dir.write("a.wre", "Ann\r\n");
        dir.write("b.wre", "Bob\r\n");
        QVERIFY(openActive("Form1"));
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command10")); // "Others"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(ui::findForm("Form7"));

        ui::Window* card = openActive("Form12");
        QVERIFY(card);
        auto* list = card->findChild<ui::FileListBox*>("File1");
        auto* box = card->findChild<QLineEdit*>("Text1");
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(box->text(), QString("Ann"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(box->text(), QString("Bob"));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(box->text(), QString("Ann"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
