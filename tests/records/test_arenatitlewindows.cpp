// SPDX-License-Identifier: GPL-3.0-or-later
// The Arenas and Titles windows, driven as a user would: the layout, the
// saves and deletes with each answer, the list and its refresh, and the bytes
// on disk.

#include "answers.h"
#include "editorwindows.h"
#include "records/windows/form13.h"
#include "records/windows/form3.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/filelistbox.h"

#include <QDir>
#include <QtTest>

namespace {

using records::Form13;
using records::Form3;

// The prompts word for word, odd spelling and punctuation included. The tests compare them whole,
// so they must change together with the windows.
const QString kAddArena = "Are you sure you want to add this Arena, (1)yes, (2)No";
const QString kDeleteArena = "Are you sure you want to delete that arena, Yes(1), No(2)?";
const QString kMakeTitle = "Are you sure you want to make this title? Yes(1), No(2)";
const QString kDeleteTitle = "Are you sure you want to delete this title? Yes(1), No(2)";
const QString kSinglesOrTag = "Singles(1), or Tag(2)";
// What a save writes while both boxes still hold their starting texts: the content of Text1, then
// that of Text2, each ended by CR LF.
const QByteArray kDefaultArena = "Arena Name\r\nMaxium Compacity\r\n";

// The quotes keep "1" and " 1" apart in the test output, and the empty answer gets a name that can
// be read.
QString rowName(const QString& answer) { return answer.isEmpty() ? QString("Cancel") : "\"" + answer + "\""; }

// As with any static_cast down a class tree, nothing checks the type: the name must belong to the
// class it is cast to.
Form3* openArenas() { return static_cast<Form3*>(openEditor("Form3")); }
Form13* openTitles() { return static_cast<Form13*>(openEditor("Form13")); }

// Builds the expected log with all questions before all messages. It therefore fits only
// conversations in which no message comes between two prompts, as is the case for the saves and
// deletes here.
QStringList conversation(const QStringList& questions, const QStringList& messages = {}) {
    QStringList log;
    for (const QString& q : questions)
        log << "input: " + q;
    for (const QString& m : messages)
        log << "message: " + m;
    return log;
}

} // namespace

