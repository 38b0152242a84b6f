// SPDX-License-Identifier: GPL-3.0-or-later
// The E-fed Rosters and Efed Attributes windows, driven as a user would: the
// layout, every answer to their numbered prompts with the whole conversation
// and the bytes on disk, the view of a chosen federation, and the lists kept
// current by their timers.

#include "answers.h"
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
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#ifdef Q_OS_WIN
#include "support/heldopen.h"
#else
#include "support/faultinject.h"
#include "support/specialfiles.h"
#endif

namespace {

// These texts are compared whole against the dialog log, so their odd spacing counts: this one has
// no blank before "Yes(1)", the other three questions have one, and kWrong starts with a blank.
const QString kSaveFed = "Are you sure you want to make this efed?Yes(1), No(2)";
const QString kDeleteFed = "Are you sure you want to delete this Federation? Yes(1), No(2)";
const QString kSaveWre = "Are you sure you want to save this wrestler? Yes(1), No(2)";
const QString kDeleteWre = "Are you sure you want to delete this wrestler? Yes(1), No(2)";
const QString kFedName = "Federation Filename:";
const QString kWreName = "Wrestlers filename:";
const QString kWrong = " Uh oh, You did something wrong!! Make sure you filled out everything!!!";

// The default texts in file order.
const QByteArray kFedDefaults =
    "Presidents Name\r\nE-fed Initials\r\nEfed Name\r\nWeb URL\r\nPresidents Email\r\n";
// The fields stand in the order of Text1 to Text5 on Form4. The last field has its CR LF too, so a
// record appended by a later save starts on a line of its own.
const QByteArray kWreDefaults = "Name\r\nFinisher\r\nHometown\r\nHeight\r\nWeight\r\n";

// These two build entries in the form the dialog log uses, so a whole conversation, questions and
// messages in order, can be compared as one list.
QString in(const QString& question) { return "input: " + question; }
QString msg(const QString& text) { return "message: " + text; }

// Both forms call their list File1, so one helper serves either window. The controls are looked up
// again by name on each call, and no pointer to them is kept between steps.
ui::FileListBox* list(QWidget* w) { return control<ui::FileListBox>(w, "File1"); }
QString text(QWidget* w, const QString& box) { return control<QLineEdit>(w, box)->text(); }
void setText(QWidget* w, const QString& box, const QString& value) {
    control<QLineEdit>(w, box)->setText(value);
}

// Reads the five view boxes in the order the fields are filled in, which is not their order on the
// form: Text10 sits at the top right but takes the fifth field. For Form6 only, since on Form4
// Text6 is the delete box. The result has five entries even when the boxes are empty.
QStringList viewOf(QWidget* form6) {
    QStringList shown;
    for (const char* box : {"Text6", "Text7", "Text8", "Text9", "Text10"})
        shown.append(text(form6, box));
    return shown;
}

// The record files of the directory (the trash lives in a hidden folder).
QStringList recordFiles(const WorkDir& dir) {
    // Matching on the ending alone also keeps a file called just ".fed" or ".wre", which a save
    // with an empty name creates. The order is the one dir.files() gives, and the tests compare
    // against it directly.
    QStringList names;
    for (const QString& name : dir.files())
        if (name.endsWith(".fed") || name.endsWith(".wre"))
            names.append(name);
    return names;
}

} // namespace

