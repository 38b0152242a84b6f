// SPDX-License-Identifier: GPL-3.0-or-later
// The Referees, Announcers and Commentators windows, driven as a user would:
// the layout, the saves and deletes with each answer, the list and its
// refresh, and the bytes on disk.

#include "answers.h"
#include "editorwindows.h"
#ifdef Q_OS_WIN
#include "files/windows/recyclebin.h"
#endif
#include "records/windows/staffeditor.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/filelistbox.h"

#include <QDir>
#include <QtTest>

namespace {

using records::StaffEditor;

// Plays two parts: the warning before a save answered "3", in each window, and the Referees
// window's reply to a delete answered with neither "1" nor "2".
const QString kPickANumber = "Please Pick a number!";
const QString kGrxErr = "Please make sure you did everything right!! GRX ERR!!!";

// What a user of each window reads and types.
struct Member {
    QString form;
    QString extension;
    QString nameDefault;
    QString saveQuestion;
    QString fileNameQuestion;
    QString savedMessage;
    QString deleteQuestion;
    QString deletedMessage;
    // Shown when a delete is answered with anything but "1" or "2", Cancel included.
    QString otherAnswerMessage;
    // True where a delete that fails ends in otherAnswerMessage as well; false where the window
    // gives the reason instead, with the name that was typed.
    bool failuresGiveTheOtherAnswerMessage;
};

// The one table behind the data functions that loop over the windows: a new row here adds cases to
// all of them. The list is static, so the references that member() hands out stay good until the
// program ends.
const QList<Member>& members() {
    static const QList<Member> list{
        {"Form8", ".ref", "Ref's Name", "Are you sure you want to save this Referee? Yes(1), No(2)",
         "Referees filename:", "Your Referee is Saved",
         "Are you sure you want to delete this Referee? Yes(1), No(2)", "Your Referee has been deleted!",
         kPickANumber, false},
        {"Form9", ".ann", "Announcers Name", "Are you sure you want to save this Announcer? Yes(1), No(2)",
         "Announcer's filename:", "Your announcer is Saved",
         "Are you sure you want to delete this announcer? Yes(1), No(2)", "Your Announcer has been deleted!",
         kGrxErr, true},
        {"Form10", ".comm", "commentator's Name",
         "Are you sure you want to save this Commentator? Yes(1), No(2)", "Commentator's filename:",
         "Your commentator is Saved", "Are you sure you want to delete this Commentator? Yes(1), No(2)",
         "Your Commentator has been deleted!", kGrxErr, true},
    };
    return list;
}

// An unknown form ends the whole run through qFatal(), which does not return, so no value is
// needed after it.
const Member& member(const QString& form) {
    for (const Member& m : members())
        if (m.form == form)
            return m;
    qFatal("no member %s", qPrintable(form));
}

// The cast is unchecked, so pass only the three forms in members().
StaffEditor* openStaff(const QString& form) { return static_cast<StaffEditor*>(openEditor(form)); }

// The bytes of a save made without touching the boxes: two lines, each ended by CR LF, in Latin-1.
// Form8 gives "Ref's Name", then "Heel(h) Face(f)".
QByteArray defaultRecord(const Member& m) { return (m.nameDefault + "\r\nHeel(h) Face(f)\r\n").toLatin1(); }

// An empty answer stands for Cancel, so Form8 gives rows such as Form8 "1" and Form8 Cancel, which
// keeps an empty answer readable in the test output.
QString rowName(const QString& form, const QString& answer) {
    return form + " " + (answer.isEmpty() ? QString("Cancel") : "\"" + answer + "\"");
}

} // namespace

