// SPDX-License-Identifier: GPL-3.0-or-later
// The Move Lists window, driven as a user would: Add's twenty-two prompts with
// the lines they leave on disk, the view of a list, the delete, and the list.

#include "moves/form18.h"
#include "support/editor.h"
#include "support/layout.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using moves::Form18;

// The log that ScriptedDialogs keeps puts "input: " before a prompt and "message: " before a
// message box. These strings are compared whole, so a changed blank or bracket in the window's
// wording fails the tests.
const QString kSure = "input: Are you sure you want to make this movelist? Yes(1), No(2)";
const QString kSaved = "message: Your Move List is saved!";

// The cast is not checked at run time, so the name passed here must be the one that opens a
// Form18.
Form18* openMoveLists() { return static_cast<Form18*>(openEditor("Form18")); }

// The whole conversation of an Add that saves.
QStringList savingLog() {
    QStringList log{kSure, "input: FileName:"};
    // Prompts are numbered from 1, not 0. With the two questions before the loop and the message
    // after it, the log has 2 + 20 + 1 = 23 entries.
    for (int i = 1; i <= 20; ++i)
        log.append(QString("input: Move %1:").arg(i));
    log.append(kSaved);
    return log;
}

// Twenty moves "<prefix> 1" to "<prefix> 20", and their lines on disk.
QStringList twentyMoves(const QString& prefix) {
    QStringList moves;
    // The prefix is filled in first and the number second, so a prefix that itself held a marker
    // such as %1 would swallow the number. The prefixes used here hold none.
    for (int i = 1; i <= 20; ++i)
        moves.append(QString("%1 %2").arg(prefix).arg(i));
    return moves;
}
// Each field ends in CR LF, the last one too, and an empty field becomes a bare CR LF. Pass only
// text that Latin-1 can hold, because toLatin1 does not keep other characters.
QByteArray linesOf(const QStringList& fields) {
    QByteArray bytes;
    for (const QString& f : fields)
        bytes += f.toLatin1() + "\r\n";
    return bytes;
}

// Queues the confirmation, the file name and the moves in the order the window asks for them, and
// only then clicks Add. The click runs the whole conversation, so an answer queued after it would
// come too late. A save asks for twenty moves, so the list must hold twenty.
void add(Form18* w, ScriptedDialogs& dialogs, const QString& answer, const QString& file,
         const QStringList& moves) {
    dialogs.answer(answer).answer(file);
    for (const QString& m : moves)
        dialogs.answer(m);
    clickButton(w, "Command1");
}

QStringList items(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

} // namespace

