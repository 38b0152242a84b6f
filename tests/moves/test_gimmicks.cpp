// SPDX-License-Identifier: GPL-3.0-or-later
// The Gimmicks window, driven as a user would: the save's chain of prompts with
// the lines it leaves on disk, the Moves box, the delete, and the list.

#include "moves/form5.h"
#include "support/editor.h"
#include "support/layout.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using moves::Form5;

// Plays whole conversations with the Gimmicks window and compares the dialog log, the files on
// disk and the boxes afterwards. A test makes its WorkDir, opens the window, queues the answers in
// a ScriptedDialogs and only then clicks, because the prompts take their answers while the click
// is being handled. The constants and savingLog() hold the expected wording, and save() does the
// filling, queueing and clicking for the save tests. The work folder is also the current
// directory, since some tests reach its files by bare name.
const QString kSure = "input: Are you sure you want to make a gimmick, Yes(1), No(2)?";
const QString kSureDelete = "input: Are you sure you want to delete this gimmick? Yes(1), No(2)";
// The first blank after the colon belongs to the log's "message: " prefix, the second to the
// message itself.
const QString kBadMoves = "message:  Please Put a Number of moves between 1 and 10!!!";
// In the order they are asked, indexed from 0: move 1 is entry 0. Ten entries match the upper
// limit of the Moves box.
const QStringList kMovePrompts = {
    "First Move:", "Second Move:",  "Third Move:", "Fourth Move:", "Fifth Move:",
    "Sixth Move:", "Seventh Move:", "Eight Move:", "Ninth Move:",  "Tenth Move:"};

// The cast is not checked at run time, so the form name and the class must be changed together.
Form5* openGimmicks() { return static_cast<Form5*>(openEditor("Form5")); }

// The conversation of a save that reaches its move prompts.
QStringList savingLog(int moves, const QString& message) {
    // A save of n moves logs n + 3 entries: with 2 moves, the confirmation, the file name, "First
    // Move:", "Second Move:" and the closing message.
    QStringList log{kSure, "input: File Name:"};
    // `moves` must not exceed the ten entries of kMovePrompts, which is indexed without a check.
    for (int i = 0; i < moves; ++i)
        log.append("input: " + kMovePrompts[i]);
    log.append("message: " + message);
    return log;
}

// Fills the boxes, clicks "Save Gimmick" and answers with `answers`.
void save(Form5* w, ScriptedDialogs& dialogs, const QString& moves, const QString& name,
          const QStringList& answers) {
    // The boxes are set directly, without typed keys, so blanks and invalid text reach the window
    // just as given.
    w->Text1->setText(moves);
    w->Text2->setText(name);
    // Answers are used in the order they are queued: the confirmation, the file name, then one per
    // move. They must all be queued before the click below.
    for (const QString& a : answers)
        dialogs.answer(a);
    clickButton(w, "Command1");
}

} // namespace

// Every test opens its own window in its own work folder, so files and box texts do not carry over
// between data rows.
class TestGimmicks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    void windowSitsAtItsTwips() {
        WorkDir dir;
        Form5* w = openGimmicks();
        verifyWindow(w, "Gimmicks", QRect(3120, 1875, 3885, 4515), false);

