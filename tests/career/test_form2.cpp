// SPDX-License-Identifier: GPL-3.0-or-later
// The Game Players window, driven as a user would: its layout, the money and
// energy ranges, the confirmation, the file on disk, the delete and its list.

#include "career/windows/form2.h"
#include "support/editor.h"
#include "support/layout.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using career::Form2;

// The constants are whole entries of the dialog log, a kind ("input: " or "message: ") followed by
// the text shown, and are compared character for character. This one holds the text alone, so the
// range test puts "message: " in front of it.
const QString kRefused = "Please fill in the Energy/Money field with the appropiate Numbers";
const QString kMake = "input: Are you sure you want to make this wrestler? Yes(1), No(2)";
const QString kFileName = "input: Wrestlers Filename:";
const QString kSaved = "message: The File is saved.";
const QString kDelete = "input: Are you sure you want to delete this player? Yes(1), No(2)";
const QString kDeleted = "message: Your Player has been deleted";

// The cast is unchecked, so it holds only as long as the editor opened under the name "Form2"
// really is a Form2.
Form2* openForm2() { return static_cast<Form2*>(openEditor("Form2")); }

// A player with values inside both ranges.
void fillPlayer(Form2* w) {
    w->Text1->setText("Sting");
    w->Text2->setText("750");
    w->Text3->setText("Scorpion Deathlock");
    w->Text4->setText("2500");
    w->Text5->setText("3");
    w->Text6->setText("1");
}

// Builds the expected bytes of a saved player: each field in Latin-1 followed by CR LF, the last
// one included. {"Sting", "750"} becomes "Sting\r\n750\r\n". The order of the fields is the
// caller's.
QByteArray lines(const QStringList& fields) {
    QByteArray bytes;
    for (const QString& f : fields)
        bytes += f.toLatin1() + "\r\n";
    return bytes;
}

// The six boxes in the order a save writes them, so lines(boxes(w)) is the record the window
// should produce. Text7 is left out because it holds the name for a delete and is no part of a
// player.
QStringList boxes(const Form2* w) {
    return {w->Text1->text(), w->Text2->text(), w->Text3->text(),
            w->Text4->text(), w->Text5->text(), w->Text6->text()};
}

} // namespace

