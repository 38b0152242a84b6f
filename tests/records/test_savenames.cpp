// SPDX-License-Identifier: GPL-3.0-or-later
// File names a save may not use: the rule, and every editor's save refusing
// such a name right after it is typed, with nothing written.

#include "editorwindows.h"
#include "records/recordkind.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDir>
#include <QtTest>

namespace {

// Builds the text a refusal must match to the letter, so a change of wording in the program has to
// be made here too. Both values go in through one arg() call, which fills the two places in a
// single pass: a "%2" inside a file name would stay as typed.
QString refusal(const QString& file, const QString& character) {
    return QString(
               "Cannot save \"%1\": a file name cannot hold the character \"%2\", so nothing was written.")
        .arg(file, character);
}

} // namespace

// rule() calls the check directly, and everySaveRefusesAWildcardName() reaches the same refusal
// through the Command1 button of the listed editors. Both compare with refusal(), so the two
// routes must give the same wording.
class TestSaveNames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    void rule_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("character"); // empty: the name may be used
        const QList<std::pair<const char*, const char*>> rows{
            {"Sting.wre", ""},  {".wre", ""},           {" sub/Earl .ref", ""},
            {"[a].b..ref", ""}, {"*.ref", "*"},         {"a?b.ref", "?"},
            {"a?b*.ref", "?"},  {"sub*/Earl.ref", "*"}, {"s?b/Earl.txt", "?"},
        };
        for (const auto& [file, character] : rows)
            QTest::newRow(file) << file << character;
    }
    void rule() {
        QFETCH(QString, file);
        QFETCH(QString, character);
        const records::Result result = records::checkSaveName(file);
        QCOMPARE(result.ok, character.isEmpty());
        QCOMPARE(result.error, character.isEmpty() ? QString() : refusal(file, character));
    }

    // Each save asks its confirmation, then the file name; a wildcard in the
    // answer ends the save there with the refusal: no further prompt, no file.
    void everySaveRefusesAWildcardName_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("boxes"); // "control=text" filled in before the save
        QTest::addColumn<QString>("fileQuestion");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("character");
        struct Row {
            const char* name;
            const char* form;
            QStringList boxes;
            const char* fileQuestion;
            const char* answer;
            const char* extension;
            const char* character;
        };
        // Only Form5 and Form2 have boxes filled in; the rest are saved with the texts they open
        // with.
        const QList<Row> rows{
            {"Form8 star", "Form8", {}, "Referees filename:", "*", ".ref", "*"},
            {"Form8 question mark", "Form8", {}, "Referees filename:", "a?b", ".ref", "?"},
            {"Form8 folder part", "Form8", {}, "Referees filename:", "r*/earl", ".ref", "*"},
            {"Form9", "Form9", {}, "Announcer's filename:", "a?", ".ann", "?"},
            {"Form10", "Form10", {}, "Commentator's filename:", "*jr", ".comm", "*"},
            {"Form3", "Form3", {}, "Arena Filename:", "gar*den", ".are", "*"},
            {"Form13, before singles or tag", "Form13", {}, "Title Filename:", "belt?", ".titl", "?"},
            {"Form4", "Form4", {}, "Wrestlers filename:", "*", ".wre", "*"},
            {"Form6", "Form6", {}, "Federation Filename:", "w?f", ".fed", "?"},
            {"Form5, before the move questions", "Form5", {"Text1=3"}, "File Name:", "g*", ".gim", "*"},
            {"Form18, before the move questions", "Form18", {}, "FileName:", "?", ".gml", "?"},
            {"Form2", "Form2", {"Text2=750", "Text4=2500"}, "Wrestlers Filename:", "champ*", ".wpf", "*"},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << r.form << r.boxes << r.fileQuestion << r.answer
                                  << QString(r.answer) + r.extension << r.character;
    }
    void everySaveRefusesAWildcardName() {
        QFETCH(QString, form);
        QFETCH(QStringList, boxes);
        QFETCH(QString, fileQuestion);
        QFETCH(QString, answer);
        QFETCH(QString, file);
        QFETCH(QString, character);
        WorkDir dir;
        dir.write("keep.txt", "x\r\n");
#ifndef Q_OS_WIN
        // A folder whose name has the wildcard, where the system allows one.
        QVERIFY(QDir().mkdir("r*"));
#endif
        ui::Window* w = openEditor(form);
        for (const QString& box : boxes) {
            // Splits at the first "=": "Text1=3" gives the control Text1 and the text 3, and a
            // later "=" would stay in the text.
            CONTROL(QLineEdit, text, w, box.section('=', 0, 0));
            text->setText(box.section('=', 1));
        }
        ScriptedDialogs dialogs;
        // Both answers are queued before the click, because the questions come up while
        // clickButton() runs.
        dialogs.answer("1").answer(answer);
        clickButton(w, "Command1");
        VERIFY_DIALOGS_DONE(dialogs);
        // Three entries: the confirmation, the file question and the refusal. mid(1) drops the
        // first, whose wording the rows do not carry.
        QCOMPARE(dialogs.log().size(), 3);
        QCOMPARE(dialogs.log().mid(1),
                 (QStringList{"input: " + fileQuestion, "message: " + refusal(file, character)}));
        QCOMPARE(dir.files(), QStringList{"keep.txt"});
        // files() leaves folders out, as the "r*" made above shows, so what might lie inside that
        // folder is looked up by its path.
        QVERIFY(!QFileInfo::exists("r*/earl.ref"));
    }
};

QTEST_MAIN(TestSaveNames)
#include "test_savenames.moc"
