// SPDX-License-Identifier: GPL-3.0-or-later
// Working the windows by keyboard and screen reader: each window's Tab order
// follows its layout from the top left, every control it stops at has a name
// a screen reader can use, and buttons and lists answer the keyboard.

#include "browser/fakeengine.h"
#include "browser/form19.h"
#include "support/program.h"
#include "support/workdir.h"
#include "ui/filelistbox.h"
#include "ui/window.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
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

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        // The browser window on an engine that loads nothing.
        ui::WindowRegistry::instance().registerForm("Form19", [] { return new browser::Form19(engine); });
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
                     {"Picture1", "GRX 4.0 - Tavrin"}};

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
        // a list with neither label nor frame by the window's caption.
        QTest::newRow("Form4 E-fed Rosters")
            << "Form4"
            << Stops{{"File1", "E-fed Rosters"},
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
            << Stops{{"File1", "Gimmicks"},        {"Text1", "Moves (1-10)"},   {"Text2", "Gimmick Name"},
                     {"Command1", "Save Gimmick"}, {"Text3", "Delete Gimmick"}, {"Command2", "Delete"}}
            << Stops{{"Frame1", "Make Gimmick"}, {"Frame2", "Delete Gimmick"}};

        // The save boxes lie over the "Save Player" frame but not in it: rows
        // across the window.
        QTest::newRow("Form2 Game Players") << "Form2"
                                            << Stops{{"File1", "Game Players"},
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

        QTest::newRow("Form6 Efed Attributes")
            << "Form6" << Stops{{"File1", "Efed Attributes"},  {"Text1", "Presidents Name"},
                                {"Text5", "Presidents Email"}, {"Text2", "E-fed Initials"},
                                {"Text4", "Web URL"},          {"Text3", "Efed Name"},
                                {"Command1", "Save E-fed"},    {"Text11", "Delete E-fed"},
                                {"Command2", "Delete"},        {"Text6", "View E-fed"},
                                {"Text10", "View E-fed"},      {"Text7", "View E-fed"},
                                {"Text9", "View E-fed"},       {"Text8", "View E-fed"}}
            << Stops{{"Frame1", "Make E-fed"}, {"Frame3", "Delete E-fed"}, {"Frame2", "View E-fed"}};

        QTest::newRow("Form18 Move Lists")
            << "Form18"
            << Stops{{"File1", "Move Lists (each holds 20 moves)"},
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
            << Stops{{"File1", "Referees"},        {"Text1", "Ref's Name"}, {"Command1", "Save Referee"},
                     {"Text2", "Heel(h) Face(f)"}, {"Text3", "Delete Ref"}, {"Command2", "Delete"}}
            << Stops{{"Frame1", "Make a Ref"}, {"Frame2", "Delete Ref"}};
        QTest::newRow("Form9 Announcers")
            << "Form9" << Stops{{"File1", "Announcers"},       {"Text1", "Announcers Name"},
                                {"Text2", "Heel(h) Face(f)"},  {"Command1", "Save Announcer"},
                                {"Text3", "Delete Announcer"}, {"Command2", "Delete"}}
            << Stops{{"Frame1", "Make an Announcer"}, {"Frame2", "Delete Announcer"}};
        QTest::newRow("Form10 Commentators")
            << "Form10" << Stops{{"File1", "Commentators"},       {"Text1", "commentator's Name"},
                                 {"Text2", "Heel(h) Face(f)"},    {"Command1", "Save commentator"},
                                 {"Text3", "Delete commentator"}, {"Command2", "Delete"}}
            << Stops{{"Frame1", "Make a Commentator"}, {"Frame2", "Delete commentator"}};

        QTest::newRow("Form3 Arenas")
            << "Form3"
            << Stops{{"File1", "Arenas"},        {"Text1", "Arena Name"},   {"Text2", "Maxium Compacity"},
                     {"Command1", "Save Arena"}, {"Text3", "Delete Arena"}, {"Command2", "Delete Arena"}}
            << Stops{{"Frame1", "Make Arena"}, {"Frame2", "Delete Arena"}};
        QTest::newRow("Form13 Titles") << "Form13"
                                       << Stops{{"File1", "Titles"},
                                                {"Text1", "Title Name"},
                                                {"Command1", "Save Title"},
                                                {"Text2", "Delete Title"},
                                                {"Command2", "Delete"}}
                                       << Stops{{"Frame1", "Create Title"}, {"Frame2", "Delete Title"}};

        // The list under the "Load Career" frame lies below the window's edge,
        // as laid out, and still takes its turn.
        QTest::newRow("Form14 Continue Career")
            << "Form14"
            << Stops{{"File1", "Continue Career"}, {"Text1", "Your Player"},        {"Text2", "Your Player"},
                     {"Text3", "Your Player"},     {"Text4", "Your Player"},        {"Text5", "Your Player"},
                     {"Text6", "Your Player"},     {"Command1", "Continue Career"}, {"Text7", "Load Career"},
                     {"Command2", "Load"},         {"File2", "Continue Career"}}
            << Stops{{"Frame1", "Your Player"}, {"Frame2", "Load Career"}};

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

        // The address box by the address it starts with; the status line is read as it is.
        QTest::newRow("Form19 GRX Webbrowser")
            << "Form19"
            << Stops{{"Text1", "en.wikipedia.org"}, {"Command1", "GO!"},    {"Command2", "STOP!"},
                     {"Command3", "BACK!"},         {"Command4", "FOWARD"}, {"Command5", "SEARCH!"}}
            << Stops{{"Form19", "GRX Webbrowser"}};

        QTest::newRow("Form17 Your Match Sir!")
            << "Form17"
            << Stops{{"List1", "Your Match Sir!"}, {"List2", "Your Match Sir!"}, {"Command1", "Try Move!"}}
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