// A test makes its WorkDir first, queues answers, opens the window and clicks, then compares the
// dialog log, the bytes on disk and the boxes. The two windows read the same answers differently,
// Arenas as text and Titles as numbers, so the tables built from kAnswers expect different
// results. Where a list is compared after a change, tick comes first, because the lists follow the
// folder only at a refresh.
class TestArenaTitleWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    // Called after each data row as well, so every row opens its window afresh with its starting
    // texts.
    void cleanup() { resetProgram(); }

    void layout_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<Layout>("layout");
        // An empty container name means the window itself. Places count from the container, and
        // neighbouring frames share an edge: Frame1 ends at 1440 + 1335 = 2775 while Frame2 starts
        // at 2760, which is 15 twips, or one pixel at 96 dots per inch. Form13's frames meet in
        // the same way at 4095 and 4080.
        QTest::newRow("Form3") << "Form3"
                               << "Arenas" << QRect(1590, 1530, 2715, 3810)
                               << Layout{{"File1", "", "", {0, 0, 2655, 1425}},
                                         {"Frame1", "", "Make Arena", {0, 1440, 2655, 1335}},
                                         {"Text1", "Frame1", "Arena Name", {120, 240, 2415, 285}},
                                         {"Text2", "Frame1", "Maxium Compacity", {120, 600, 2415, 285}},
                                         {"Command1", "Frame1", "Save Arena", {120, 960, 2415, 255}},
                                         {"Frame2", "", "Delete Arena", {0, 2760, 2655, 975}},
                                         {"Text3", "Frame2", "", {120, 240, 2415, 285}},
                                         {"Command2", "Frame2", "Delete Arena", {120, 600, 2415, 255}}};
        QTest::newRow("Form13") << "Form13"
                                << "Titles" << QRect(1755, 1425, 3180, 5340)
                                << Layout{{"File1", "", "", {0, 0, 3135, 2790}},
                                          {"Frame1", "", "Create Title", {480, 2880, 2175, 1215}},
                                          {"Text1", "Frame1", "Title Name", {120, 240, 1935, 285}},
                                          {"Command1", "Frame1", "Save Title", {240, 720, 1695, 375}},
                                          {"Frame2", "", "Delete Title", {480, 4080, 2175, 1215}},
                                          {"Text2", "Frame2", "", {120, 240, 1935, 285}},
                                          {"Command2", "Frame2", "Delete", {240, 720, 1695, 375}}};
    }
    void layout() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QRect, area);
        QFETCH(Layout, layout);
        // The folder is empty, so the layout is checked without any file in the list.
        WorkDir dir;
        verifyLayout(openEditor(form), caption, area, layout);
    }

    void listsShowTheirKindAndAClickFillsTheDeleteBox() {
        WorkDir dir;
        // x.are.bak holds the extension in the middle only and y.ref has a different one, so
        // neither may be listed. ".titl" does belong, since the star also matches nothing.
        for (const char* name : {"garden.are", "Dome.are", "belt.titl", "x.are.bak", "y.ref", ".titl"})
            dir.write(name, "x\r\n");
        // Both windows are open at once on one folder, and each must pick out its own kind.
        Form3* arenas = openArenas();
        Form13* titles = openTitles();
        QCOMPARE(arenas->File1->pattern(), QString("*.are"));
        QCOMPARE(titles->File1->pattern(), QString("*.titl"));
        QCOMPARE(arenas->File1->names(), (QStringList{"Dome.are", "garden.are"}));
        QCOMPARE(titles->File1->names(), (QStringList{".titl", "belt.titl"}));
        chooseFile(arenas->File1, "garden.are");
        QCOMPARE(arenas->Text3->text(), QString("garden.are"));
        chooseFile(titles->File1, "belt.titl");
        QCOMPARE(titles->Text2->text(), QString("belt.titl"));
        // A click reads nothing of the file: the make boxes keep their texts.
        QCOMPARE(arenas->Text1->text(), QString("Arena Name"));
        QCOMPARE(arenas->Text2->text(), QString("Maxium Compacity"));
        QCOMPARE(titles->Text1->text(), QString("Title Name"));
    }

    // Compared as text, and only exactly "2" says no: Cancel and any other
    // answer save as "1" does.
    void saveArena_data() {
        QTest::addColumn<QString>("answer");
        // Eight rows: the four spellings of 1, then 2, 3, a word and Cancel. The answer serves as
        // the row name too, so a failure shows what was typed.
        for (const QString& answer : kAnswers)
            QTest::newRow(qPrintable(rowName(answer))) << answer;
    }
    void saveArena() {
        QFETCH(QString, answer);
        // A comparison as text: "3", "yes" and the empty answer all save, and only the exact "2"
        // does not.
        const bool saves = answer != "2";
        WorkDir dir;
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        // The file name is queued only if the window will get as far as asking for it.
        if (saves)
            dialogs.answer("garden");
        Form3* w = openArenas();
        clickButton(w, "Command1");
        QCOMPARE(dialogs.log(), saves ? conversation({kAddArena, "Arena Filename:"}, {"Your Arena is saved"})
                                      : conversation({kAddArena}));
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.files(), saves ? QStringList{"garden.are"} : QStringList());
        if (saves)
            QCOMPARE(dir.read("garden.are"), kDefaultArena);
        // The boxes keep their texts after a save, so a second click would save the same arena
        // again.
        QCOMPARE(w->Text1->text(), QString("Arena Name"));
        QCOMPARE(w->Text2->text(), QString("Maxium Compacity"));
    }

    // Compared as text: "2" and Cancel delete nothing; any other answer
    // deletes. The delete box is emptied whatever the answer.
    void deleteArena_data() {
        QTest::addColumn<QString>("answer");
        for (const QString& answer : kAnswers)
            QTest::newRow(qPrintable(rowName(answer))) << answer;
    }
    void deleteArena() {
        QFETCH(QString, answer);
        // Cancel counts as no here, while for a save it counts as yes. Both windows' rules have to
        // be kept apart from each other, and so do save and delete.
        const bool deletes = answer != "2" && !answer.isEmpty();
        WorkDir dir;
        dir.write("garden.are", kDefaultArena);
        // A second arena that must survive, to show that the delete takes just the file named in
        // the box.
        dir.write("dome.are", kDefaultArena);
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        Form3* w = openArenas();
        chooseFile(w->File1, "garden.are");
        clickButton(w, "Command2");
        QCOMPARE(dialogs.log(), conversation({kDeleteArena})); // a delete that works shows nothing
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.exists("garden.are"), !deletes);
        QVERIFY(dir.exists("dome.are"));
        QCOMPARE(w->Text3->text(), QString());
        // The file is already gone, but the list is compared only after a refresh, since that is
        // when it reads the folder again.
        tick(w);
        QCOMPARE(w->File1->names().contains("garden.are"), !deletes);
    }

    void deleteArenaWithAnEmptyBox_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("messages");
        // The question comes before the look at the box: even with nothing chosen the user is
        // asked first, and hears of the empty box only after agreeing. With "2" or Cancel it is
        // never mentioned.
        QTest::newRow("1") << "1" << QStringList{"Please select a arena to delete!"};
        QTest::newRow("word") << "yes" << QStringList{"Please select a arena to delete!"};
        QTest::newRow("2") << "2" << QStringList();
        QTest::newRow("Cancel") << "" << QStringList();
    }
    void deleteArenaWithAnEmptyBox() {
        QFETCH(QString, answer);
        QFETCH(QStringList, messages);
        WorkDir dir;
        dir.write("garden.are", kDefaultArena);
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        Form3* w = openArenas();
        clickButton(w, "Command2");
        QCOMPARE(dialogs.log(), conversation({kDeleteArena}, messages));
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.files(), QStringList{"garden.are"});
        QCOMPARE(w->Text3->text(), QString());
    }

    void deleteArenaOfAFileThatIsGoneSaysSo() {
        WorkDir dir;
        dir.write("garden.are", kDefaultArena);
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        Form3* w = openArenas();
        // The choice has to come before the removal, while the list still shows the name. The box
        // keeps it, and the delete then fails on a file that no longer exists.
        chooseFile(w->File1, "garden.are");
        QFile::remove("garden.are"); // deleted by another window since the list showed it
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("garden.are"), qPrintable(messages[0]));
        // The box is emptied even though the delete failed.
        QCOMPARE(w->Text3->text(), QString());
    }

    // Compared as a number: 1 asks on; 3 gets its message; 2 and what is no
    // number (a word, Cancel) end without a word.
    void saveTitle_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("conversation");
        for (const QString& answer : kAnswers) {
            QStringList log = conversation({kMakeTitle});
            // Read as a number, " 1", "01" and "1.0" equal 1 and lead through two further prompts
            // to the saved message. For "2", "yes" and Cancel the log stays at the one question
            // set above.
            if (isOneAsNumber(answer))
                log = conversation({kMakeTitle, "Title Filename:", kSinglesOrTag},
                                   {"Your Title has been saved"});
            else if (answer == "3")
                log = conversation({kMakeTitle}, {"Please Make sure you did everything right"});
            QTest::newRow(qPrintable(rowName(answer))) << answer << log;
        }
    }
    void saveTitle() {
        QFETCH(QString, answer);
        // This local hides the helper function of the same name, so the expected log has to be
        // built in the data function and not here.
        QFETCH(QStringList, conversation);
        const bool saves = isOneAsNumber(answer);
        WorkDir dir;
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        // The first answer is the file name and the second the singles or tag question, whose "1"
        // ends up as the second line of the file.
        if (saves)
            dialogs.answer("heavyweight").answer("1");
        Form13* w = openTitles();
        clickButton(w, "Command1");
        QCOMPARE(dialogs.log(), conversation);
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.files(), saves ? QStringList{"heavyweight.titl"} : QStringList());
        if (saves)
            QCOMPARE(dir.read("heavyweight.titl"), QByteArray("Title Name\r\n1\r\n"));
        QCOMPARE(w->Text1->text(), QString("Title Name"));
    }

    void singlesOrTagIsStoredAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("singles") << "1";
        QTest::newRow("tag") << "2";
        QTest::newRow("other number") << "3";
        // The blanks at both ends must reach the file: the second line is " Tag team " and is not
        // trimmed, nor turned into 1 or 2.
        QTest::newRow("word with blanks") << " Tag team ";
        QTest::newRow("Cancel") << "";
    }
    void singlesOrTagIsStoredAsTyped() {
        QFETCH(QString, typed);
        WorkDir dir;
        ScriptedDialogs dialogs;
        // The first answer is the confirmation, the second the file name, and only the third
        // varies from row to row.
        dialogs.answer("1").answer("tag").answer(typed);
        Form13* w = openTitles();
        w->Text1->setText("Tag Team Titles");
        clickButton(w, "Command1");
        QCOMPARE(dialogs.messages(), QStringList{"Your Title has been saved"});
        VERIFY_DIALOGS_DONE(dialogs);
        // Cancel at the last prompt does not stop the save. It leaves an empty second line, so the
        // file is "Tag Team Titles" followed by two line ends.
        QCOMPARE(dir.read("tag.titl"), "Tag Team Titles\r\n" + typed.toLatin1() + "\r\n");
    }

    void deleteTitle_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("messages");
        for (const QString& answer : kAnswers) {
            QStringList messages;
            // Unlike the Arenas window, this one reports a delete that worked. "2", a word and
            // Cancel leave the message list empty.
            if (isOneAsNumber(answer))
                messages << "Your File is deleted";
            else if (answer == "3")
                messages << "Make sure you did everything right!";
            QTest::newRow(qPrintable(rowName(answer))) << answer << messages;
        }
    }
    void deleteTitle() {
        QFETCH(QString, answer);
        QFETCH(QStringList, messages);
        const bool deletes = isOneAsNumber(answer);
        WorkDir dir;
        dir.write("belt.titl", "Belt\r\n1\r\n");
        // Must still be there at the end, whichever answer was given.
        dir.write("other.titl", "Other\r\n2\r\n");
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        Form13* w = openTitles();
        chooseFile(w->File1, "belt.titl");
        clickButton(w, "Command2");
        QCOMPARE(dialogs.log(), conversation({kDeleteTitle}, messages));
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.exists("belt.titl"), !deletes);
        QVERIFY(dir.exists("other.titl"));
        QCOMPARE(w->Text2->text(), QString("belt.titl")); // never cleared
        tick(w);
        QCOMPARE(w->File1->names().contains("belt.titl"), !deletes);
    }

    void deleteTitleThatFindsNothingSaysSo_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty box") << "";
        QTest::newRow("no such file") << "gone.titl";
    }
    void deleteTitleThatFindsNothingSaysSo() {
        QFETCH(QString, name);
        WorkDir dir;
        dir.write("belt.titl", "Belt\r\n1\r\n");
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        Form13* w = openTitles();
        // The name is set straight into the box because neither value could be chosen from the
        // list, which shows only belt.titl.
        w->Text2->setText(name);
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        // Any text contains the empty text, so for the empty box the first half does the work: the
        // message must not claim a deletion. For gone.titl the file must be named as well.
        QVERIFY2(messages[0] != "Your File is deleted" && messages[0].contains(name),
                 qPrintable(messages[0]));
        QCOMPARE(dir.files(), QStringList{"belt.titl"});
    }

    void twoSavesUnderOneNameAppendToOneFile_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        // A Form3 save uses up two answers, the confirmation and the file name, so two saves need
        // four. Form13 also asks for singles or tag, which makes three each and six in all.
        QTest::newRow("Form3") << "Form3" << QStringList{"1", "garden", "1", "garden"} << "garden.are"
                               << kDefaultArena + "MSG, the Garden\r\n20000\r\n";
        QTest::newRow("Form13") << "Form13" << QStringList{"1", "belt", "1", "1", "belt", "2"} << "belt.titl"
                                << QByteArray("Title Name\r\n1\r\nMSG, the Garden\r\n2\r\n");
    }
    void twoSavesUnderOneNameAppendToOneFile() {
        QFETCH(QString, form);
        QFETCH(QStringList, answers);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        WorkDir dir;
        ScriptedDialogs dialogs;
        for (const QString& a : answers)
            dialogs.answer(a);
        ui::Window* w = openEditor(form);
        clickButton(w, "Command1");
        // The text changes between the two saves, so the bytes show which block came first. The
        // comma goes to disk as typed, with no quotes put around the line.
        control<QLineEdit>(w, "Text1")->setText("MSG, the Garden");
        // Only Form3 has a capacity box. On Form13 the control named Text2 is the delete box, so
        // the null pointer skips it.
        if (auto* capacity = form == "Form3" ? control<QLineEdit>(w, "Text2") : nullptr)
            capacity->setText("20000");
        clickButton(w, "Command1");
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.files(), QStringList{file});
        QCOMPARE(dir.read(file), bytes);
        tick(w);
        QCOMPARE(control<ui::FileListBox>(w, "File1")->names(), QStringList{file});
    }

    void anEmptyFileNameWritesTheBareExtension_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Form3") << "Form3" << QStringList{"1", ""} << ".are" << kDefaultArena;
        // Form13 has its kind left empty too, hence a title line followed by a blank one.
        QTest::newRow("Form13") << "Form13" << QStringList{"1", "", ""} << ".titl"
                                << QByteArray("Title Name\r\n\r\n");
    }
    void anEmptyFileNameWritesTheBareExtension() {
        QFETCH(QString, form);
        QFETCH(QStringList, answers);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        WorkDir dir;
        ScriptedDialogs dialogs;
        for (const QString& a : answers)
            dialogs.answer(a);
        ui::Window* w = openEditor(form);
        clickButton(w, "Command1");
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dialogs.messages().size(), 1);
        // The extension is added even to an empty name, so the save makes a file called just
        // ".are" or ".titl". The list below must show it, although Unix treats such names as
        // hidden.
        QCOMPARE(dir.files(), QStringList{file});
        QCOMPARE(dir.read(file), bytes);
        tick(w);
        QCOMPARE(control<ui::FileListBox>(w, "File1")->names(), QStringList{file});
    }

    void aSaveThatCannotBeWrittenSaysSo_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("file");
        QTest::newRow("Form3 folder in the way") << "Form3" << QStringList{"1", "taken"} << "taken.are";
        // The window does not create the missing folder, so opening the file fails.
        QTest::newRow("Form3 no such folder") << "Form3" << QStringList{"1", "nowhere/x"} << "nowhere/x.are";
        QTest::newRow("Form13 folder in the way")
            << "Form13" << QStringList{"1", "taken", "1"} << "taken.titl";
        QTest::newRow("Form13 no such folder")
            << "Form13" << QStringList{"1", "nowhere/x", "1"} << "nowhere/x.titl";
    }
    void aSaveThatCannotBeWrittenSaysSo() {
        QFETCH(QString, form);
        QFETCH(QStringList, answers);
        QFETCH(QString, file);
        WorkDir dir;
        // Both folders are made for every row. They stop only the rows that save as "taken", and
        // the others use a path that does not exist.
        QDir().mkdir("taken.are");
        QDir().mkdir("taken.titl");
        ScriptedDialogs dialogs;
        for (const QString& a : answers)
            dialogs.answer(a);
        clickButton(openEditor(form), "Command1");
        VERIFY_DIALOGS_DONE(dialogs);
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(file), qPrintable(messages[0]));
        // False both for a folder of that name and for a path that is missing, so one check serves
        // all four rows.
        QVERIFY(!QFileInfo(file).isFile());
    }

    // The delete box names files in the working folder only.
    void aNameOutsideTheWorkingFolderIsRefused_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        for (const auto& [form, file] :
             {std::pair{"Form3", "garden.are"}, std::pair{"Form13", "belt.titl"}}) {
            QTest::newRow(qPrintable(QString(form) + " parent")) << form << file << "../" + QString(file);
            QTest::newRow(qPrintable(QString(form) + " parent wildcard")) << form << file << "../*";
            // The test folder does not exist yet when the data is built, so "<root>" holds its
            // place until the test knows the path.
            QTest::newRow(qPrintable(QString(form) + " absolute"))
                << form << file << "<root>/" + QString(file);
        }
    }
    void aNameOutsideTheWorkingFolderIsRefused() {
        QFETCH(QString, form);
        QFETCH(QString, file);
        QFETCH(QString, name);
        WorkDir dir;
        // The full path is taken before the working folder changes, so it still points at the same
        // file afterwards.
        const QString outside = QDir::current().filePath(file);
        dir.write(file, "x\r\n");
        QVERIFY(QDir().mkdir("inner"));
        // The working folder moves one level down, which leaves the file just written outside it.
        // The window is opened after this, so "inner" is the folder its delete box is held to.
        QVERIFY(QDir::setCurrent("inner"));
        // QFETCH makes a copy, so this changes the name for this row alone. The expected message
        // is built from the changed name, since that is what the box holds.
        name.replace("<root>", QFileInfo(outside).path());
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        ui::Window* w = openEditor(form);
        control<QLineEdit>(w, form == "Form3" ? "Text3" : "Text2")->setText(name);
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        // Checked before the message, so that a deletion is reported as such and not as a
        // difference in wording.
        QVERIFY2(QFile::exists(outside), qPrintable(name + " deleted a file outside the working folder"));
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(
            messages[0],
            QString(
                "Cannot delete \"%1\": the name leads outside the working folder, so nothing was deleted.")
                .arg(name));
    }

    // Every open editor lists the folder again each second, so a record made
    // or deleted in one window shows in or leaves the others.
    void listsFollowTheFolderAtTheirNextRefresh() {
        // Both windows draw on the one ScriptedDialogs, so the answers for each click are queued
        // just before it. That keeps the two conversations from taking each other's answers.
        WorkDir dir;
        ScriptedDialogs dialogs;
        Form3* arenas = openArenas();
        Form13* titles = openTitles();

        dialogs.answer("1").answer("garden");
        clickButton(arenas, "Command1");
        dialogs.answer("1").answer("belt").answer("1");
        clickButton(titles, "Command1");
        // Each window has its own refresh timer, so each one is ticked before its list is
        // compared.
        tick(arenas);
        tick(titles);
        QCOMPARE(arenas->File1->names(), QStringList{"garden.are"});
        QCOMPARE(titles->File1->names(), QStringList{"belt.titl"});

        // The arenas' delete box may name any file of the folder.
        dialogs.answer("1");
        // A pattern and another window's kind at once: it matches belt.titl, and garden.are has to
        // stay.
        arenas->Text3->setText("*.titl");
        clickButton(arenas, "Command2");
        tick(titles);
        QCOMPARE(titles->File1->names(), QStringList());
        QCOMPARE(arenas->File1->names(), QStringList{"garden.are"});

        // And the titles' delete takes the arena away from the Arenas list.
        dialogs.answer("1");
        titles->Text2->setText("garden.are");
        clickButton(titles, "Command2");
        tick(arenas);
        // The file was deleted through the other window, so this list learns of it only from the
        // tick above.
        QCOMPARE(arenas->File1->names(), QStringList());
        // Four clicks worked after agreement but only three messages appear, because the Arenas
        // window deletes without a word. The log covers the whole test and not just the last
        // click.
        QCOMPARE(dialogs.messages(),
                 (QStringList{"Your Arena is saved", "Your Title has been saved", "Your File is deleted"}));
        VERIFY_DIALOGS_DONE(dialogs);
    }
};

// The test class needs a QApplication for its windows, and this macro provides it along with main.
QTEST_MAIN(TestArenaTitleWindows)
#include "test_arenatitlewindows.moc"