        // The second column names the parent that the position is relative to: Text1 at 120, 240
        // is measured from Frame1, not from the window. Label1 has {} where the text goes, and its
        // wording is compared separately below.
        verifyControls(w, {
                              {"File1", "Form5", "", {0, 0, 3855, 2010}},
                              {"Frame1", "Form5", "Make Gimmick", {0, 2040, 1695, 1455}},
                              {"Text1", "Frame1", "Moves (1-10)", {120, 240, 1455, 285}},
                              {"Text2", "Frame1", "Gimmick Name", {120, 600, 1455, 285}},
                              {"Command1", "Frame1", "Save Gimmick", {120, 960, 1455, 375}},
                              {"Label1", "Form5", {}, {1800, 2040, 2055, 1575}},
                              {"Frame2", "Form5", "Delete Gimmick", {0, 3600, 3855, 855}},
                              {"Text3", "Frame2", "", {120, 360, 1575, 285}},
                              {"Command2", "Frame2", "Delete", {1920, 360, 1335, 255}},
                          });
        // Six blanks after "MOVE!!!", two after "reciever.", the quotes part of the text.
        QCOMPARE(w->Label1->text(),
                 QString("READ ME BEFORE MAKING A MOVE!!!      When you make a move, Put \";w1$;\" for "
                         "attacker, and \";w2$;\" for reciever.  Otherwise, your wrestlers WILL NOT be "
                         "involved in the match!!!"));
        QVERIFY(w->Label1->wordWrap());
        verifyEditorTimer(w);
    }

    void listShowsGimmicksAndFollowsTheFolder() {
        WorkDir dir;
        // Written before a.gim so that the expected order shows sorting by name and not order of
        // creation. c.gml is a near miss for the pattern and must stay out of the list.
        dir.write("b.gim", "B\r\nm\r\n");
        dir.write("a.gim", "A\r\nm\r\n");
        dir.write("c.gml", "\r\n");
        Form5* w = openGimmicks();
        QCOMPARE(w->File1->pattern(), QString("*.gim"));
        QCOMPARE(w->File1->names(), (QStringList{"a.gim", "b.gim"}));
        // Choosing a file puts its name in Text3, the box that the delete reads.
        chooseFile(w->File1, "b.gim");
        QCOMPARE(w->Text3->text(), QString("b.gim"));

        dir.write("new.gim", "N\r\nm\r\n");
        // One file added and one removed, so the list has to notice both kinds of change without
        // being reopened.
        QFile::remove("a.gim");
        // The list catches up some time after the change, so this keeps running the event loop
        // until the names match or 1500 ms have passed.
        QTRY_COMPARE_WITH_TIMEOUT(w->File1->names(), (QStringList{"b.gim", "new.gim"}), 1500);
    }

    // Each save as a whole conversation, and the exact lines it appends.
    void saveAsksItsChain_data() {
        // In each row the first answer confirms, the second is the file name and the rest are the
        // moves. `log` and `bytes` are what the save must then show and write.
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");

        // With a single move the closing message starts with a blank; the rows with more moves
        // expect it without one.
        QTest::newRow("one move, message with its leading blank")
            << "1"
            << "Hulk" << QStringList{"1", "hulk", "Legdrop: ;w1$; drops on ;w2$;"}
            << savingLog(1, " Your Match is saved") << "hulk.gim"
            << QByteArray("Hulk\r\nLegdrop: ;w1$; drops on ;w2$;\r\n");

        // Answers and bytes are built together, so the file must hold the name line and then ten
        // lines in the order they were answered.
        QStringList ten{"1", "ten"};
        QByteArray tenBytes = "Ten Man\r\n";
        for (int i = 1; i <= 10; ++i) {
            ten.append(QString("move %1").arg(i));
            tenBytes += QString("move %1\r\n").arg(i).toLatin1();
        }
        QTest::newRow("ten moves") << "10"
                                   << "Ten Man" << ten << savingLog(10, "Your Match is saved") << "ten.gim"
                                   << tenBytes;

        // An empty answer stands for Cancel. The save goes on and keeps the place of the missing
        // move, so the file has four lines, the third of them empty.
        QTest::newRow("Cancel at a move gives an empty line")
            << "3"
            << "Sting" << QStringList{"1", "sting", "Scorpion", "", "Splash"}
            << savingLog(3, "Your Match is saved") << "sting.gim"
            << QByteArray("Sting\r\nScorpion\r\n\r\nSplash\r\n");

        // The extension is added to an empty name too, which gives a file called just ".gim".
        QTest::newRow("Cancel at the file name writes .gim")
            << "2"
            << "Nameless" << QStringList{"1", "", "a", "b"} << savingLog(2, "Your Match is saved") << ".gim"
            << QByteArray("Nameless\r\na\r\nb\r\n");

        // " 2 " counts as 2, so two moves are asked. Both are left empty, and the file is the name
        // line followed by two empty lines.
        QTest::newRow("boxes left as they are")
            << " 2 "
            << "Gimmick Name" << QStringList{"1", "x", "", ""} << savingLog(2, "Your Match is saved")
            << "x.gim" << QByteArray("Gimmick Name\r\n\r\n\r\n");
    }
    void saveAsksItsChain() {
        QFETCH(QString, moves);
        QFETCH(QString, name);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, log);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        WorkDir dir;
        Form5* w = openGimmicks();
        ScriptedDialogs dialogs;
        save(w, dialogs, moves, name, answers);
        QCOMPARE(dialogs.log(), log);
        // Checks that no queued answer is left over, which would mean that a prompt was never
        // shown.
        VERIFY_DIALOGS_DONE(dialogs);
        // The full listing is compared, so a stray second file would fail.
        QCOMPARE(dir.files(), QStringList{file});
        // Compared as raw bytes, so the CR LF after every line counts, the last one included.
        QCOMPARE(dir.read(file), bytes);
        // No box is cleared.
        QCOMPARE(w->Text1->text(), moves);
        QCOMPARE(w->Text2->text(), name);
    }

    void twoSavesAppendToOneFile() {
        WorkDir dir;
        Form5* w = openGimmicks();
        ScriptedDialogs dialogs;
        save(w, dialogs, "2", "First", {"1", "same", "a", "b"});
        save(w, dialogs, "3", "Second", {"1", "same", "c", "d", "e"});
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dialogs.messages(), (QStringList{"Your Match is saved", "Your Match is saved"}));
        // The second save adds its 4 lines after the first one's 3, with nothing between them.
        // Only the counts entered at each save tell where a gimmick ends.
        QCOMPARE(dir.read("same.gim"), QByteArray("First\r\na\r\nb\r\nSecond\r\nc\r\nd\r\ne\r\n"));
    }

    void onlyExactlyOneConfirms_data() {
        QTest::addColumn<QString>("answer");
        // " 1", "01" and "1.0" all equal one as numbers, so these rows show that the answer is
        // compared as text, unlike the Moves box.
        for (const char* a : {"2", " 1", "1 ", "01", "1.0", "3", "yes"})
            QTest::newRow(a) << a;
        QTest::newRow("Cancel") << "";
    }
    void onlyExactlyOneConfirms() {
        QFETCH(QString, answer);
        WorkDir dir;
        Form5* w = openGimmicks();
        ScriptedDialogs dialogs;
        save(w, dialogs, "1", "Hulk", {answer});
        // The log stops at the confirmation: neither the file name nor a message follows a
        // refusal.
        QCOMPARE(dialogs.log(), QStringList{kSure});
        VERIFY_DIALOGS_DONE(dialogs);
        QVERIFY(dir.files().isEmpty());
    }

    // The Moves box is read as a number after the confirmation; only the whole
    // numbers 1 to 10 go on to the file name, and that many move prompts follow.
    void movesBoxHoldsOneToTen_data() {
        // The text is read as a number, so "4.0" gives 4 and "1e1" gives 10, while "2.5" is
        // refused and not rounded.
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("asked"); // 0: refused
        QTest::newRow("default text") << "Moves (1-10)" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("11") << "11" << 0;
        QTest::newRow("2.5") << "2.5" << 0;
        QTest::newRow("-3") << "-3" << 0;
        QTest::newRow("word") << "five" << 0;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("blanks around") << " 4 " << 4;
        QTest::newRow("4.0") << "4.0" << 4;
        QTest::newRow("1e1") << "1e1" << 10;
    }
    void movesBoxHoldsOneToTen() {
        QFETCH(QString, moves);
        QFETCH(int, asked);
        WorkDir dir;
        Form5* w = openGimmicks();
        ScriptedDialogs dialogs;
        // A refused count ends after the confirmation, so that is the only answer queued. An
        // accepted one also needs a file name and one answer per move.
        QStringList answers{"1"};
        if (asked > 0) {
            answers.append("g");
            for (int i = 0; i < asked; ++i)
                answers.append("m");
        }
        save(w, dialogs, moves, "G", answers);
        VERIFY_DIALOGS_DONE(dialogs);
        if (asked == 0) {
            QCOMPARE(dialogs.log(), (QStringList{kSure, kBadMoves}));
            QVERIFY(dir.files().isEmpty());
        } else {
            // The single-move message has its leading blank here as well.
            QCOMPARE(dialogs.log(),
                     savingLog(asked, asked == 1 ? " Your Match is saved" : "Your Match is saved"));
            QCOMPARE(dir.read("g.gim"), "G\r\n" + QByteArray("m\r\n").repeated(asked));
        }
    }

    // A file that cannot be written is reported by name, never as saved.
    void unwritableFileIsReported_data() {
        // Three ways to fail: a folder already has the file's name, the folder in the path does
        // not exist, or the text cannot be encoded.
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("file");
        QTest::newRow("folder in the way, one move") << "1"
                                                     << "taken"
                                                     << "m"
                                                     << "taken.gim";
        QTest::newRow("no such folder, two moves") << "2"
                                                   << "missing/g"
                                                   << "m"
                                                   << "missing/g.gim";
        // The file itself could be created here; only the text stands in the way. The empty folder
        // checked at the end shows that not even the name line is left behind.
        QTest::newRow("move the code page cannot hold")
            << "3"
            << "g" << QString::fromUtf8("\u5343\u4ee3") << "g.gim";
    }
    void unwritableFileIsReported() {
        QFETCH(QString, moves);
        QFETCH(QString, answer);
        QFETCH(QString, move);
        QFETCH(QString, file);
        WorkDir dir;
        // Made for every row, though only the first uses the name. The listing must be empty at
        // the end with this folder still there, so files() does not count folders.
        QVERIFY(QDir().mkdir("taken.gim"));
        Form5* w = openGimmicks();
        ScriptedDialogs dialogs;
        QStringList answers{"1", answer};
        for (int i = 0; i < moves.toInt(); ++i)
            answers.append(move);
        // All prompts are answered even though the save fails, so the failure is reported after
        // the last move and not before.
        save(w, dialogs, moves, "G", answers);
        VERIFY_DIALOGS_DONE(dialogs);
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        // The message must hold the name with its extension, and for the second row its folder
        // too: "missing/g.gim".
        QVERIFY2(messages[0].contains(file), qPrintable(messages[0]));
        QVERIFY2(!messages[0].contains("saved"), qPrintable(messages[0]));
        QVERIFY(dir.files().isEmpty());
    }

    // A delete asks first; a delete that finds nothing says so, and never that
    // the gimmick has been deleted.
    void deleteAsksFirst_data() {
        // `silent` marks the rows where the confirmation is refused and no message may follow.
        // Rows that are neither silent nor deleted expect a message of failure.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message"); // what the message holds
        QTest::newRow("1 deletes") << "old.gim"
                                   << "1" << true << false << "Your Gimmick has been deleted";
        QTest::newRow("2 keeps") << "old.gim"
                                 << "2" << false << true << "";
        QTest::newRow("leading blank keeps") << "old.gim"
                                             << " 1" << false << true << "";
        QTest::newRow("Cancel keeps") << "old.gim"
                                      << "" << false << true << "";
        // No wording is fixed for this row: every string contains the empty one, so the test only
        // asks that the message is not empty.
        QTest::newRow("empty box") << ""
                                   << "1" << false << false << "";
        QTest::newRow("no such file") << "gone.gim"
                                      << "1" << false << false << "gone.gim";
    }
    void deleteAsksFirst() {
        QFETCH(QString, box);
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        QFETCH(bool, silent);
        QFETCH(QString, message);
        WorkDir dir;
        dir.write("old.gim", "Old\r\nm\r\n");
        Form5* w = openGimmicks();
        w->Text3->setText(box);
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        // value(0) gives an empty string for an empty log, so a missing prompt fails the
        // comparison and does not stop the program on a bad index.
        QCOMPARE(dialogs.log().value(0), kSureDelete);
        // In the "no such file" row the box names another file, so old.gim must survive although
        // the delete was confirmed.
        QCOMPARE(dir.exists("old.gim"), !deleted);
        const QStringList messages = dialogs.messages();
        if (silent) {
            QVERIFY(messages.isEmpty());
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(!messages[0].isEmpty() && messages[0].contains(message), qPrintable(messages[0]));
            // Checked both ways: the phrase must be there after a real delete and absent from a
            // failure message.
            QCOMPARE(messages[0].contains("has been deleted"), deleted);
        }
        // The box keeps its text in every case, after a successful delete too.
        QCOMPARE(w->Text3->text(), box);
    }

    // Covers the whole path from the list to the box to the delete, where deleteAsksFirst() fills
    // the box directly.
    void deletedFileLeavesTheList() {
        WorkDir dir;
        dir.write("old.gim", "Old\r\nm\r\n");
        Form5* w = openGimmicks();
        chooseFile(w->File1, "old.gim");
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        clickButton(w, "Command2");
        QCOMPARE(dialogs.messages(), QStringList{"Your Gimmick has been deleted"});
        // The message comes at once but the list follows later, so the empty list is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(w->File1->names().isEmpty(), 1500);
    }

    void mainWindowOpensGimmicks() {
        WorkDir dir;
        QWidget* main = ui::openForm("Form1");
        // The button is found by its caption, so the test does not depend on its object name.
        QPushButton* gimmicks = nullptr;
        for (auto* b : main->findChildren<QPushButton*>())
            if (b->text() == "Gimmicks")
                gimmicks = b;
        // Stops here if no button has the caption, before the null pointer is clicked.
        QVERIFY(gimmicks);
        QTest::mouseClick(gimmicks, Qt::LeftButton);
        // Form1 may stay open or not; only the presence of Form5 is asked for.
        QVERIFY(openWindowNames().contains("Form5"));
    }
};

QTEST_MAIN(TestGimmicks)
#include "test_gimmicks.moc"