// Each test opens the window in its own working directory, queues the answers to the coming
// dialogs, clicks a button and then compares the dialog log, the files on disk and the boxes.
// Command1 saves the six player boxes as one record, and Command2 deletes the file named in Text7,
// which choosing in File1 fills. The answers have to be queued before the click, since the dialogs
// run while the click is handled.
class TestForm2 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, while cleanup() runs after every test
    // function and after every data row, so no row starts with a window left by the one before.
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    void layout() {
        WorkDir dir;
        Form2* w = openForm2();
        verifyWindow(w, "Game Players", QRect(1275, 1635, 4545, 3555), false);

        // Each row gives a control's name, its parent, its text and its position and size. The
        // player boxes belong to the window although they lie in Frame1's area, while Text7 and
        // Command2 are children of Frame2 and have small positions that count from that frame.
        verifyControls(w, {
                              {"File1", "Form2", "", {0, 0, 4455, 1425}},
                              {"Frame1", "Form2", "Save Player", {0, 1440, 4455, 1335}},
                              {"Text1", "Form2", "Wrestler's Name", {120, 1680, 2055, 285}},
                              {"Text2", "Form2", "Energy (500-1000)", {120, 2040, 2055, 285}},
                              {"Text3", "Form2", "Wrestlers Finisher", {120, 2400, 2055, 285}},
                              {"Text4", "Form2", "Money (1000-5000)", {2280, 1680, 2055, 285}},
                              {"Text5", "Form2", "Wins", {2280, 2040, 735, 285}},
                              {"Text6", "Form2", "Loses", {2280, 2400, 735, 285}},
                              {"Command1", "Form2", "Save Wrestler", {3120, 2040, 1215, 375}},
                              {"Frame2", "Form2", "Delete Player", {0, 2760, 4455, 735}},
                              {"Text7", "Frame2", "", {120, 240, 2055, 285}},
                              {"Command2", "Frame2", "Delete", {2400, 240, 1455, 375}},
                          });
        // Frame1 is drawn behind the boxes that lie in its area.
        const QObjectList& stack = w->children();
        // Qt paints siblings in the order of the children list, later ones on top. Frame1 must
        // therefore come before each of these, or it would cover the boxes and the save button.
        const QList<QWidget*> over{w->Text1, w->Text2, w->Text3, w->Text4, w->Text5, w->Text6, w->Command1};
        for (QWidget* box : over)
            QVERIFY(stack.indexOf(static_cast<QObject*>(w->Frame1)) <
                    stack.indexOf(static_cast<QObject*>(box)));

        QCOMPARE(w->File1->pattern(), QString("*.wpf"));
        verifyEditorTimer(w);
    }

    // Money is held strictly inside 1000 to 5000 and energy inside 500 to 1000;
    // a box that is no number is refused before any question.
    void rangesOfMoneyAndEnergy_data() {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<bool>("accepted");
        // The money rows hold energy at 750, and the energy rows hold money at 2500, so a refusal
        // can only come from the value under test. Both bounds are themselves refused: 1000 fails
        // and 1001 passes.
        QTest::newRow("money 1000") << "1000"
                                    << "750" << false;
        QTest::newRow("money 1001") << "1001"
                                    << "750" << true;
        // A fraction counts as it stands. Rounded to a whole number, 4999.5 would become 5000 and
        // be refused.
        QTest::newRow("money 4999.5") << "4999.5"
                                      << "750" << true;
        QTest::newRow("money 5000") << "5000"
                                    << "750" << false;
        QTest::newRow("money 999") << "999"
                                   << "750" << false;
        QTest::newRow("money 5001") << "5001"
                                    << "750" << false;
        QTest::newRow("energy 500") << "2500"
                                    << "500" << false;
        QTest::newRow("energy 501") << "2500"
                                    << "501" << true;
        QTest::newRow("energy 999") << "2500"
                                    << "999" << true;
        QTest::newRow("energy 1000") << "2500"
                                     << "1000" << false;
        QTest::newRow("energy 499") << "2500"
                                    << "499" << false;
        QTest::newRow("energy 1000.5") << "2500"
                                       << "1000.5" << false;
        // The texts the window opens with contain digits but are no numbers, so a player whose
        // ranges were never filled in is refused.
        QTest::newRow("both defaults") << "Money (1000-5000)"
                                       << "Energy (500-1000)" << false;
        QTest::newRow("energy default") << "2500"
                                        << "Energy (500-1000)" << false;
        QTest::newRow("money default") << "Money (1000-5000)"
                                       << "750" << false;
        QTest::newRow("money word") << "lots"
                                    << "750" << false;
        QTest::newRow("energy empty") << "2500"
                                      << "" << false;
        // Blanks around the number, a plus sign and an exponent are all read: the values are 1500
        // and 750, both in range.
        QTest::newRow("blanks, sign and exponent") << " +1.5e3 "
                                                   << "7.5E2" << true;
        // Cut off at the comma, or read as 750.5, this energy would be in range, so the refusal
        // shows that the comma makes the whole text no number.
        QTest::newRow("decimal comma") << "2500"
                                       << "750,5" << false;
    }
    void rangesOfMoneyAndEnergy() {
        QFETCH(QString, money);
        QFETCH(QString, energy);
        QFETCH(bool, accepted);
        WorkDir dir;
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        // Only the two checked boxes are changed. The other four keep their opening texts, which
        // is why those texts appear in the expected file: a save does not ask for them to be
        // filled in.
        w->Text4->setText(money);
        w->Text2->setText(energy);
        // A refused save asks nothing, so answers are queued only for the accepted rows: yes, then
        // the file name without its extension.
        if (accepted)
            dialogs.answer("1").answer("champ");
        clickButton(w, "Command1");
        if (accepted) {
            QCOMPARE(dialogs.log(), (QStringList{kMake, kFileName, kSaved}));
            // Written as typed, not reformatted.
            QCOMPARE(dir.read("champ.wpf"),
                     lines({"Wrestler's Name", energy, "Wrestlers Finisher", money, "Wins", "Loses"}));
            // The save itself adds ".wpf" to the answer "champ", and this is the only file it
            // makes.
            QCOMPARE(dir.files(), QStringList{"champ.wpf"});
        } else {
            // The refusal is the single entry in the log, which proves that neither question was
            // asked before it.
            QCOMPARE(dialogs.log(), QStringList{"message: " + kRefused});
            QCOMPARE(dir.files(), QStringList());
        }
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // The confirmation is compared as text: only exactly "2" says no.
    void confirmation_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("writes");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << false;
        // Read as numbers, " 2", "02" and "2.0" would all equal 2 and stop the save. Here they let
        // it go on, unlike in the delete, where "02" keeps the file.
        QTest::newRow("blank 2") << " 2" << true;
        QTest::newRow("02") << "02" << true;
        QTest::newRow("2.0") << "2.0" << true;
        QTest::newRow("3") << "3" << true;
        QTest::newRow("no") << "no" << true;
        QTest::newRow("Cancel") << "" << true;
    }
    void confirmation() {
        QFETCH(QString, answer);
        QFETCH(bool, writes);
        WorkDir dir;
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        fillPlayer(w);
        dialogs.answer(answer);
        // Any answer other than "2" leads on to the file name question, which needs an answer of
        // its own. After "2" the log must end at the first question.
        if (writes)
            dialogs.answer("champ");
        clickButton(w, "Command1");
        if (writes) {
            QCOMPARE(dialogs.log(), (QStringList{kMake, kFileName, kSaved}));
            QCOMPARE(dir.read("champ.wpf"), lines({"Sting", "750", "Scorpion Deathlock", "2500", "3", "1"}));
        } else {
            QCOMPARE(dialogs.log(), QStringList{kMake});
            QCOMPARE(dir.files(), QStringList());
        }
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void twoSavesToOneFileAndCancelAtTheName() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        fillPlayer(w);
        // Taken before the first click, so the later checks compare the files with what was in the
        // boxes then, whatever a save might do to them.
        const QByteArray record = lines(boxes(w));
        // Three clicks use up two answers each, a confirmation and a name. The first two saves
        // share one name, and the third is cancelled at the name question.
        dialogs.answer("1").answer("champ").answer("1").answer("champ").answer("1").answer("");
        clickButton(w, "Command1");
        clickButton(w, "Command1");
        clickButton(w, "Command1");
        QCOMPARE(dialogs.log(),
                 (QStringList{kMake, kFileName, kSaved, kMake, kFileName, kSaved, kMake, kFileName, kSaved}));
        // A save appends to a file that exists instead of replacing it, so the second one leaves
        // the same record twice.
        QCOMPARE(dir.read("champ.wpf"), record + record);
        // Cancelling at the name does not stop the save: the extension is still added and the
        // record goes to a file called just ".wpf".
        QCOMPARE(dir.read(".wpf"), record);
        QCOMPARE(dir.files(), (QStringList{".wpf", "champ.wpf"}));
        // No box is cleared.
        QCOMPARE(boxes(w), (QStringList{"Sting", "750", "Scorpion Deathlock", "2500", "3", "1"}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A save that cannot be written says why, names the file, and writes nothing.
    void saveThatCannotBeWrittenSaysSo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("folder"); // a folder champ.wpf is in the way
        QTest::newRow("folder in the way") << "Sting"
                                           << "champ" << true;
        QTest::newRow("no such folder") << "Sting"
                                        << "gone/champ" << false;
        // The letter Ł has no Latin-1 code. The name of the file is fine in this row, and it is
        // the record that cannot be written.
        QTest::newRow("character outside the code page") << QString::fromUtf8("Łukasz") << "champ" << false;
    }
    void saveThatCannotBeWrittenSaysSo() {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(bool, folder);
        WorkDir dir;
        // The relative path relies on WorkDir having made its directory the current one, so this
        // must come after `dir` is built. The folder takes the very name the save will want.
        if (folder)
            QDir().mkdir("champ.wpf");
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        fillPlayer(w);
        w->Text1->setText(name);
        dialogs.answer("1").answer(answer);
        clickButton(w, "Command1");
        // Two questions and one message: the save fails only after both answers are in. The
        // wording of the reason is left open, and only the file name in it is required.
        QCOMPARE(dialogs.log().size(), 3);
        QCOMPARE(dialogs.log().mid(0, 2), (QStringList{kMake, kFileName}));
        // value(0) gives an empty string when there was no message, so the check below fails
        // cleanly instead of reading past the end of the list.
        const QString message = dialogs.messages().value(0);
        QVERIFY2(message.contains(answer + ".wpf"), qPrintable(message));
        QVERIFY(!message.startsWith("The File is saved."));
        // No empty or half-written champ.wpf may stay behind, not even when the record turns out
        // to be unwritable. The folder of the first row is not counted among the files.
        QCOMPARE(dir.files(), QStringList());
        QCOMPARE(QFileInfo("champ.wpf").isDir(), folder);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void choosingAFileNamesItForDelete() {
        WorkDir dir;
        dir.write("a.wpf", "A\r\n");
        dir.write("b.wpf", "B\r\n");
        // The list shows only names that match its "*.wpf" pattern, so this file must not appear
        // in it.
        dir.write("c.wre", "C\r\n");
        Form2* w = openForm2();
        QCOMPARE(w->File1->names(), (QStringList{"a.wpf", "b.wpf"}));
        chooseFile(w->File1, "b.wpf");
        QCOMPARE(w->Text7->text(), QString("b.wpf"));
    }

    // The delete compares its answer as a number: 2 keeps the file, any other
    // number deletes it, and an answer that is no number does nothing at all.
    // The delete box is emptied on every answer.
    void deleteAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deletes");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("blank 1") << " 1" << true;
        QTest::newRow("1.0") << "1.0" << true;
        QTest::newRow("3") << "3" << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("-2") << "-2" << true;
        QTest::newRow("2") << "2" << false;
        // Read as a number this is 2 and keeps the file, though the same answer lets a save go
        // ahead.
        QTest::newRow("02") << "02" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("Cancel") << "" << false;
    }
    void deleteAnswers() {
        QFETCH(QString, answer);
        QFETCH(bool, deletes);
        WorkDir dir;
        dir.write("champ.wpf", "Sting\r\n");
        // A second file that is never chosen, to show that the delete takes the named file and no
        // other.
        dir.write("other.wpf", "Kane\r\n");
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        // Choosing the file puts its name into Text7, which is where Command2 takes it from.
        chooseFile(w->File1, "champ.wpf");
        dialogs.answer(answer);
        clickButton(w, "Command2");
        if (deletes) {
            QCOMPARE(dialogs.log(), (QStringList{kDelete, kDeleted}));
            QCOMPARE(dir.files(), QStringList{"other.wpf"});
        } else {
            QCOMPARE(dialogs.log(), QStringList{kDelete});
            QCOMPARE(dir.files(), (QStringList{"champ.wpf", "other.wpf"}));
        }
        QCOMPARE(w->Text7->text(), QString());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A delete that finds nothing to delete says so, never "deleted".
    void deleteOfNoFileSaysSo_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("no such file") << "ghost.wpf";
        QTest::newRow("empty box") << "";
    }
    void deleteOfNoFileSaysSo() {
        QFETCH(QString, box);
        WorkDir dir;
        dir.write("champ.wpf", "Sting\r\n");
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        // Typed straight into the box, because the list could not offer a file that is not there.
        w->Text7->setText(box);
        dialogs.answer("1");
        clickButton(w, "Command2");
        QCOMPARE(dialogs.log().size(), 2);
        QCOMPARE(dialogs.log().first(), kDelete);
        const QString message = dialogs.messages().value(0);
        QVERIFY2(!message.isEmpty() && message != "Your Player has been deleted", qPrintable(message));
        QVERIFY2(message.contains(box), qPrintable(message));
        // The file that does exist was not named and has to survive.
        QCOMPARE(dir.files(), QStringList{"champ.wpf"});
        QCOMPARE(w->Text7->text(), QString());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // The list follows the directory once a second: a save or delete made
    // anywhere shows up in it or leaves it.
    void listFollowsTheDirectory() {
        WorkDir dir;
        dir.write("champ.wpf", "Sting\r\n");
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        chooseFile(w->File1, "champ.wpf");
        dialogs.answer("1");
        clickButton(w, "Command2");
        // The macro runs the event loop while it waits, which lets the window's timer fire. Its
        // limit of 1500 ms is longer than the one second between refreshes, so a refresh falls
        // inside it.
        QTRY_COMPARE_WITH_TIMEOUT(w->File1->names(), QStringList(), 1500);
        // Written without the window taking part, so only the timed refresh can bring it into the
        // list, which was just seen to be empty.
        dir.write("new.wpf", "New\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(w->File1->names(), QStringList{"new.wpf"}, 1500);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void reopenedWindowStartsAtItsDefaults() {
        WorkDir dir;
        Form2* w = openForm2();
        w->Text1->setText("Sting");
        w->Text7->setText("x.wpf");
        w->unload();
        // Carries out pending deferred deletions at once, because no event loop runs here to do
        // it. After this `w` must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Form2* again = openForm2();
        // Both boxes were changed before the unload, so the opening texts show that nothing was
        // carried over to the new window.
        QCOMPARE(again->Text1->text(), QString("Wrestler's Name"));
        QCOMPARE(again->Text7->text(), QString());
    }
};

// The tests drive real widgets, so this main creates a full application object. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestForm2)
#include "test_form2.moc"