// Most tests follow one pattern: make a WorkDir, write the starting records, queue the answers,
// open a form by name, then click or choose and compare the dialog log, the files and the boxes.
// Relative file names in the tests mean files in the WorkDir, so it has to exist before anything
// is written or opened. Answers are queued in the order the prompts will ask for them.
class TestFedRosterWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    // Qt Test runs this after each test function and after each row of a data table, so no row
    // sees a window left by the one before. The WorkDir and ScriptedDialogs are locals of the test
    // and are already gone by then.
    void cleanup() { resetProgram(); }

    // The areas are x, y, width and height in twips, 1440 to the inch. At 96 pixels per inch one
    // pixel is 15 twips, so Form6's 5370 by 4740 comes to 358 by 316 pixels.
    void windowsSitAtTheirTwips_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("Form6") << "Form6"
                               << "Efed Attributes" << QRect(1755, 1485, 5370, 4740) << "*.fed";
        QTest::newRow("Form4") << "Form4"
                               << "E-fed Rosters" << QRect(735, 3090, 3825, 3660) << "*.wre";
    }
    void windowsSitAtTheirTwips() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QRect, area);
        QFETCH(QString, pattern);
        WorkDir dir;
        ui::Window* w = openEditor(form);
        verifyWindow(w, caption, area, false);
        // The smallest size allowed equals the designed client area, so the window cannot be
        // shrunk until controls are cut off. Only the size is compared here; the position is part
        // of the area handed to verifyWindow.
        QCOMPARE(w->minimumSize(), pixelsOfTwips(area).size());
        QCOMPARE(list(w)->pattern(), pattern);
        verifyEditorTimer(w);
    }

    // Each row gives a control's name, its parent (empty for the window itself), its text and its
    // rectangle in twips, measured from the parent. Form6's Text1 at 120, 240 inside Frame1 at
    // 3000, 120 therefore lies at 3120, 360 in the window. Moving a frame moves its contents
    // without changing their rows.
    void controlsSitAtTheirTwips_data() {
        addControlColumns();
        // clang-format off
        addControlRows("Form6", {
            {"File1", "", "", {0, 0, 2895, 2400}},
            {"Frame1", "", "Make E-fed", {3000, 120, 2415, 2415}},
            {"Text1", "Frame1", "Presidents Name", {120, 240, 2175, 285}},
            {"Text5", "Frame1", "Presidents Email", {120, 600, 2175, 285}},
            {"Text2", "Frame1", "E-fed Initials", {120, 960, 2175, 285}},
            {"Text4", "Frame1", "Web URL", {120, 1320, 2175, 285}},
            {"Text3", "Frame1", "Efed Name", {120, 1680, 2175, 285}},
            {"Command1", "Frame1", "Save E-fed", {360, 2040, 1575, 255}},
            {"Frame3", "", "Delete E-fed", {120, 2400, 2415, 975}},
            {"Text11", "Frame3", "", {120, 240, 2055, 285}},
            {"Command2", "Frame3", "Delete", {120, 600, 1335, 255}},
            {"Frame2", "", "View E-fed", {120, 3360, 5175, 1335}},
            {"Text6", "Frame2", "", {120, 240, 2295, 285}},
            {"Text7", "Frame2", "", {120, 600, 2295, 285}},
            {"Text8", "Frame2", "", {1440, 960, 2295, 285}},
            {"Text9", "Frame2", "", {2520, 600, 2295, 285}},
            {"Text10", "Frame2", "", {2520, 240, 2295, 285}},
        });
        // The same names do other work on this form: Text6 is the delete box here but the first
        // view box on Form6, and Frame2 holds the delete controls here but the view there.
        addControlRows("Form4", {
            {"File1", "", "", {0, 0, 3735, 1425}},
            {"Frame1", "", "Make Wrestler", {0, 1440, 3735, 1455}},
            {"Text1", "Frame1", "Name", {120, 240, 1695, 285}},
            {"Text2", "Frame1", "Finisher", {120, 600, 1695, 285}},
            {"Text3", "Frame1", "Hometown", {120, 960, 1695, 285}},
            {"Text4", "Frame1", "Height", {1920, 240, 1695, 285}},
            {"Text5", "Frame1", "Weight", {1920, 600, 1695, 285}},
            {"Command1", "Frame1", "Save Wrestler", {1920, 960, 1695, 255}},
            {"Frame2", "", "Delete Wrestler", {0, 2880, 3735, 735}},
            {"Text6", "Frame2", "", {120, 240, 1695, 285}},
            {"Command2", "Frame2", "Delete Wrestler", {1920, 240, 1695, 255}},
        });
        // clang-format on
    }
    void controlsSitAtTheirTwips() {
        QFETCH(QString, form);
        QFETCH(ControlRow, row);
        WorkDir dir;
        ui::Window* w = openEditor(form);
        verifyControl(w, row);
        auto* c = control<QWidget>(w, row.name);
        QVERIFY(c);
        // Whatever is not a frame, a button or a text box has to be the file list, so a control
        // built as some other kind of widget fails here even if its place and text are right.
        if (!qobject_cast<ui::Frame*>(c) && !qobject_cast<QPushButton*>(c) && !qobject_cast<QLineEdit*>(c))
            QVERIFY(qobject_cast<ui::FileListBox*>(c));
    }

    // Each save through every kind of answer, with the boxes at their default texts.
    void savesFollowTheirAnswers_data() {
        // An empty `file` means the save must leave no record at all, and `bytes` is then not
        // looked at. `answers` holds the replies in order: the confirmation first, then the file
        // name if the form gets as far as asking for it.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("conversation");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");

        const QStringList fedSaved = {in(kSaveFed), in(kFedName), msg("Your Efed is saved")};
        // The confirmation is compared as a number, so " 1", "01" and "1.0" save just as "1" does.
        // The name "champ" is typed without an ending; the form adds ".fed".
        for (const QString& one : kOnes)
            QTest::newRow(qPrintable(QString("Form6 '%1'").arg(one)))
                << "Form6" << QStringList{one, "champ"} << fedSaved << "champ.fed" << kFedDefaults;
        QTest::newRow("Form6 '2'") << "Form6" << QStringList{"2"} << QStringList{in(kSaveFed)} << ""
                                   << QByteArray();
        // On this form a number other than 1 or 2 warns and stops before the name is asked for.
        // Form4 treats the same answer differently, as its own '3' row shows.
        QTest::newRow("Form6 '3'") << "Form6" << QStringList{"3"} << QStringList{in(kSaveFed), msg(kWrong)}
                                   << "" << QByteArray();
        // A word is not a number, so it is neither a yes nor a wrong number: the form stops
        // without any message, just as for 2 and for Cancel.
        QTest::newRow("Form6 'yes'") << "Form6" << QStringList{"yes"} << QStringList{in(kSaveFed)} << ""
                                     << QByteArray();
        QTest::newRow("Form6 Cancel")
            << "Form6" << QStringList{""} << QStringList{in(kSaveFed)} << "" << QByteArray();
        // Cancel at the second prompt returns an empty text, which is taken as the name and not as
        // a refusal. The ending is still added, so the record is saved as ".fed" and the success
        // message appears.
        QTest::newRow("Form6 Cancel at the name")
            << "Form6" << QStringList{"1", ""} << fedSaved << ".fed" << kFedDefaults;

        const QStringList wreSaved = {in(kSaveWre), in(kWreName), msg("Your Wrestler is Saved")};
        for (const QString& one : kOnes)
            QTest::newRow(qPrintable(QString("Form4 '%1'").arg(one)))
                << "Form4" << QStringList{one, "champ"} << wreSaved << "champ.wre" << kWreDefaults;
        QTest::newRow("Form4 '2'") << "Form4" << QStringList{"2"} << QStringList{in(kSaveWre)} << ""
                                   << QByteArray();
        // Another number warns, then saves all the same.
        QTest::newRow("Form4 '3'") << "Form4" << QStringList{"3", "champ"}
                                   << QStringList{in(kSaveWre), msg("Please Pick a number!"), in(kWreName),
                                                  msg("Your Wrestler is Saved")}
                                   << "champ.wre" << kWreDefaults;
        QTest::newRow("Form4 'yes'") << "Form4" << QStringList{"yes"} << QStringList{in(kSaveWre)} << ""
                                     << QByteArray();
        QTest::newRow("Form4 Cancel")
            << "Form4" << QStringList{""} << QStringList{in(kSaveWre)} << "" << QByteArray();
        QTest::newRow("Form4 Cancel at the name")
            << "Form4" << QStringList{"1", ""} << wreSaved << ".wre" << kWreDefaults;
    }
    // The click runs the whole conversation before it returns, so every answer must be queued
    // first, and the log and the folder can be compared straight after it with no waiting.
    void savesFollowTheirAnswers() {
        QFETCH(QString, form);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, conversation);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        WorkDir dir;
        ScriptedDialogs dialogs;
        for (const QString& a : answers)
            dialogs.answer(a);
        ui::Window* w = openEditor(form);
        clickButton(w, "Command1");
        QCOMPARE(dialogs.log(), conversation);
        // The list of record files is compared whole, so a save under a wrong name or a stray
        // second record fails as well as a missing one.
        QCOMPARE(recordFiles(dir), file.isEmpty() ? QStringList() : QStringList{file});
        if (!file.isEmpty())
            QCOMPARE(dir.read(file), bytes);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // Each delete through every kind of answer, on the file chosen in the list.
    void deletesFollowTheirAnswers_data() {
        // Each row gives one answer to the delete question, since a delete asks nothing else.
        // `deleted` says whether the chosen file must go, and `box` what the delete box must hold
        // once the click is done.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("conversation");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("box"); // the delete box afterwards

        // Form6 leaves the name in its delete box after a successful delete, whereas Form4 empties
        // its box, so the expected text differs between the two forms even though both files are
        // gone.
        for (const QString& one : kOnes)
            QTest::newRow(qPrintable(QString("Form6 '%1'").arg(one)))
                << "Form6" << one << QStringList{in(kDeleteFed), msg("E-fed Deleted!")} << true
                << "champ.fed";
        QTest::newRow("Form6 '2'") << "Form6"
                                   << "2" << QStringList{in(kDeleteFed)} << false << "champ.fed";
        // Form6 deletes for 1 alone: 3 brings a warning and the file stays. On Form4 the same 3
        // deletes, which is why it is listed there together with the ones.
        QTest::newRow("Form6 '3'") << "Form6"
                                   << "3" << QStringList{in(kDeleteFed), msg("Please select a number!")}
                                   << false << "champ.fed";
        QTest::newRow("Form6 'yes'") << "Form6"
                                     << "yes" << QStringList{in(kDeleteFed)} << false << "champ.fed";
        QTest::newRow("Form6 Cancel") << "Form6"
                                      << "" << QStringList{in(kDeleteFed)} << false << "champ.fed";

        // Any number but 2 deletes, and empties the box.
        const QStringList wreDeleted = {in(kDeleteWre), msg("Your wrestler has been deleted")};
        for (const QString& one : kOnes + QStringList{"3"})
            QTest::newRow(qPrintable(QString("Form4 '%1'").arg(one)))
                << "Form4" << one << wreDeleted << true << "";
        QTest::newRow("Form4 '2'") << "Form4"
                                   << "2" << QStringList{in(kDeleteWre)} << false << "champ.wre";
        QTest::newRow("Form4 'yes'") << "Form4"
                                     << "yes" << QStringList{in(kDeleteWre)} << false << "champ.wre";
        QTest::newRow("Form4 Cancel") << "Form4"
                                      << "" << QStringList{in(kDeleteWre)} << false << "champ.wre";
    }
    void deletesFollowTheirAnswers() {
        QFETCH(QString, form);
        QFETCH(QString, answer);
        QFETCH(QStringList, conversation);
        QFETCH(bool, deleted);
        QFETCH(QString, box);
        // The ending, the record bytes and the name of the delete box all follow from the form, so
        // the rows need not repeat them. The bytes must suit the form because choosing a .fed file
        // also reads it into the view.
        const QString extension = form == "Form6" ? ".fed" : ".wre";
        const QByteArray record = form == "Form6" ? kFedDefaults : kWreDefaults;
        const QString deleteBox = form == "Form6" ? "Text11" : "Text6";
        WorkDir dir;
        dir.write("champ" + extension, record);
        // A second record with the same bytes stands beside the chosen one, so a delete that
        // reaches further than the name in the box shows up.
        dir.write("other" + extension, record);
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        ui::Window* w = openEditor(form);
        chooseFile(list(w), "champ" + extension);
        QCOMPARE(text(w, deleteBox), "champ" + extension);
        // Taken after the choice and before the click, so it holds the fields of the chosen
        // federation. Form4 has no view and gets an empty list that is not compared.
        const QStringList view = form == "Form6" ? viewOf(w) : QStringList();
        clickButton(w, "Command2");
        QCOMPARE(dialogs.log(), conversation);
        const QStringList left = deleted ? QStringList{"other" + extension}
                                         : QStringList{"champ" + extension, "other" + extension};
        QCOMPARE(recordFiles(dir), left);
        QCOMPARE(dir.read("other" + extension), record);
        QCOMPARE(text(w, deleteBox), box);
        if (form == "Form6") // the view keeps what it showed
            QCOMPARE(viewOf(w), view);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // The rows pin how a file is split into fields: a comma or a line end closes a field, leading
    // blanks are dropped, and quotes keep a comma inside a field and are removed themselves. The
    // first five fields fill the boxes and anything after them is ignored.
    void theViewShowsTheFieldsAsTheyReadBack_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("defaults") << kFedDefaults
                                  << QStringList{"Presidents Name", "E-fed Initials", "Efed Name", "Web URL",
                                                 "Presidents Email"};
        // The comma ends the first field; every later field moves one box on.
        QTest::newRow("comma in the name")
            << QByteArray("McMahon, Vince\r\nWWF\r\nWorld Wrestling\r\nwww.wwf.com\r\nvince@wwf.com\r\n")
            << QStringList{"McMahon", "Vince", "WWF", "World Wrestling", "www.wwf.com"};
        QTest::newRow("leading blanks lost")
            << QByteArray("   Vince\r\nWWF\r\nW\r\nU\r\nE\r\n") << QStringList{"Vince", "WWF", "W", "U", "E"};
        QTest::newRow("quoted") << QByteArray("\"Vince, Jr\"\r\nWWF\r\nW\r\nU\r\nE\r\n")
                                << QStringList{"Vince, Jr", "WWF", "W", "U", "E"};
        // An empty line still counts as a field. If it were skipped, "W" would move up into the
        // second box and the last box would be empty.
        QTest::newRow("empty line is an empty field")
            << QByteArray("Vince\r\n\r\nW\r\nU\r\nE\r\n") << QStringList{"Vince", "", "W", "U", "E"};
        QTest::newRow("no last line end")
            << QByteArray("Vince\r\nWWF\r\nW\r\nU\r\nE") << QStringList{"Vince", "WWF", "W", "U", "E"};
        // Running out of fields is not an error: the boxes that were reached are filled, the rest
        // are emptied, and no message appears.
        QTest::newRow("two fields") << QByteArray("Vince\r\nWWF\r\n")
                                    << QStringList{"Vince", "WWF", "", "", ""};
        // Five empty texts, not an empty list, because viewOf() returns one entry for each box
        // whatever the boxes hold.
        QTest::newRow("empty file") << QByteArray() << QStringList(5, QString());
        QTest::newRow("second record unseen")
            << kFedDefaults + "A\r\nB\r\nC\r\nD\r\nE\r\n"
            << QStringList{"Presidents Name", "E-fed Initials", "Efed Name", "Web URL", "Presidents Email"};
    }
    void theViewShowsTheFieldsAsTheyReadBack() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, shown);
        WorkDir dir;
        // A full federation chosen first, so that boxes left over would show.
        dir.write("a full.fed", "1\r\n2\r\n3\r\n4\r\n5\r\n");
        dir.write("b chosen.fed", bytes);
        ScriptedDialogs dialogs;
        ui::Window* w = openEditor("Form6");
        // The full federation puts 1 to 5 in the boxes first. For the "two fields" row the last
        // three boxes must then go from 3, 4 and 5 to empty, which a view that only wrote the
        // fields it found would miss.
        chooseFile(list(w), "a full.fed");
        chooseFile(list(w), "b chosen.fed");
        QCOMPARE(text(w, "Text11"), QString("b chosen.fed"));
        QCOMPARE(viewOf(w), shown);
        QCOMPARE(dialogs.log(), QStringList());
    }

    void aVanishedFederationEmptiesTheViewAndSaysSo() {
        WorkDir dir;
        dir.write("a full.fed", "1\r\n2\r\n3\r\n4\r\n5\r\n");
        dir.write("gone.fed", kFedDefaults);
        ScriptedDialogs dialogs;
        ui::Window* w = openEditor("Form6");
        chooseFile(list(w), "a full.fed");
        // The file goes after the window has listed it, so its name can still be chosen although
        // there is nothing left to open.
        QFile::remove("gone.fed");
        chooseFile(list(w), "gone.fed");
        // The delete box takes the chosen name even though the file cannot be read; only the view
        // is emptied. Exactly one message may appear, and it has to name the file.
        QCOMPARE(text(w, "Text11"), QString("gone.fed"));
        QCOMPARE(viewOf(w), QStringList(5, QString()));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages()[0].contains("gone.fed"), qPrintable(dialogs.messages()[0]));
    }