// The save and delete tests share one course: make a WorkDir and its files, queue the answers in
// ScriptedDialogs, open the window, click Command1 to save or Command2 to delete, then compare the
// dialogs, the folder and, where it matters, the list after tick(). Files meant for the first
// listing come before the window, because the list is read when it opens, and answers come before
// the click, because the questions come up during it.
class TestStaffWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    void layout_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<Layout>("layout");
        // Each entry reads: control, the frame that holds it, its text, then left, top, width and
        // height. A control in a frame is placed from the frame's own corner: Text1 has top 240
        // although Frame1 starts at 2400.
        QTest::newRow("Form8") << "Form8"
                               << "Referees" << QRect(3360, 1785, 3405, 4200)
                               << Layout{{"File1", "", "", {0, 0, 3375, 2400}},
                                         {"Frame1", "", "Make a Ref", {360, 2400, 2655, 975}},
                                         {"Text1", "Frame1", "Ref's Name", {120, 240, 1575, 285}},
                                         {"Text2", "Frame1", "Heel(h) Face(f)", {120, 600, 1575, 285}},
                                         {"Command1", "Frame1", "Save Referee", {1800, 240, 735, 495}},
                                         {"Frame2", "", "Delete Ref", {360, 3360, 2655, 735}},
                                         {"Text3", "Frame2", "", {120, 240, 1575, 285}},
                                         {"Command2", "Frame2", "Delete", {1800, 240, 735, 375}}};
        QTest::newRow("Form9") << "Form9"
                               << "Announcers" << QRect(1995, 1590, 3405, 4695)
                               << Layout{{"File1", "", "", {0, 0, 3375, 2400}},
                                         {"Frame1", "", "Make an Announcer", {360, 2520, 2655, 1455}},
                                         {"Text1", "Frame1", "Announcers Name", {120, 240, 1575, 285}},
                                         {"Text2", "Frame1", "Heel(h) Face(f)", {120, 600, 1575, 285}},
                                         {"Command1", "Frame1", "Save Announcer", {120, 960, 1575, 375}},
                                         {"Frame2", "", "Delete Announcer", {360, 3960, 2655, 735}},
                                         {"Text3", "Frame2", "", {120, 240, 1575, 285}},
                                         {"Command2", "Frame2", "Delete", {1800, 240, 735, 375}}};
        QTest::newRow("Form10") << "Form10"
                                << "Commentators" << QRect(1140, 1515, 3390, 4590)
                                << Layout{{"File1", "", "", {0, 0, 3375, 2400}},
                                          {"Frame1", "", "Make a Commentator", {360, 2400, 2655, 1335}},
                                          {"Text1", "Frame1", "commentator's Name", {120, 240, 1575, 285}},
                                          {"Text2", "Frame1", "Heel(h) Face(f)", {120, 600, 1575, 285}},
                                          {"Command1", "Frame1", "Save commentator", {120, 960, 1575, 255}},
                                          {"Frame2", "", "Delete commentator", {360, 3720, 2655, 735}},
                                          {"Text3", "Frame2", "", {120, 240, 1575, 285}},
                                          {"Command2", "Frame2", "Delete", {1800, 240, 735, 375}}};
    }
    void layout() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QRect, area);
        QFETCH(Layout, layout);
        WorkDir dir;
        verifyLayout(openEditor(form), caption, area, layout);
    }

    void listShowsItsKindAndAClickFillsTheDeleteBox_data() {
        QTest::addColumn<QString>("form");
        for (const Member& m : members())
            QTest::newRow(qPrintable(m.form)) << m.form;
    }
    void listShowsItsKindAndAClickFillsTheDeleteBox() {
        QFETCH(QString, form);
        const Member& m = member(form);
        WorkDir dir;
        // Decoys for the pattern: the other windows' kinds, a wrestler file, a name that only
        // contains the extension, and below them a folder whose name does match. Only the two
        // plain files may be listed.
        for (const Member& other : members())
            if (other.form != form)
                dir.write("other" + other.extension, "");
        dir.write("c.wre", "");
        dir.write("x" + m.extension + ".bak", "");
        dir.write("b" + m.extension, "B\r\nh\r\n");
        dir.write("A" + m.extension, "A\r\nf\r\n");
        QDir().mkdir("folder" + m.extension);
        StaffEditor* w = openStaff(form);
        QCOMPARE(w->File1->pattern(), "*" + m.extension);
        QCOMPARE(w->File1->names(), (QStringList{"A" + m.extension, "b" + m.extension}));
        // The click copies the name into Text3, the box that Command2 reads; the delete tests
        // below rely on this path.
        chooseFile(w->File1, "b" + m.extension);
        QCOMPARE(w->Text3->text(), "b" + m.extension);
        QCOMPARE(w->Text1->text(), m.nameDefault); // the click reads nothing
    }

    void save_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("conversation");
        QTest::addColumn<bool>("saved");
        // Builds the expected dialogs for each answer. For Form8, "3" gives four entries: the save
        // question, the warning, the file question and the saved message; "2" gives the first
        // alone.
        for (const Member& m : members()) {
            const QStringList save{"input: " + m.fileNameQuestion, "message: " + m.savedMessage};
            const QStringList asked{"input: " + m.saveQuestion};
            for (const QString& answer : kAnswers) {
                QStringList conversation = asked;
                bool saved = true;
                if (answer == "3")
                    conversation << "message: " + kPickANumber << save; // warns, and saves all the same
                else if (answer == "2" || answer == "yes" || answer.isEmpty())
                    saved = false; // no, or no number at all: nothing more
                else
                    conversation << save; // read as the number 1
                QTest::newRow(qPrintable(rowName(m.form, answer)))
                    << m.form << answer << conversation << saved;
            }
        }
    }
    void save() {
        QFETCH(QString, form);
        QFETCH(QString, answer);
        QFETCH(QStringList, conversation);
        QFETCH(bool, saved);
        const Member& m = member(form);
        WorkDir dir;
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        // The file name is queued only when it will be asked for; otherwise it would be left over
        // at VERIFY_DIALOGS_DONE.
        if (saved)
            dialogs.answer("bob");
        StaffEditor* w = openStaff(form);
        clickButton(w, "Command1");
        QCOMPARE(dialogs.log(), conversation);
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.files(), saved ? QStringList{"bob" + m.extension} : QStringList());
        if (saved)
            QCOMPARE(dir.read("bob" + m.extension), defaultRecord(m));
        // No box is cleared.
        QCOMPARE(w->Text1->text(), m.nameDefault);
        QCOMPARE(w->Text2->text(), QString("Heel(h) Face(f)"));
    }

    // The second save must add a record to the first, not replace it, so the file ends with four
    // lines: the defaults, then the two typed texts.
    void twoSavesUnderOneNameAppendToOneFile() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        dialogs.answer("1").answer("earl").answer("1").answer("earl");
        StaffEditor* w = openStaff("Form8");
        clickButton(w, "Command1");
        // Typed texts are stored as they are: blanks, commas and quotes included.
        w->Text1->setText("  Hebner, Earl");
        w->Text2->setText("\"f\"");
        clickButton(w, "Command1");
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.files(), QStringList{"earl.ref"});
        QCOMPARE(dir.read("earl.ref"),
                 QByteArray("Ref's Name\r\nHeel(h) Face(f)\r\n  Hebner, Earl\r\n\"f\"\r\n"));
        tick(w);
        QCOMPARE(w->File1->names(), QStringList{"earl.ref"});
    }

    // Borrowed because this test needs the same single column, one row for each window; a column
    // added there would appear here too.
    void anEmptyFileNameWritesTheBareExtension_data() { listShowsItsKindAndAClickFillsTheDeleteBox_data(); }
    void anEmptyFileNameWritesTheBareExtension() {
        QFETCH(QString, form);
        const Member& m = member(form);
        WorkDir dir;
        ScriptedDialogs dialogs;
        // An empty answer stops a save at the first question but not at the second: here the name
        // becomes the extension alone, such as ".ref".
        dialogs.answer("1").answer("");
        StaffEditor* w = openStaff(form);
        clickButton(w, "Command1");
        QCOMPARE(dialogs.messages(), QStringList{m.savedMessage});
        QCOMPARE(dir.files(), QStringList{m.extension});
        QCOMPARE(dir.read(m.extension), defaultRecord(m));
        // The star of "*.ref" may match nothing, so ".ref" is listed.
        tick(w);
        QCOMPARE(w->File1->names(), QStringList{m.extension});
    }

    void aSaveThatCannotBeWrittenSaysSo_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("answer");
        for (const Member& m : members()) {
            // Two ways for the write to fail: "taken" meets a folder already named "taken.ref",
            // and "nowhere/bob" leads into a folder that does not exist.
            QTest::newRow(qPrintable(m.form + " folder in the way")) << m.form << "taken";
            QTest::newRow(qPrintable(m.form + " no such folder")) << m.form << "nowhere/bob";
        }
    }
    void aSaveThatCannotBeWrittenSaysSo() {
        QFETCH(QString, form);
        QFETCH(QString, answer);
        const Member& m = member(form);
        WorkDir dir;
        QDir().mkdir("taken" + m.extension);
        ScriptedDialogs dialogs;
        dialogs.answer("1").answer(answer);
        clickButton(openStaff(form), "Command1");
        VERIFY_DIALOGS_DONE(dialogs);
        const QStringList messages = dialogs.messages();
        // One message in all, so the failure replaces the saved message and does not come in
        // addition to it.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(answer + m.extension), qPrintable(messages[0]));
        // isFile() and not exists(), because in the "taken" rows a folder of that name is there.
        QVERIFY(!QFileInfo(answer + m.extension).isFile());
    }

    void deleteAnswers_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        for (const Member& m : members()) {
            // Delete is stricter than save: Cancel ends a save without a word, but here it brings
            // otherAnswerMessage. "3" gets "Please Pick a number!" in Form8 and the error text in
            // Form9 and Form10.
            for (const QString& answer : kAnswers) {
                // Compared as text: only exactly "1" deletes, only exactly "2" is a plain no.
                QStringList messages{answer == "1" ? m.deletedMessage : m.otherAnswerMessage};
                if (answer == "2")
                    messages.clear();
                QTest::newRow(qPrintable(rowName(m.form, answer)))
                    << m.form << answer << messages << (answer == "1");
            }
        }
    }
    void deleteAnswers() {
        QFETCH(QString, form);
        QFETCH(QString, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        const Member& m = member(form);
        WorkDir dir;
        dir.write("earl" + m.extension, "Earl\r\nf\r\n");
        dir.write("other" + m.extension, "Other\r\nh\r\n");
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        StaffEditor* w = openStaff(form);
        chooseFile(w->File1, "earl" + m.extension);
        clickButton(w, "Command2");
        QStringList conversation{"input: " + m.deleteQuestion};
        for (const QString& message : messages)
            conversation << "message: " + message;
        QCOMPARE(dialogs.log(), conversation);
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dir.exists("earl" + m.extension), !deleted);
        // A delete moves the record to the test's bin with its bytes whole; for the other answers
        // binned() has to come back empty.
        QCOMPARE(dir.binned("earl" + m.extension), deleted ? QByteArray("Earl\r\nf\r\n") : QByteArray());
        QVERIFY(dir.exists("other" + m.extension));
        QCOMPARE(w->Text3->text(), "earl" + m.extension); // never cleared
        tick(w);
        QCOMPARE(w->File1->names().contains("earl" + m.extension), !deleted);
    }

    // Answered "1", a delete that finds nothing to delete never reports
    // success: the announcer and commentator windows give their error message,
    // the referee window says what went wrong.
    void aFailedDeleteIsNeverReportedAsDone_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        // Three ways to find nothing: no name at all, a name with no file, such as "gone.ref", and
        // a pattern without a match, such as "z*.ref". The record "earl" is there so that a delete
        // reaching too far would show.
        for (const Member& m : members()) {
            QTest::newRow(qPrintable(m.form + " empty box")) << m.form << "";
            QTest::newRow(qPrintable(m.form + " no such file")) << m.form << "gone" + m.extension;
            QTest::newRow(qPrintable(m.form + " no match")) << m.form << "z*" + m.extension;
        }
    }
    void aFailedDeleteIsNeverReportedAsDone() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        const Member& m = member(form);
        WorkDir dir;
        dir.write("earl" + m.extension, "Earl\r\nf\r\n");
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        StaffEditor* w = openStaff(form);
        w->Text3->setText(name);
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        // Form9 and Form10 give one fixed text. Form8 has to name what was typed; with an empty
        // box contains() is true of any message, so there the check rests on the first half, that
        // success is not reported.
        if (m.failuresGiveTheOtherAnswerMessage)
            QCOMPARE(messages[0], m.otherAnswerMessage);
        else
            QVERIFY2(messages[0] != m.deletedMessage && messages[0].contains(name), qPrintable(messages[0]));
        QCOMPARE(dir.files(), QStringList{"earl" + m.extension});
        QCOMPARE(w->Text3->text(), name);
    }

    // The pattern is not tied to the window's own kind: "a*" typed in Form9 takes a1.ann, a2.ann
    // and also a3.ref, and leaves b.ann, which does not start with "a".
    void aWildcardDeletesEveryMatch() {
        WorkDir dir;
        for (const char* name : {"a1.ann", "a2.ann", "b.ann", "a3.ref"})
            dir.write(name, "x\r\n");
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        StaffEditor* w = openStaff("Form9");
        w->Text3->setText("a*");
        clickButton(w, "Command2");
        QCOMPARE(dialogs.messages(), QStringList{"Your Announcer has been deleted!"});
        QCOMPARE(dir.files(), (QStringList{"b.ann"}));
    }

    // "*.ref" deletes every name the list of "*.ref" shows, in any case, and
    // says so only when it has; what the list does not show stays.
    void aWildcardDeleteTakesWhatTheListShows() {
        WorkDir dir;
        // The extensions differ in case to show that "*.ref" matches them all the same. "target"
        // has no extension and, off Windows, is what link.ref points to.
        for (const char* name : {"earl.ref", "EARL2.REF", "Tim.Ref", "target", "x.ann"})
            dir.write(name, "x\r\n");
        // Its name matches the pattern, but folders are neither listed nor deleted.
        QVERIFY(QDir().mkdir("folder.ref"));
#ifdef Q_OS_WIN
        // Links on Windows are tested by the Windows file layer's own tests.
        const QStringList shown{"earl.ref", "EARL2.REF", "Tim.Ref"};
        const QStringList stay{"target", "x.ann"};
#else
        // A link counts as a file when its target exists: link.ref is listed and goes, while
        // "target" stays. broken.ref points to nothing, so it is not listed and the delete leaves
        // it too.
        QVERIFY(QFile::link("target", "link.ref"));
        QVERIFY(QFile::link("missing", "broken.ref"));
        // The list sorts without regard to case: "earl.ref" comes before "EARL2.REF" because "."
        // sorts before "2".
        const QStringList shown{"earl.ref", "EARL2.REF", "link.ref", "Tim.Ref"};
        const QStringList stay{"broken.ref", "target", "x.ann"};
#endif
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        StaffEditor* w = openStaff("Form8");
        // The names are kept in a variable before the delete, since the list itself is empty by
        // the end and the loop below needs what it showed.
        const QStringList listed = w->File1->names();
        QCOMPARE(listed, shown);
        w->Text3->setText("*.ref");
        clickButton(w, "Command2");
        QCOMPARE(dialogs.messages(), QStringList{"Your Referee has been deleted!"});
        // exists() follows links and says no for one whose target is gone, so isSymLink() is asked
        // as well to catch a link left behind.
        for (const QString& name : listed)
            QVERIFY2(!QFileInfo(name).isSymLink() && !QFileInfo::exists(name),
                     qPrintable(name + " was left"));
        QCOMPARE(dir.files(), stay);
        QVERIFY(QFileInfo("folder.ref").isDir());
        tick(w);
        QCOMPARE(w->File1->names(), QStringList());
    }

    // A file made elsewhere with a wildcard in its name, chosen in the list,
    // deletes that file alone.
    void aChosenFileWithAWildcardInItsNameIsDeletedAlone_data() {
#ifdef Q_OS_WIN
        QSKIP("Windows allows no \"*\" or \"?\" in a file's name");
#endif
        QTest::addColumn<QString>("name");
        // As patterns, these names would also match the other two files: "*.ref" takes any of
        // them, and "earl?.ref" takes earl1.ref and, regardless of case, EARLX.REF.
        QTest::newRow("star") << "*.ref";
        QTest::newRow("question mark") << "earl?.ref";
    }
    void aChosenFileWithAWildcardInItsNameIsDeletedAlone() {
        QFETCH(QString, name);
        WorkDir dir;
        for (const QString& file : {name, QString("earl1.ref"), QString("EARLX.REF")})
            dir.write(file, "x\r\n");
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        StaffEditor* w = openStaff("Form8");
        // Chosen from the list, not typed. In the test above the same text "*.ref", typed with no
        // file of that name, worked as a pattern.
        chooseFile(w->File1, name);
        QCOMPARE(w->Text3->text(), name);
        clickButton(w, "Command2");
        QCOMPARE(dialogs.messages(), QStringList{"Your Referee has been deleted!"});
        // Unlike the list, files() sorts capitals first, hence EARLX.REF before earl1.ref.
        QCOMPARE(dir.files(), (QStringList{"EARLX.REF", "earl1.ref"}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

#ifdef Q_OS_WIN
    // Under Wine the Recycle Bin deletes for good, so the system's own bin
    // keeps every file: the record stays as it was, the list still shows it,
    // and the window says which file stayed and why.
    void wineKeepsADeletedRecord_data() {
        QTest::addColumn<QString>("form");
        for (const Member& m : members())
            QTest::newRow(qPrintable(m.form)) << m.form;
    }
    void wineKeepsADeletedRecord() {
        if (!files::underWine())
            QSKIP("the system's Recycle Bin keeps what it takes here");
        QFETCH(QString, form);
        const Member& m = member(form);
        WorkDir dir;
        // Must come before the click: with the test's bin the record would be taken, as in
        // deleteAnswers(), and nothing refused.
        files::setRecycleShell(nullptr); // the system's bin, not the test's
        // The byte E9 is an accented letter in Latin-1 but not valid UTF-8 here, so a record read
        // and written again as UTF-8 would not compare equal below.
        const QByteArray record("Earl \xE9\r\nf\r\n");
        dir.write("earl" + m.extension, record);
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        StaffEditor* w = openStaff(form);
        chooseFile(w->File1, "earl" + m.extension);
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        QStringList messages{"File \"earl" + m.extension +
                             "\" was not deleted: the trash cannot take it: the Recycle Bin of Wine "
                             "deletes files for good, so the file is kept."};
        // The reason comes first in all three windows; Form9 and Form10 then add their fixed error
        // text, so they show two messages and Form8 one.
        if (m.failuresGiveTheOtherAnswerMessage)
            messages.append(m.otherAnswerMessage);
        QCOMPARE(dialogs.messages(), messages);
        QCOMPARE(dir.read("earl" + m.extension), record);
        QCOMPARE(dir.files(), QStringList{"earl" + m.extension});
        tick(w);
        QCOMPARE(w->File1->names(), QStringList{"earl" + m.extension});
    }
#endif

    // The delete box names files in the working folder only.
    void aNameOutsideTheWorkingFolderIsRefused_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        for (const Member& m : members()) {
            // Three routes out of the folder: a parent path, a pattern in the parent that would
            // match the record, and a full path. "<root>" is filled in by the test, since the
            // folder is not known when the rows are made.
            QTest::newRow(qPrintable(m.form + " parent")) << m.form << "../earl" + m.extension;
            QTest::newRow(qPrintable(m.form + " parent wildcard")) << m.form << "../e*";
            QTest::newRow(qPrintable(m.form + " absolute")) << m.form << "<root>/earl" + m.extension;
        }
    }
    void aNameOutsideTheWorkingFolderIsRefused() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        const Member& m = member(form);
        WorkDir dir;
        // Taken as a full path before the working folder changes; worked out after setCurrent() it
        // would point into "inner".
        const QString outside = QDir::current().filePath("earl" + m.extension);
        dir.write("earl" + m.extension, "Earl\r\nf\r\n");
        QVERIFY(QDir().mkdir("inner"));
        // From here on the record lies one level up, so "../e*" really would reach it.
        QVERIFY(QDir::setCurrent("inner"));
        name.replace("<root>", QFileInfo(outside).path());
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        StaffEditor* w = openStaff(form);
        w->Text3->setText(name);
        clickButton(w, "Command2");
        VERIFY_DIALOGS_DONE(dialogs);
        QVERIFY2(QFile::exists(outside), qPrintable(name + " deleted a file outside the working folder"));
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        if (m.failuresGiveTheOtherAnswerMessage)
            QCOMPARE(messages[0], m.otherAnswerMessage);
        else
            QCOMPARE(messages[0], QString("Cannot delete \"%1\": the name leads outside the working folder, "
                                          "so nothing was deleted.")
                                      .arg(name));
    }

    // Every open editor lists the folder again each second, so a record made
    // or deleted in one window shows in or leaves the others.
    void listsFollowTheFolderAtTheirNextRefresh() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        StaffEditor* referees = openStaff("Form8");
        StaffEditor* announcers = openStaff("Form9");
        StaffEditor* commentators = openStaff("Form10");

        dialogs.answer("1").answer("earl");
        clickButton(referees, "Command1");
        dialogs.answer("1").answer("howard");
        clickButton(announcers, "Command1");
        for (StaffEditor* w : {referees, announcers, commentators})
            tick(w);
        QCOMPARE(referees->File1->names(), QStringList{"earl.ref"});
        QCOMPARE(announcers->File1->names(), QStringList{"howard.ann"});
        QCOMPARE(commentators->File1->names(), QStringList());

        // The commentators' delete box may name any file of the folder.
        dialogs.answer("1");
        commentators->Text3->setText("earl.ref");
        clickButton(commentators, "Command2");
        // The wording goes by the window and not by the file: a referee's record deleted here is
        // reported as a Commentator. The log holds the messages of the earlier saves too, so only
        // the last one is compared.
        QCOMPARE(dialogs.messages().last(), QString("Your Commentator has been deleted!"));
        tick(referees);
        QCOMPARE(referees->File1->names(), QStringList());
        QCOMPARE(announcers->File1->names(), QStringList{"howard.ann"});

        // A file another program drops into the folder shows up too.
        dir.write("jr.comm", "Jim Ross\r\nf\r\n");
        tick(commentators);
        QCOMPARE(commentators->File1->names(), QStringList{"jr.comm"});
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void reopeningStartsFromTheDefaults() {
        WorkDir dir;
        StaffEditor* w = openStaff("Form10");
        w->Text1->setText("Jim Ross");
        w->Text3->setText("jr.comm");
        // Opening an open form gives back the same window, typed texts and all; the defaults
        // return only after unload().
        QCOMPARE(static_cast<StaffEditor*>(ui::openForm("Form10")), w); // open: brought forward as it is
        QCOMPARE(w->Text1->text(), QString("Jim Ross"));
        w->unload();
        StaffEditor* again = openStaff("Form10");
        // Both boxes changed above are checked, the one with a default text and the one that
        // starts empty.
        QCOMPARE(again->Text1->text(), QString("commentator's Name"));
        QCOMPARE(again->Text3->text(), QString());
    }
};

QTEST_MAIN(TestStaffWindows)
#include "test_staffwindows.moc"
