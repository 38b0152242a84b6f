// SPDX-License-Identifier: GPL-3.0-or-later
// The three career screens: their layouts, their lists read once at load, and
// the walk from the main window through them and back.

#include "career/form14.h"
#include "career/form15.h"
#include "career/form17.h"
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

const QString kShowcase = "message: This Career is not operational yet,it is just a showcase demo.";

template <class W> W* openScreen(const QString& form) {
    auto* w = static_cast<W*>(ui::openForm(form));
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("%s was not shown", qPrintable(form));
    return w;
}

// What the user sees of a screen's boxes, labels and lists.
QStringList contents(QWidget* w) {
    QStringList seen;
    for (const QLineEdit* t : w->findChildren<QLineEdit*>())
        seen << t->objectName() + "=" + t->text();
    for (const QLabel* l : w->findChildren<QLabel*>())
        seen << l->objectName() + "=" + l->text();
    for (const QListWidget* l : w->findChildren<QListWidget*>()) {
        QStringList items;
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text();
        seen << l->objectName() + "=" + items.join('|');
    }
    return seen;
}

} // namespace

class TestCareerScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    void windows_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("sizable");
        QTest::newRow("Form14") << "Form14"
                                << "Continue Career" << QRect(89, 131, 303, 185) << false;
        QTest::newRow("Form15") << "Form15"
                                << "Setup Match" << QRect(104, 65, 444, 362) << true;
        QTest::newRow("Form17") << "Form17"
                                << "Your Match Sir!" << QRect(34, 26, 451, 504) << false;
    }
    void windows() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QRect, area);
        QFETCH(bool, sizable);
        WorkDir dir;
        ui::Window* w = openScreen<ui::Window>(form);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->geometry(), area);
        QCOMPARE(w->minimumSize() != w->maximumSize(), sizable);
        QCOMPARE(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint), sizable);
        QCOMPARE(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint), sizable);
        if (sizable) {
            w->resize(area.width() + 40, area.height() + 30);
            QCOMPARE(w->size(), area.size() + QSize(40, 30));
            w->showMaximized();
            QTRY_VERIFY(w->isMaximized());
        }
    }

    void controls_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("px");
        const struct {
            const char *form, *name, *parent, *text;
            QRect px;
        } rows[] = {
            {"Form14", "File1", "Form14", "", {0, 0, 129, 186}},
            {"Form14", "Frame1", "Form14", "Your Player", {136, 0, 161, 185}},
            {"Form14", "Text1", "Frame1", "", {8, 16, 129, 19}},
            {"Form14", "Text2", "Frame1", "", {8, 40, 129, 19}},
            {"Form14", "Text3", "Frame1", "", {8, 64, 129, 19}},
            {"Form14", "Text4", "Frame1", "", {8, 88, 129, 19}},
            {"Form14", "Text5", "Frame1", "", {8, 112, 129, 19}},
            {"Form14", "Text6", "Frame1", "", {8, 136, 129, 19}},
            {"Form14", "Command1", "Frame1", "Continue Career", {8, 160, 129, 17}},
            // Below the bottom edge of the fixed window: never seen.
            {"Form14", "Frame2", "Form14", "Load Career", {136, 184, 161, 73}},
            {"Form14", "Text7", "Frame2", "", {8, 16, 129, 19}},
            {"Form14", "Command2", "Frame2", "Load", {8, 48, 129, 17}},
            {"Form14", "File2", "Form14", "", {0, 192, 129, 69}},

            {"Form15", "Shape1", "Form15", "", {0, 0, 329, 361}},
            {"Form15", "Label7", "Form15", "Next Opponent", {8, 8, 81, 17}},
            {"Form15", "Label8", "Form15", "", {96, 8, 201, 17}},
            {"Form15", "Label9", "Form15", "Select Arena", {104, 32, 81, 17}},
            {"Form15", "File1", "Form15", "", {8, 56, 313, 56}},
            {"Form15", "Text1", "Form15", "Wager Money (atleast 5 dollars)", {8, 120, 169, 19}},
            {"Form15", "Label10", "Form15", "Select Move List", {104, 144, 89, 17}},
            {"Form15", "File2", "Form15", "", {8, 168, 313, 56}},
            {"Form15", "Label1", "Form15", "Name", {336, 0, 105, 17}},
            {"Form15", "Label2", "Form15", "Finisher", {336, 24, 105, 17}},
            {"Form15", "Label3", "Form15", "Energy", {336, 48, 105, 17}},
            {"Form15", "Label4", "Form15", "Money", {336, 72, 105, 17}},
            {"Form15", "Label5", "Form15", "Wins", {336, 96, 105, 17}},
            {"Form15", "Label6", "Form15", "Losses", {336, 120, 105, 17}},
            {"Form15", "Command1", "Form15", "Wrestle Next Match", {336, 160, 105, 17}},
            {"Form15", "Command3", "Form15", "Back to GRX", {336, 184, 105, 17}},

            {"Form17", "List1", "Form17", "", {0, 0, 441, 212}},
            {"Form17", "Frame1", "Form17", "You", {0, 216, 169, 105}},
            {"Form17", "Label1", "Frame1", "Name", {8, 16, 145, 17}},
            {"Form17", "Label2", "Frame1", "Energy", {8, 40, 89, 17}},
            {"Form17", "Label3", "Frame1", "Money", {96, 40, 65, 17}},
            {"Form17", "Label4", "Frame1", "Wins", {8, 64, 57, 17}},
            {"Form17", "Label13", "Frame1", "Loses", {80, 64, 65, 17}},
            {"Form17", "Frame3", "Form17", "Match Statistics", {0, 320, 169, 113}},
            {"Form17", "Label7", "Frame3", "Money Wagered (you)", {8, 16, 113, 17}},
            {"Form17", "Label8", "Frame3", "Money Earned", {8, 40, 73, 17}},
            {"Form17", "Label11", "Frame3", "", {80, 40, 65, 17}},
            {"Form17", "Label9", "Frame3", "Arena", {8, 64, 137, 17}},
            {"Form17", "Label10", "Frame3", "Match Rating", {8, 88, 65, 17}},
            {"Form17", "Label12", "Frame3", "", {72, 88, 73, 17}},
            {"Form17", "Frame2", "Form17", "Opponent", {0, 432, 169, 73}},
            {"Form17", "Label5", "Frame2", "Name", {8, 16, 145, 17}},
            {"Form17", "Label6", "Frame2", "Energy", {8, 48, 153, 17}},
            {"Form17", "List2", "Form17", "", {176, 216, 273, 225}},
            {"Form17", "Command1", "Form17", "Try Move!", {256, 448, 113, 25}},
        };
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QString("%1 %2").arg(r.form, r.name)))
                << r.form << r.name << r.parent << r.text << r.px;
    }
    void controls() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, text);
        QFETCH(QRect, px);
        WorkDir dir;
        ui::Window* w = openScreen<ui::Window>(form);
        auto* c = control<QWidget>(w, name);
        QVERIFY(c);
        QCOMPARE(c->parentWidget()->objectName(), parent);
        QCOMPARE(c->geometry(), px);
        if (auto* f = qobject_cast<ui::Frame*>(c))
            QCOMPARE(f->caption(), text);
        else if (auto* t = qobject_cast<QLineEdit*>(c))
            QCOMPARE(t->text(), text);
        else if (auto* l = qobject_cast<QLabel*>(c))
            QCOMPARE(l->text(), text);
        else if (auto* b = qobject_cast<QPushButton*>(c))
            QCOMPARE(b->text(), text);
        else if (auto* files = qobject_cast<ui::FileListBox*>(c))
            QCOMPARE(files->names(), QStringList{}); // the sample folder holds none of these kinds
        else if (auto* list = qobject_cast<QListWidget*>(c))
            QCOMPARE(list->count(), 0);
        else
            QVERIFY2(qobject_cast<ui::Shape*>(c), qPrintable(name + " is of no known kind"));
    }

    void shapeLiesBehindAndTakesNoClicks() {
        WorkDir dir;
        auto* w = openScreen<Form15>("Form15");
        QCOMPARE(w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first(), w->Shape1);
        QVERIFY(w->Shape1->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A click through the outline reaches the list it encloses.
        QCOMPARE(w->childAt(w->File1->geometry().center()), w->File1->viewport());
    }

    void loadCareerPartIsOutOfSight() {
        WorkDir dir;
        auto* w = openScreen<Form14>("Form14");
        QVERIFY(!w->rect().intersects(w->File2->geometry()));
        QCOMPARE(w->rect().intersected(w->Frame2->geometry()).height(), 1);
    }

    void listsAreReadOnceAtLoad() {
        WorkDir dir;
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
        QTest::qWait(1200);
        QCOMPARE(f14->File1->names(), QStringList{"champ.wpf"});
        QCOMPARE(f14->File2->names(), QStringList{"old.sav"});
        QCOMPARE(f15->File1->names(), QStringList{"garden.are"});
        QCOMPARE(f15->File2->names(), QStringList{"moves.gml"});

        // Opened afresh, they read the directory anew.
        f14->unload();
        f15->unload();
        f14 = openScreen<Form14>("Form14");
        f15 = openScreen<Form15>("Form15");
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
        const QStringList seen14 = contents(f14);
        const QStringList seen15 = contents(f15);
        const QStringList seen17 = contents(f17);
        chooseFile(f14->File1, "champ.wpf");
        chooseFile(f15->File1, "garden.are");
        clickButton(f17, "Command1");
        QCOMPARE(contents(f14), seen14);
        QCOMPARE(contents(f15), seen15);
        QCOMPARE(contents(f17), seen17);
        QCOMPARE(openWindowNames(), (QStringList{"Form14", "Form15", "Form17"}));
        QCOMPARE(dialogs.log(), QStringList());
        QCOMPARE(dir.files(), (QStringList{"champ.wpf", "garden.are"}));

        auto* timer = f17->findChild<ui::Timer*>("Timer1");
        QVERIFY(timer);
        QCOMPARE(timer->intervalMs(), 6000);
        QVERIFY(timer->isActive());
    }

    // Main window, "Continue Career", its message, "Continue Career",
    // "Wrestle Next Match" and "Back to GRX", in an empty folder.
    void walkThroughTheScreens() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        ui::Window* main = openScreen<ui::Window>("Form1");
        const QByteArray counter = dir.read("data.dat");

        clickButton(main, "Command2");
        QCOMPARE(dialogs.log(), QStringList{kShowcase});
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form14"}));
        auto* f14 = static_cast<Form14*>(ui::findForm("Form14"));
        QCOMPARE(f14->File1->names(), QStringList());
        QCOMPARE(f14->File2->names(), QStringList());

        clickButton(f14, "Command1");
        QTRY_COMPARE(openWindowNames(), (QStringList{"Form1", "Form15"}));
        auto* f15 = static_cast<Form15*>(ui::findForm("Form15"));
        QCOMPARE(f15->File1->names(), QStringList());
        QCOMPARE(f15->File2->names(), QStringList());

        clickButton(f15, "Command1");
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form15", "Form17"}));
        auto* f17 = ui::findForm("Form17");
        // A second "Wrestle Next Match" brings the open one forward unchanged.
        f17->findChild<QListWidget*>("List1")->addItem("kept");
        clickButton(f15, "Command1");
        QCOMPARE(ui::findForm("Form17"), f17);
        QCOMPARE(f17->findChild<QListWidget*>("List1")->count(), 1);

        // "Back to GRX" closes Setup Match only; the main window is the same
        // one, not loaded again (its launch counter is not counted twice).
        clickButton(f15, "Command3");
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form17"}));
        QCOMPARE(ui::findForm("Form1"), main);
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QCOMPARE(dir.read("data.dat"), counter);
        QCOMPARE(dialogs.log(), QStringList{kShowcase});
    }

    void newWrestlerOpensGamePlayers() {
        WorkDir dir;
        clickButton(openScreen<ui::Window>("Form1"), "Command1");
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form2"}));
    }
};

QTEST_MAIN(TestCareerScreens)
#include "test_careerscreens.moc"