#ifndef Q_OS_WIN
    // A federation that stops being a file as it is opened (another entry
    // takes its name) is not shown as if it held nothing: the view empties
    // and the box names the file and why it could not be read.
    void aFederationThatCannotBeReadToItsEndSaysSo() {
        WorkDir dir;
        dir.write("a full.fed", "1\r\n2\r\n3\r\n4\r\n5\r\n");
        dir.write("swapped.fed", kFedDefaults);
        ScriptedDialogs dialogs;
        ui::Window* w = openEditor("Form6");
        chooseFile(list(w), "a full.fed");
        {
            FaultInjector faults;
            // The swap happens immediately before the open call, so any look at the name before
            // that still finds an ordinary file. A plain blocking open of a FIFO for reading waits
            // until someone opens it for writing, so code that trusted the earlier look could hang
            // here.
            faults.runBefore(FaultInjector::Call::Open, "swapped.fed", [] {
                QFile::remove("swapped.fed");
                makeSpecialEntry("swapped.fed", SpecialEntry::Fifo);
            });
            chooseFile(list(w), "swapped.fed");
            // One open and no more: the failure has to be reported from the first attempt, not
            // after a retry.
            QCOMPARE(faults.count(FaultInjector::Call::Open, "swapped.fed"), 1);
        }
        QCOMPARE(viewOf(w), QStringList(5, QString()));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages()[0].startsWith("Cannot read file \"swapped.fed\": "),
                 qPrintable(dialogs.messages()[0]));
    }

