// SPDX-License-Identifier: GPL-3.0-or-later
// The Singles Match and Hardcore Match windows, driven as a user would: lists,
// boxes, the card check, the file name, and the write-up on disk.

#include "app/commandline.h"
#include "files/folderwatch.h"
#include "match/random.h"
#include "match/windows/matchcardwindow.h"
#include "support/layout.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/filelistbox.h"
#include "ui/folderlisting.h"
#include "ui/window.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

using match::MatchCardWindow;

// The text opens with a blank that belongs to the message. The dialog log puts "message: " before
// it, so the expected entry has two blanks after the colon, and the comparison is of the whole
// string.
const QString kIncomplete = " Please make sure you selected a person from each box!";

// The card of the fixtures: blanks and capitals in every name.
void writeCard(const WorkDir& dir) {
    // The ending of each name decides which list offers the file: .wre in File1 and File2, .ref in
    // File3, .ann in File4, .comm in File5. The first line of a record is the name that reaches
    // the boxes and the write-up. Lists are filled as a window loads, so call this before
    // openCard.
    dir.write("rock.wre", "The Rock Star\r\nRock Bottom\r\nMiami\r\n6'5\r\n260\r\n");
    dir.write("mankind.wre", "MANKIND jr\r\nMandible Claw\r\nNowhere\r\n6'2\r\n287\r\n");
    dir.write("earl.ref", "Earl Hebner\r\nF\r\n");
    dir.write("howard.ann", "Howard Finkel\r\nF\r\n");
    dir.write("jr.comm", "Jim Ross\r\nF\r\n");
}