// Each test makes its WorkDir before it opens a window, since the window lists the folder that is
// current at that time. Files named without a path, as in QFile::remove("a.gml"), lie in that same
// folder. Answers go into a ScriptedDialogs before the click that needs them, and the test then
// compares the dialog log, the files on disk and the controls.
class TestMoveLists : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase() { startProgramForTests(); }
    // Runs after every test and every data row, also when a check has failed and left the test
    // early, so no window carries over into the next one.
    void cleanup() { resetProgram(); }

    void windowSitsAtItsTwips() {
        WorkDir dir;
        Form18* w = openMoveLists();
        verifyWindow(w, "Move Lists (each holds 20 moves)", QRect(2025, 1605, 4230, 5160), true);

        // A row gives a control's name, its container, its text and its place in twips. The place
        // counts from the container's corner: Command1 at 120, 360 lies inside Frame1, not at that
        // point of the window. Label1's row leaves the text open because its long wording is
        // compared on its own below.
        verifyControls(w, {
                              {"File1", "Form18", "", {120, 0, 3975, 2595}},
                              {"Frame1", "Form18", "Add Move List", {120, 2640, 1935, 1215}},
                              {"Command1", "Frame1", "Add", {120, 360, 1575, 375}},
                              {"Frame2", "Form18", "View Move List", {2160, 2640, 2055, 735}},
                              {"Combo1", "Frame2", "", {120, 240, 1815, 315}},
                              {"Label1", "Form18", {}, {2160, 3360, 2055, 1695}},
                              {"Frame3", "Form18", "Delete Move List", {120, 3840, 1935, 1215}},
                              {"Text1", "Frame3", "", {120, 360, 1695, 285}},
                              {"Command2", "Frame3", "Delete", {120, 720, 1575, 375}},
                          });
        // Two blanks after "following..." and after the second marker's quote.
        QCOMPARE(w->Label1->text(),
                 QString("To make a move, do the following...  In place of Wrestler 1's name put \";w1$;\" "
                         "in place of wrestler 2's name put \";w2$;\"  In place of Refs name put "
                         "\";refname$;\" and for commentator put \";comm$;\""));
        QVERIFY(w->Label1->wordWrap());
        QVERIFY(!w->Combo1->isEditable());
        // The box stays empty until a file is chosen in File1.
        QCOMPARE(w->Combo1->count(), 0);
        verifyEditorTimer(w);
    }

    void listShowsMoveListsAndFollowsTheFolder() {
        WorkDir dir;
        // Written b before a, so the comparison below also shows that the list is sorted. c.gim is
        // there to be left out by the pattern.
        dir.write("b.gml", "\r\n");
        dir.write("a.gml", "\r\n");
        dir.write("c.gim", "\r\n");
        Form18* w = openMoveLists();
        QCOMPARE(w->File1->pattern(), QString("*.gml"));
        QCOMPARE(w->File1->names(), (QStringList{"a.gml", "b.gml"}));
        dir.write("new.gml", "\r\n");
        QFile::remove("a.gml");
        // The list catches up on a timer and not at once. Open editors refresh each second, so
        // 1500 ms leaves room for one refresh with some to spare.
        QTRY_COMPARE_WITH_TIMEOUT(w->File1->names(), (QStringList{"b.gml", "new.gml"}), 1500);
    }

    // 1 and every answer that is not a number save; 2 and other numbers end.
    void addConfirmation_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saves");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("leading blank") << " 1" << true;
        QTest::newRow("1.0") << "1.0" << true;
        QTest::newRow("word") << "yes" << true;
        // An empty answer stands for Cancel. It is no number, so it falls on the saving side
        // together with "yes".
        QTest::newRow("Cancel") << "" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("3") << "3" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-2") << "-2" << false;
    }
    void addConfirmation() {
        QFETCH(QString, answer);
        QFETCH(bool, saves);
        WorkDir dir;
        Form18* w = openMoveLists();
        ScriptedDialogs dialogs;
        // The moves carry the name markers, and the file must hold them exactly as typed: saving
        // does not replace them.
        const QStringList moves = twentyMoves(";w1$; hits ;w2$; with move");
        if (saves)
            add(w, dialogs, answer, "list", moves);
        else {
            // Only the confirmation gets an answer here. The log must then hold that one question,
            // which shows that no file name was asked for.
            dialogs.answer(answer);
            clickButton(w, "Command1");
        }
        VERIFY_DIALOGS_DONE(dialogs);
        if (saves) {
            QCOMPARE(dialogs.log(), savingLog());
            QCOMPARE(dir.files(), QStringList{"list.gml"});
            QCOMPARE(dir.read("list.gml"), linesOf(moves));
        } else {
            QCOMPARE(dialogs.log(), QStringList{kSure});
            QVERIFY(dir.files().isEmpty());
        }
    }

    void everyPromptCancelledWritesEmptyLinesToDotGml() {
        WorkDir dir;
        Form18* w = openMoveLists();
        ScriptedDialogs dialogs;
        // The empty file name still gets its extension, which gives ".gml". The twenty empty moves
        // become twenty bare line ends, 40 bytes in all.
        add(w, dialogs, "1", "", QStringList(20, QString()));
        QCOMPARE(dialogs.log(), savingLog());
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.files(), QStringList{".gml"});
        QCOMPARE(dir.read(".gml"), QByteArray("\r\n").repeated(20));
        // On Unix a leading dot hides a file, yet the list has to show this one so that it can be
        // viewed and deleted.
        QTRY_COMPARE_WITH_TIMEOUT(w->File1->names(), QStringList{".gml"}, 1500);
        chooseFile(w->File1, ".gml");
        QCOMPARE(items(w->Combo1), QStringList(20, QString()));
    }

    void twoSavesAppendAndTheViewShowsTheFirst() {
        WorkDir dir;
        Form18* w = openMoveLists();
        ScriptedDialogs dialogs;
        add(w, dialogs, "1", "same", twentyMoves("first"));
        add(w, dialogs, "1", "same", twentyMoves("second"));
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dialogs.messages(), (QStringList{"Your Move List is saved!", "Your Move List is saved!"}));
        // The second save adds to the file and leaves the first in place, so it holds 40 lines,
        // while the view stops after 20.
        QCOMPARE(dir.read("same.gml"), linesOf(twentyMoves("first") + twentyMoves("second")));
        QTRY_COMPARE_WITH_TIMEOUT(w->File1->names(), QStringList{"same.gml"}, 1500);
        chooseFile(w->File1, "same.gml");
        QCOMPARE(items(w->Combo1), twentyMoves("first"));
    }

    // A view always shows twenty items, read by the list-input rules.
    void viewShowsTwentyItems_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("shown");
        QStringList five{"one", "two", "three", "four", "five"};
        QTest::newRow("five lines, the rest empty") << linesOf(five) << five + QStringList(15, QString());
        QTest::newRow("empty file") << QByteArray() << QStringList(20, QString());

        QStringList lines = twentyMoves("m");
        lines[2] = "runs the ropes, hits a clothesline";
        // Starts from m 1 to m 19, since the split line takes up two places. The third entry
        // becomes "runs the ropes" and "hits a clothesline" goes in after it, without the blank
        // that followed the comma. That makes 20 again: m 4 moves to the fifth place, m 19 comes
        // last and m 20 drops out.
        QStringList shown = twentyMoves("m").mid(0, 19);
        shown[2] = "runs the ropes";
        shown.insert(3, "hits a clothesline");
        QTest::newRow("comma splits a line, the last is not shown") << linesOf(lines) << shown;
    }
    void viewShowsTwentyItems() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, shown);
        WorkDir dir;
        dir.write("view.gml", bytes);
        Form18* w = openMoveLists();
        // Old entries are put in first to prove that a view replaces what the box held and does
        // not add to it.
        w->Combo1->addItems({"left over", "from before"});
        ScriptedDialogs dialogs;
        chooseFile(w->File1, "view.gml");
        QVERIFY(dialogs.log().isEmpty());
        QCOMPARE(items(w->Combo1), shown);
        QCOMPARE(w->Combo1->currentIndex(), 0);
        // Choosing a file also fills the delete box, so the file on view is the one Delete would
        // remove.
        QCOMPARE(w->Text1->text(), QString("view.gml"));
    }

    void viewOfAVanishedFileSaysSo() {
        WorkDir dir;
        dir.write("gone.gml", "a\r\n");
        Form18* w = openMoveLists();
        // Removed after the window has listed it and chosen before a refresh can drop it from the
        // list. The view still fills up with twenty empty items and the delete box still gets the
        // name, but one message names the file.
        QFile::remove("gone.gml");
        ScriptedDialogs dialogs;
        chooseFile(w->File1, "gone.gml");
        QCOMPARE(items(w->Combo1), QStringList(20, QString()));
        QCOMPARE(w->Text1->text(), QString("gone.gml"));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages()[0].contains("gone.gml"), qPrintable(dialogs.messages()[0]));
    }

    // The folder name is taken in the first row, the folder is absent in the second and is not
    // created, and in the third the text itself cannot be written.
    void unwritableFileIsReported_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("file");
        QTest::newRow("folder in the way") << "taken"
                                           << "m"
                                           << "taken.gml";
        QTest::newRow("no such folder") << "missing/list"
                                        << "m"
                                        << "missing/list.gml";
        QTest::newRow("move the code page cannot hold")
            << "list" << QString::fromUtf8("\u5343\u4ee3") << "list.gml";
    }
    void unwritableFileIsReported() {
        QFETCH(QString, answer);
        QFETCH(QString, move);
        QFETCH(QString, file);
        WorkDir dir;
        QVERIFY(QDir().mkdir("taken.gml"));
        Form18* w = openMoveLists();
        ScriptedDialogs dialogs;
        QStringList moves = twentyMoves("m");
        // The odd move goes in last, after nineteen that can be written, so the empty folder at
        // the end proves that no half-written list stays behind.
        moves[19] = move;
        add(w, dialogs, "1", answer, moves);
        VERIFY_DIALOGS_DONE(dialogs);
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(file), qPrintable(messages[0]));
        QVERIFY2(!messages[0].contains("saved"), qPrintable(messages[0]));
        // The folder taken.gml still exists at this point, so files() does not count folders.
        QVERIFY(dir.files().isEmpty());
    }

    void viewThenDeleteRemovesWithoutAQuestion() {
        WorkDir dir;
        dir.write("old.gml", linesOf(twentyMoves("m")));
        dir.write("keep.gml", linesOf(twentyMoves("k")));
        Form18* w = openMoveLists();
        chooseFile(w->File1, "old.gml");
        ScriptedDialogs dialogs;
        clickButton(w, "Command2");
        QVERIFY(dialogs.log().isEmpty());
        QCOMPARE(dir.files(), QStringList{"keep.gml"});
        // The name stays in the box after the delete, so a second click would look for a file that
        // is gone.
        QCOMPARE(w->Text1->text(), QString("old.gml"));
        QTRY_COMPARE_WITH_TIMEOUT(w->File1->names(), QStringList{"keep.gml"}, 1500);
    }

    // Nothing to delete: said so, and no file changes.
    void deleteOfNothingSaysSo_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("empty box") << "";
        QTest::newRow("no such file") << "gone.gml";
    }
    void deleteOfNothingSaysSo() {
        QFETCH(QString, box);
        WorkDir dir;
        dir.write("keep.gml", "k\r\n");
        Form18* w = openMoveLists();
        w->Text1->setText(box);
        ScriptedDialogs dialogs;
        clickButton(w, "Command2");
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(!dialogs.messages()[0].isEmpty());
        // Every text contains the empty text, so for the empty box it is the check above, that the
        // message is not blank, which counts.
        QVERIFY2(dialogs.messages()[0].contains(box), qPrintable(dialogs.messages()[0]));
        QCOMPARE(dir.files(), QStringList{"keep.gml"});
    }

    void otherMenuOpensMoveLists() {
        WorkDir dir;
        QWidget* menu = ui::openForm("Form7");
        QPushButton* moveList = nullptr;
        // The button is looked up by its caption, as a user would find it. If none matches, the
        // check below stops the test before a null button is clicked.
        for (auto* b : menu->findChildren<QPushButton*>())
            if (b->text() == "Move List")
                moveList = b;
        QVERIFY(moveList);
        QTest::mouseClick(moveList, Qt::LeftButton);
        // The menu's own Form7 is not in the list, so Move Lists has taken its place and does not
        // stand beside it.
        QCOMPARE(openWindowNames(), QStringList{"Form18"});
    }
};

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestMoveLists)
#include "test_movelists.moc"