#endif

    // Typed boxes are written in file order; a second save under one name
    // appends a second record that no reader sees.
    void twoSavesUnderOneName() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        // Each save uses up two answers, the confirmation and then the name. The first line serves
        // the two saves in Form6, the second line the two in Form4.
        dialogs.answer("1").answer("wwf").answer("1").answer("wwf");
        dialogs.answer("1").answer("sting").answer("1").answer("sting");
        ui::Window* fed = openEditor("Form6");
        const QStringList fedBoxes = {"Text1", "Text2", "Text3", "Text4", "Text5"};
        for (int i = 0; i < 5; ++i)
            setText(fed, fedBoxes[i], QString("first %1").arg(i + 1));
        clickButton(fed, "Command1");
        // Only the first box is retyped. The second record still holds "first 2" to "first 5",
        // which shows that a save leaves the boxes as they were.
        setText(fed, "Text1", "second");
        clickButton(fed, "Command1");
        // The second save adds its five lines after the first five instead of replacing them, so
        // the file grows to ten lines.
        QCOMPARE(dir.read("wwf.fed"), QByteArray("first 1\r\nfirst 2\r\nfirst 3\r\nfirst 4\r\nfirst 5\r\n"
                                                 "second\r\nfirst 2\r\nfirst 3\r\nfirst 4\r\nfirst 5\r\n"));

        ui::Window* roster = openEditor("Form4");
        setText(roster, "Text1", "Sting");
        setText(roster, "Text2", "Scorpion Deathlock");
        clickButton(roster, "Command1");
        setText(roster, "Text1", "Borden");
        clickButton(roster, "Command1");
        QCOMPARE(dir.read("sting.wre"),
                 QByteArray("Sting\r\nScorpion Deathlock\r\nHometown\r\nHeight\r\nWeight\r\n"
                            "Borden\r\nScorpion Deathlock\r\nHometown\r\nHeight\r\nWeight\r\n"));
        VERIFY_DIALOGS_DONE(dialogs);

        // Each list shows its file once; the view and the match window read the first record.
        QTRY_COMPARE_WITH_TIMEOUT(list(fed)->names(), QStringList{"wwf.fed"}, 2000);
        // A list is brought up to date by its window's timer and not by the save itself, so the
        // test keeps checking for up to 2000 milliseconds instead of comparing once.
        QTRY_COMPARE_WITH_TIMEOUT(list(roster)->names(), QStringList{"sting.wre"}, 2000);
        chooseFile(list(fed), "wwf.fed");
        QCOMPARE(viewOf(fed), (QStringList{"first 1", "first 2", "first 3", "first 4", "first 5"}));
        // The roster list only fills the delete box; it shows nothing of the file.
        chooseFile(list(roster), "sting.wre");
        QCOMPARE(text(roster, "Text6"), QString("sting.wre"));
        // "Borden" is what was typed last, while the file's first record says "Sting". If choosing
        // a file loaded it into the boxes, this text would have changed.
        QCOMPARE(text(roster, "Text1"), QString("Borden"));
        ui::Window* match = openEditor("Form12");
        chooseFile(control<ui::FileListBox>(match, "File1"), "sting.wre");
        // The match window shows "Sting", the name in the first record, although "Borden" was
        // saved later under the same file name.
        QCOMPARE(text(match, "Text1"), QString("Sting"));
    }

    // Cancel at the name leaves a file whose whole name is ".wre". It still fits the list's
    // pattern, so it can be seen, chosen and put in the delete box like any other record.
    void theEmptyNameIsListedLikeAnyOther() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        dialogs.answer("1").answer("");
        ui::Window* w = openEditor("Form4");
        clickButton(w, "Command1");
        QCOMPARE(dir.read(".wre"), kWreDefaults);
        QTRY_COMPARE_WITH_TIMEOUT(list(w)->names(), QStringList{".wre"}, 2000);
        chooseFile(list(w), ".wre");
        QCOMPARE(text(w, "Text6"), QString(".wre"));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // Saves and deletes in one window reach the other's list at its next
    // refresh; the delete box takes any name, so either window can remove
    // the other's files.
    void listsFollowTheFolderAtTheirNextRefresh() {
        WorkDir dir;
        dir.write("old.wre", kWreDefaults);
        dir.write("wwf.fed", kFedDefaults);
        ScriptedDialogs dialogs;
        ui::Window* roster = openEditor("Form4");
        ui::Window* fed = openEditor("Form6");
        // A newly opened window has already filled its list, so these two compare at once; the
        // later checks have to wait for a refresh.
        QCOMPARE(list(roster)->names(), QStringList{"old.wre"});
        QCOMPARE(list(fed)->names(), QStringList{"wwf.fed"});

        dialogs.answer("1").answer("new");
        clickButton(roster, "Command1");
        QTRY_COMPARE_WITH_TIMEOUT(list(roster)->names(), (QStringList{"new.wre", "old.wre"}), 2000);

        dialogs.answer("1");
        // The federation window is given the name of a wrestler file. The delete goes by the text
        // in the box alone, and the message still speaks of an E-fed because it belongs to the
        // window, not to the file.
        setText(fed, "Text11", "old.wre");
        clickButton(fed, "Command2");
        QCOMPARE(dialogs.messages().last(), QString("E-fed Deleted!"));
        QTRY_COMPARE_WITH_TIMEOUT(list(roster)->names(), QStringList{"new.wre"}, 2000);

        dialogs.answer("1");
        // The delete box takes a pattern as well as a name: "*.fed" removes wwf.fed from the
        // wrestler window. The final comparison of the folder shows that new.wre was not touched.
        setText(roster, "Text6", "*.fed");
        clickButton(roster, "Command2");
        QCOMPARE(dialogs.messages().last(), QString("Your wrestler has been deleted"));
        QTRY_COMPARE_WITH_TIMEOUT(list(fed)->names(), QStringList(), 2000);

        // This file is written straight to the folder with no window involved, so only the timer's
        // refresh can bring it into the list.
        dir.write("made elsewhere.fed", kFedDefaults);
        QTRY_COMPARE_WITH_TIMEOUT(list(fed)->names(), QStringList{"made elsewhere.fed"}, 2000);
        QCOMPARE(recordFiles(dir), (QStringList{"made elsewhere.fed", "new.wre"}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A file that cannot be written, or a delete that finds nothing, says so
    // in place of the success message and changes nothing else.
    void failuresAreNeverReportedAsSuccess_data() {
        // `box` is empty for the save rows, which type nothing and use the default texts.
        // `questions` holds only the prompts; the message that follows is checked through `named`,
        // because its full wording is not pinned here.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box"); // a delete box and what is typed in it
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("named"); // what the message names
        QTest::addColumn<QString>("typedAfter");
        QTest::newRow("Form6 save onto a folder")
            << "Form6"
            << "Command1"
            << ""
            << "" << QStringList{"1", "taken"} << QStringList{in(kSaveFed), in(kFedName)} << "taken.fed"
            << "";
        // The typed name contains a folder that does not exist. The save must fail and not create
        // the folder, and the message has to give the name with its ending, "nowhere/x.fed".
        QTest::newRow("Form6 save into no folder")
            << "Form6"
            << "Command1"
            << ""
            << "" << QStringList{"1", "nowhere/x"} << QStringList{in(kSaveFed), in(kFedName)}
            << "nowhere/x.fed"
            << "";
        QTest::newRow("Form4 save onto a folder")
            << "Form4"
            << "Command1"
            << ""
            << "" << QStringList{"1", "taken"} << QStringList{in(kSaveWre), in(kWreName)} << "taken.wre"
            << "";
        QTest::newRow("Form6 delete of no file")
            << "Form6"
            << "Command2"
            << "Text11"
            << "ghost.fed" << QStringList{"1"} << QStringList{in(kDeleteFed)} << "ghost.fed"
            << "ghost.fed";
        // With nothing typed there is no name to look for. Every text contains the empty one, so
        // for this row the test asks only for a message that is not empty and is none of the
        // success texts.
        QTest::newRow("Form6 delete of nothing")
            << "Form6"
            << "Command2"
            << "Text11"
            << "" << QStringList{"1"} << QStringList{in(kDeleteFed)} << ""
            << "";
        // The answer is 3 because Form4 deletes for any number but 2, so this path too has to
        // report that nothing was found. The typed name stays in the box, which is emptied only
        // after a delete that worked.
        QTest::newRow("Form4 delete of no file")
            << "Form4"
            << "Command2"
            << "Text6"
            << "ghost.wre" << QStringList{"3"} << QStringList{in(kDeleteWre)} << "ghost.wre"
            << "ghost.wre";
        QTest::newRow("Form4 delete of nothing")
            << "Form4"
            << "Command2"
            << "Text6"
            << "" << QStringList{"1"} << QStringList{in(kDeleteWre)} << ""
            << "";
    }
    void failuresAreNeverReportedAsSuccess() {
        QFETCH(QString, form);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, questions);
        QFETCH(QString, named);
        QFETCH(QString, typedAfter);
        WorkDir dir;
        // Folders now occupy the very names that a save under "taken" would use, so the file
        // cannot be opened for writing whichever form is being tested.
        QDir().mkdir("taken.fed");
        QDir().mkdir("taken.wre");
        dir.write("keep.fed", kFedDefaults);
        dir.write("keep.wre", kWreDefaults);
        ScriptedDialogs dialogs;
        for (const QString& a : answers)
            dialogs.answer(a);
        ui::Window* w = openEditor(form);
        if (!box.isEmpty())
            setText(w, box, typed);
        clickButton(w, button);
        QCOMPARE(dialogs.log().mid(0, questions.size()), questions);
        // Exactly one entry may follow the questions. That rules out a failure message with a
        // success message after it, as well as a failure that says nothing.
        QCOMPARE(dialogs.log().size(), questions.size() + 1);
        const QString message = dialogs.messages().value(0);
        QVERIFY2(!message.isEmpty() && message.contains(named), qPrintable(message));
        for (const char* success : {"Your Efed is saved", "E-fed Deleted!", "Your Wrestler is Saved",
                                    "Your wrestler has been deleted"})
            QVERIFY(message != success);
        // The two folders do not appear in this list because it names files only; that they are
        // still folders is checked separately below.
        QCOMPARE(recordFiles(dir), (QStringList{"keep.fed", "keep.wre"}));
        QCOMPARE(dir.read("keep.fed"), kFedDefaults);
        QVERIFY(QFileInfo("taken.fed").isDir() && QFileInfo("taken.wre").isDir());
        if (!box.isEmpty())
            QCOMPARE(text(w, box), typedAfter);
        VERIFY_DIALOGS_DONE(dialogs);
    }

#ifdef Q_OS_WIN
    // A save onto a record another program holds open without sharing it,
    // or onto one marked read-only, says so in place of the success message,
    // naming the file and why, and the record keeps its bytes.
    void aSaveOntoARecordThatCannotBeWrittenSaysSo_data() {
        // `held` chooses how the record is blocked: true keeps it open without sharing, false
        // marks it read-only. The two give different reasons, and the whole message is compared,
        // so one reason cannot stand in for the other.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("held"); // else marked read-only
        QTest::addColumn<QString>("reason");
        const QString heldReason =
            "another program has it open and lets no other write it; close it there and try again";
        QTest::newRow("Form6, held open")
            << "Form6" << QStringList{"1", "wwf"} << "wwf.fed" << true << heldReason;
        QTest::newRow("Form6, read-only")
            << "Form6" << QStringList{"1", "wwf"} << "wwf.fed" << false << "it is read-only";
        QTest::newRow("Form4, held open")
            << "Form4" << QStringList{"1", "sting"} << "sting.wre" << true << heldReason;
        QTest::newRow("Form4, read-only")
            << "Form4" << QStringList{"1", "sting"} << "sting.wre" << false << "it is read-only";
    }
    void aSaveOntoARecordThatCannotBeWrittenSaysSo() {
        QFETCH(QString, form);
        QFETCH(QStringList, answers);
        QFETCH(QString, file);
        QFETCH(bool, held);
        QFETCH(QString, reason);
        WorkDir dir;
        const QByteArray before = form == "Form6" ? kFedDefaults : kWreDefaults;
        dir.write(file, before);
        Unwritable unwritable(file, held);
        // If the record could not be blocked, the save would simply succeed, so the test stops
        // here instead of failing later with a misleading result.
        QVERIFY(unwritable.made());
        ScriptedDialogs dialogs;
        for (const QString& a : answers)
            dialogs.answer(a);
        ui::Window* w = openEditor(form);
        clickButton(w, "Command1");
        QCOMPARE(dialogs.messages(), QStringList{"Cannot write file \"" + file + "\": " + reason});
        // The hold has to end before the record is read back, since a file opened without sharing
        // cannot be opened by the test either.
        unwritable.release();
        QCOMPARE(dir.read(file), before);
        // All files are compared here, not just records, so a temporary or half-written file left
        // behind by the failed save would be noticed.
        QCOMPARE(dir.files(), QStringList{file});
        // Windows refuses to delete a read-only file, so the mark is taken off to let the test's
        // folder be cleared away. For the rows that held the file open this changes nothing that
        // matters.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        VERIFY_DIALOGS_DONE(dialogs);
    }
#endif
};

// The tests open real widgets, so they need the full application object that QTEST_MAIN creates
// when Qt Widgets is in use.
QTEST_MAIN(TestFedRosterWindows)
#include "test_fedrosterwindows.moc"