// A whole write-up of the fixtures, with the rating the draw gives.
QByteArray fixture(const QString& name, int rating) {
    // Decoding and encoding as Latin-1 maps each byte to the character of the same number and
    // back, so nothing but the rating changes. The pattern takes a single digit: with rating 5,
    // "Rankings: 3 out of 5" becomes "Rankings: 5 out of 5". A missing fixture ends the whole run,
    // since an empty expectation would mislead the comparison.
    QFile f(QStringLiteral(GRX_TEST_SOURCE_DIR "/fixtures/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QRegularExpression("Rankings: \\d out of 5"), QString("Rankings: %1 out of 5").arg(rating));
    return text.toLatin1();
}

// The cast is unchecked, so pass just forms that are a MatchCardWindow, as Form12 and Form16 are
// here. A window that is not exposed in time gives a warning and the test goes on, because a
// helper that returns a value cannot use the QtTest macros that return from a function.
MatchCardWindow* openCard(const QString& form) {
    auto* w = static_cast<MatchCardWindow*>(ui::openForm(form));
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("%s was not shown", qPrintable(form));
    return w;
}

// Choosing a file also fills the text box beside it, so after this call all five boxes hold names
// and the card passes its check. A test that wants another text in a box must set it afterwards,
// or the choice overwrites it.
void chooseCard(MatchCardWindow* w, const QString& w1 = "rock.wre", const QString& w2 = "mankind.wre") {
    chooseFile(w->File1, w1);
    chooseFile(w->File2, w2);
    chooseFile(w->File3, "earl.ref");
    chooseFile(w->File4, "howard.ann");
    chooseFile(w->File5, "jr.comm");
}

QStringList boxes(const MatchCardWindow* w) {
    return {w->Text1->text(), w->Text2->text(), w->Text3->text(), w->Text4->text(), w->Text5->text()};
}

// The next value of the program's generator, without disturbing it.
double nextUniform() {
    // Drawing advances the copy and leaves the program's own generator where it was. Two equal
    // results, one before and one after an action, therefore show that the action took no draw.
    match::Generator copy = match::programGenerator();
    return copy.uniform();
}

} // namespace

// Drives the two match windows through their own controls: a test lays out records in a work
// folder, opens a window, chooses files, queues the dialog answers, clicks Command1 and compares
// the bytes on disk. Answers must be queued before the click that asks for them. The expected
// write-ups depend on how many draws the program has made since its last reset, so an added click
// or draw moves later results to another script.
class TestMatchWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    // QtTest runs this after each test function and each data row, also when a check failed and
    // left the function early. Every row thus starts with the generator at its opening draw, which
    // the fixtures rely on.
    void cleanup() { resetProgram(); }

    void windowsSitAtTheirTwips_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("sizable");
        QTest::newRow("Form12") << "Form12"
                                << "Singles Match" << QRect(2625, 1890, 4560, 5460) << true;
        QTest::newRow("Form16") << "Form16"
                                << "Hardcore Match" << QRect(1140, 1515, 4620, 5565) << false;
    }
    // Both forms are held to one table of controls, although their own sizes differ. A control's
    // position counts from its parent: File2 at 120 inside Frame2, which stands at 2400, lies 2520
    // from the window's left edge. A control moved for one form must move for the other, or the
    // table must be split.
    void windowsSitAtTheirTwips() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QRect, area);
        QFETCH(bool, sizable);
        WorkDir dir;
        MatchCardWindow* w = openCard(form);
        verifyWindow(w, caption, area, sizable);
        // clang-format off
        verifyControls(w, {
            {"Frame1", "", "Wrestler 1", {0, 0, 2295, 1935}},
            {"File1", "Frame1", "", {120, 240, 2055, 1620}},
            {"Frame2", "", "Wrestler 2", {2400, 0, 2175, 1935}},
            {"File2", "Frame2", "", {120, 240, 1935, 1620}},
            {"Frame3", "", "Referee", {0, 1920, 2295, 1215}},
            {"File3", "Frame3", "", {120, 240, 2055, 840}},
            {"Frame4", "", "Announcer", {2400, 1920, 2175, 1215}},
            {"File4", "Frame4", "", {120, 240, 1935, 840}},
            {"Frame5", "", "Commentator", {0, 3120, 2295, 1215}},
            {"File5", "Frame5", "", {120, 240, 2055, 840}},
            {"Text1", "", "", {2400, 3360, 2055, 285}},
            {"Label1", "", "VS", {3000, 3720, 855, 375}},
            {"Text2", "", "", {2400, 4080, 2055, 285}},
            {"Label2", "", "Referee:", {0, 4440, 615, 255}},
            {"Text3", "", "", {720, 4440, 1575, 285}},
            {"Label3", "", "Announcer:", {0, 4800, 855, 255}},
            {"Text4", "", "", {840, 4800, 1455, 285}},
            {"Label4", "", "Commentator:", {0, 5160, 1095, 255}},
            {"Text5", "", "", {1080, 5160, 1215, 285}},
            {"Command1", "", "Run and Save Match", {2400, 4440, 2055, 255}},
        });
        // clang-format on
        QCOMPARE(w->Label1->font().family(), QString("MS Sans Serif"));
        QCOMPARE(w->Label1->font().pointSizeF(), 12.0);
        // Alignment is a set of flags, so the mask leaves the horizontal centring to be compared
        // and lets the vertical part be anything.
        QCOMPARE(w->Label1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }

    void listsShowTheirKindsAsAtLoad() {
        WorkDir dir;
        writeCard(dir);
        // A file whose name is nothing but the ending must be listed too, and it sorts before the
        // others.
        dir.write(".wre", "\r\n");
        // Taken just before the window opens, because the counter keeps running: the difference is
        // what this one window cost.
        const quint64 reads = ui::folderReads();
        MatchCardWindow* w = openCard("Form12");
        // One reading of the folder serves the five lists, where the system
        // tells of the folder's changes; elsewhere each list reads it.
        files::FolderWatch watch;
        if (watch.watch(QDir::currentPath()))
            QCOMPARE(ui::folderReads(), reads + 1);
        QCOMPARE(w->File1->names(), (QStringList{".wre", "mankind.wre", "rock.wre"}));
        QCOMPARE(w->File2->names(), w->File1->names());
        QCOMPARE(w->File3->names(), QStringList{"earl.ref"});
        QCOMPARE(w->File4->names(), QStringList{"howard.ann"});
        QCOMPARE(w->File5->names(), QStringList{"jr.comm"});
        // No timer: a file made now shows only when the window is opened afresh.
        dir.write("new.ref", "New\r\n");
        // The wait keeps the event loop running, so a timer or a change notice that refreshed the
        // list would have had over a second to act.
        QTest::qWait(1200);
        QCOMPARE(w->File3->names(), QStringList{"earl.ref"});
        // The window has to be unloaded first: the list is filled at load, and opening the form
        // again must load a new one.
        w->unload();
        QCOMPARE(openCard("Form12")->File3->names(), (QStringList{"earl.ref", "new.ref"}));
    }

    // A name ends at the first comma or line end, so "Smith, John" shows "Smith" and the rest of
    // the line is dropped. An empty file is no error and gives an empty name.
    void choosingAFileShowsItsName_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << QByteArray("Sting\r\nScorpion\r\n") << "Sting";
        QTest::newRow("comma cuts") << QByteArray("Smith, John\r\nX\r\n") << "Smith";
        QTest::newRow("leading blanks lost") << QByteArray("  Kane\r\n") << "Kane";
        QTest::newRow("empty file") << QByteArray("") << "";
    }
    void choosingAFileShowsItsName() {
        QFETCH(QByteArray, record);
        QFETCH(QString, shown);
        WorkDir dir;
        dir.write("a.wre", record);
        MatchCardWindow* w = openCard("Form16");
        // A new window's boxes are empty, so without this text the empty-file row would pass even
        // if choosing a file did nothing to the box.
        w->Text1->setText("before");
        chooseFile(w->File1, "a.wre");
        QCOMPARE(w->Text1->text(), shown);
    }

    void aVanishedFileEmptiesTheBox() {
        WorkDir dir;
        writeCard(dir);
        MatchCardWindow* w = openCard("Form12");
        w->Text3->setText("before");
        // The list was filled at load and still offers the name, so the choice below meets a file
        // that is gone. The old text must not stay, as it would name someone the file no longer
        // gives.
        QFile::remove("earl.ref");
        chooseFile(w->File3, "earl.ref");
        QCOMPARE(w->Text3->text(), QString());
    }

    void cardCheckStopsAtTheFirstEmptyBox_data() {
        QTest::addColumn<int>("empty");
        for (int i = 1; i <= 5; ++i)
            QTest::newRow(qPrintable(QString("Text%1").arg(i))) << i;
    }
    // Each row empties one box and leaves the other four filled, so it shows that this box alone
    // holds the card back. The refusal must leave no trace: one message, no question for a file
    // name, the same window and boxes, no draw taken and no text file.
    void cardCheckStopsAtTheFirstEmptyBox() {
        QFETCH(int, empty);
        WorkDir dir;
        writeCard(dir);
        ScriptedDialogs dialogs;
        MatchCardWindow* w = openCard("Form12");
        chooseCard(w);
        CONTROL(QLineEdit, box, w, QString("Text%1").arg(empty));
        // This must follow chooseCard, which fills the box; the file stays chosen in the list, so
        // the check is seen to go by the box.
        box->clear();
        const QStringList before = boxes(w);
        const double next = nextUniform();
        clickButton(w, "Command1");
        QCOMPARE(dialogs.log(), QStringList{"message: " + kIncomplete});
        QCOMPARE(ui::findForm("Form12"), w);
        QCOMPARE(boxes(w), before);
        QCOMPARE(nextUniform(), next);
        QCOMPARE(dir.files().filter(".txt"), QStringList());
    }

    void firstWriteUpOfARunIsSinglesScript4() {
        WorkDir dir;
        writeCard(dir);
        ScriptedDialogs dialogs;
        // One answer for each of the two clicks on Command1. Both give the same name, which makes
        // the second write-up land in the file of the first.
        dialogs.answer("Raw 12").answer("Raw 12");
        openCard("Form12");
        chooseCard(openCard("Form12"));
        clickButton(ui::findForm("Form12"), "Command1");
        QCOMPARE(dialogs.log(), (QStringList{"input: Match Filename:", "message: Your Match is saved"}));
        QVERIFY(!ui::findForm("Form12"));
        QCOMPARE(dir.read("Raw 12.txt"), fixture("singles4.txt", 5));

        // The second write-up of the run follows the first in the same file.
        MatchCardWindow* again = openCard("Form12");
        // Saving closed the first window, so this is a new one and the card must be chosen again.
        QCOMPARE(boxes(again), QStringList(5, QString()));
        chooseCard(again);
        clickButton(again, "Command1");
        // The run's second script draw is 1. The plain sum of the two fixtures shows that saving
        // appends: the first write-up stays whole and nothing is put between them.
        QCOMPARE(dir.read("Raw 12.txt"), fixture("singles4.txt", 5) + fixture("singles1.txt", 5));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A new user's road: every record of the card made in the editor windows,
    // then the card put together and written in the Singles Match window.
    void aCardMadeInTheEditorsIsWritten() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        // Entry i of the list goes into box Text(i+1), so the list's order is the order of the
        // record's fields. Each save uses up two answers, the second being the file name without
        // its ending. The unload lets the second wrestler start from a newly opened Form4.
        const auto save = [&](const QString& form, const QStringList& boxes, const QString& fileName) {
            ui::Window* editor = ui::openForm(form);
            for (int i = 0; i < boxes.size(); ++i)
                control<QLineEdit>(editor, QString("Text%1").arg(i + 1))->setText(boxes[i]);
            dialogs.answer("1").answer(fileName);
            clickButton(editor, "Command1");
            editor->unload();
        };
        save("Form4", {"The Rock Star", "Rock Bottom", "Miami", "6'5", "260"}, "rock");
        save("Form4", {"MANKIND jr", "Mandible Claw", "Nowhere", "6'2", "287"}, "mankind");
        save("Form8", {"Earl Hebner", "F"}, "earl");
        save("Form9", {"Howard Finkel", "F"}, "howard");
        save("Form10", {"Jim Ross", "F"}, "jr");
        QCOMPARE(dialogs.messages(),
                 (QStringList{"Your Wrestler is Saved", "Your Wrestler is Saved", "Your Referee is Saved",
                              "Your announcer is Saved", "Your commentator is Saved"}));

        dialogs.answer("Raw 12");
        chooseCard(openCard("Form12"));
        clickButton(ui::findForm("Form12"), "Command1");
        // This is the fixture that the hand-written records give as a run's first write-up. It
        // would differ if an editor stored a name otherwise or took a draw from the generator.
        QCOMPARE(dir.read("Raw 12.txt"), fixture("singles4.txt", 5));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void hardcoreDrawFourWritesScript1() {
        WorkDir dir;
        writeCard(dir);
        ScriptedDialogs dialogs;
        dialogs.answer("hc");
        MatchCardWindow* w = openCard("Form16");
        chooseCard(w);
        clickButton(w, "Command1");
        // The run's first script draw is 4.
        QCOMPARE(dir.read("hc.txt"), fixture("hardcore1.txt", 5));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void cancelAtTheFileNameWritesDotTxt() {
        WorkDir dir;
        writeCard(dir);
        ScriptedDialogs dialogs;
        // An empty answer stands for Cancel. The ending is added to it all the same, which leaves
        // ".txt" as the whole file name.
        dialogs.answer("");
        MatchCardWindow* w = openCard("Form12");
        chooseCard(w);
        clickButton(w, "Command1");
        QCOMPARE(dir.files().filter(".txt"), QStringList{".txt"});
        QCOMPARE(dir.read(".txt"), fixture("singles4.txt", 5));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void namesComeFromTheFilesNotTheBoxes() {
        WorkDir dir;
        writeCard(dir);
        ScriptedDialogs dialogs;
        // The ending is added even to an answer that already has it, hence "m.txt.txt" below.
        dialogs.answer("m.txt");
        MatchCardWindow* w = openCard("Form12");
        chooseCard(w, "rock.wre", "rock.wre"); // one wrestler on both sides: nothing stops it
        w->Text1->setText(" ");                // a blank counts as filled, and is never written
        // The box still holds the referee's name, so the card passes its check. The file is read
        // again for the write-up, and its absence turns the name into empty text.
        QFile::remove("earl.ref");             // deleted since the window loaded: empty names
        clickButton(w, "Command1");
        const QByteArray written = dir.read("m.txt.txt");
        QVERIFY(written.startsWith(
            "\r\nSingles Match\r\nThe Rock Star vs The Rock Star\r\nRankings: 5 out of 5\r\n"));
        // The three blanks in a row are where the referee's name would stand; the text around an
        // empty name is written unchanged.
        QVERIFY(written.contains("\r\nThe Rock Star drop kicks The Rock Star   runs in to see if"));
        QVERIFY(written.endsWith(
            "\r\nHoward Finkel:  The Winner Via Knockout, The Rock Star!!!!!!!!!!!\r\n\r\n"));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void typedNamesWithNothingChosenGiveEmptyTokens() {
        WorkDir dir;
        ScriptedDialogs dialogs;
        dialogs.answer("blank");
        MatchCardWindow* w = openCard("Form16");
        // No file is chosen and the folder has none, yet five filled boxes satisfy the check. The
        // typed words do not reach the write-up, so " vs " stands with nothing on either side.
        for (QLineEdit* box : {w->Text1, w->Text2, w->Text3, w->Text4, w->Text5})
            box->setText("typed");
        clickButton(w, "Command1");
        QVERIFY(dir.read("blank.txt").startsWith("\r\nHardcore Match\r\n vs \r\nRankings: 5 out of 5\r\n"));
        QVERIFY(
            dir.read("blank.txt").contains(" OH MY GOD!!  just connected with  through the table!!!!\r\n"));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void aWriteUpThatCannotBeSavedSaysSoAndUsesItsDraws_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // empty: any message that names the file
        const QString refused =
            "Cannot save \"%1\": a file name cannot hold the character \"%2\", so nothing was written.";
        QTest::newRow("folder in the way") << "taken"
                                           << "taken.txt"
                                           << "";
        QTest::newRow("no such folder") << "nowhere/raw"
                                        << "nowhere/raw.txt"
                                        << "";
        QTest::newRow("star") << "*"
                              << "*.txt" << refused.arg("*.txt", "*");
        QTest::newRow("question mark") << "raw?"
                                       << "raw?.txt" << refused.arg("raw?.txt", "?");
        QTest::newRow("star in an existing folder's name")
            << "card*/raw"
            << "card*/raw.txt" << refused.arg("card*/raw.txt", "*");
    }
    void aWriteUpThatCannotBeSavedSaysSoAndUsesItsDraws() {
        QFETCH(QString, answer);
        QFETCH(QString, file);
        QFETCH(QString, message);
        WorkDir dir;
        writeCard(dir);
        QDir().mkdir("taken.txt");
        QDir().mkdir("card*");
        // Listed after the folders are made, so that the later comparison shows just what the
        // failed save left behind.
        const QStringList files = dir.files();
        ScriptedDialogs dialogs;
        dialogs.answer(answer).answer("good");
        MatchCardWindow* w = openCard("Form12");
        chooseCard(w);
        const QStringList before = boxes(w);
        clickButton(w, "Command1");
        QCOMPARE(dialogs.log().size(), 2);
        // value(0) gives an empty string when no message came, so the check fails with a report
        // instead of reading past the list's end.
        const QString shown = dialogs.messages().value(0);
        if (message.isEmpty())
            QVERIFY2(shown.contains(file) && shown != "Your Match is saved", qPrintable(shown));
        else
            QCOMPARE(shown, message);
        QCOMPARE(dir.files(), files);
        QVERIFY(!QFileInfo(file).isFile());
        QCOMPARE(ui::findForm("Form12"), w);
        QCOMPARE(boxes(w), before);
        // The failed card has taken the run's first draws: tried again under
        // another name, the card gets the second script draw.
        clickButton(w, "Command1");
        QCOMPARE(dialogs.messages().value(1), QString("Your Match is saved"));
        QCOMPARE(dir.read("good.txt"), fixture("singles1.txt", 5));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // --seed N draws the sequence of N: two starts with --seed 7 write the
    // same write-ups, byte for byte, and not those of a start without it.
    void seedSevenWritesTheSameShowAtEveryStart() {
        WorkDir dir;
        writeCard(dir);
        QStringList faults;
        // Four write-ups go into one file by appending, so a single comparison covers four cards
        // from both windows. Dialog faults are collected and checked at the end of the test, since
        // the checking macros cannot return from a function that yields a value.
        const auto show = [&](const QStringList& options, const QString& name) -> QByteArray {
            // The reset comes before the options are applied, so a seed given here holds for this
            // show and one from an earlier show does not carry over.
            resetProgram(); // a fresh start of the program
            const std::optional<int> status = app::applyCommandLine(QStringList{"grx"} + options);
            if (status)
                qWarning("the command line ended the program with status %d", *status);
            ScriptedDialogs dialogs;
            for (const QString form : {"Form12", "Form16", "Form12", "Form16"}) {
                dialogs.answer(name);
                MatchCardWindow* w = openCard(form);
                chooseCard(w);
                clickButton(w, "Command1");
            }
            if (!dialogs.faults().isEmpty())
                faults += dialogs.faults();
            return dir.read(name + ".txt");
        };
        const QByteArray first = show({"--seed", "7"}, "first");
        const QByteArray second = show({"--seed", "7"}, "second");
        const QByteArray plain = show({}, "plain");
        // Two shows that wrote nothing would also compare equal.
        QVERIFY(!first.isEmpty());
        QCOMPARE(second, first);
        QVERIFY(first != plain);
        // Without an option every start still opens alike.
        QCOMPARE(show({}, "again"), plain);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // --random-draws seeds from the system's random source: of several
    // starts, not all open with the same script and rating (all eight alike
    // by chance: about one in 10^10).
    void randomDrawsVaryFromStartToStart() {
        WorkDir dir;
        writeCard(dir);
        // A set keeps equal write-ups once, so its size is the number of different openings.
        QSet<QByteArray> openings;
        for (int start = 0; start < 8; ++start) {
            resetProgram();
            QCOMPARE(app::applyCommandLine({"grx", "--random-draws"}), std::nullopt);
            ScriptedDialogs dialogs;
            // Each start needs its own name: under a shared one the write-ups would be appended,
            // and every reading would differ from the last by its length alone.
            const QString name = QString("start%1").arg(start);
            dialogs.answer(name);
            MatchCardWindow* w = openCard("Form12");
            chooseCard(w);
            clickButton(w, "Command1");
            VERIFY_DIALOGS_DONE(dialogs);
            // Checked before the insertion, so that an empty or broken write-up cannot pass for a
            // different opening.
            QVERIFY(
                dir.read(name + ".txt").startsWith("\r\nSingles Match\r\nThe Rock Star vs MANKIND jr\r\n"));
            openings.insert(dir.read(name + ".txt"));
        }
        QVERIFY2(openings.size() >= 2, "eight starts with --random-draws all wrote the same write-up");
    }
};

// Windows need a GUI application, which this macro sets up before it runs the tests. The .moc file
// is included after the class because a Q_OBJECT class defined in a .cpp file has its meta-object
// code compiled along with it.
QTEST_MAIN(TestMatchWindows)
#include "test_matchwindows.moc"
