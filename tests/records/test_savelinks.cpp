// SPDX-License-Identifier: GPL-3.0-or-later
// A folder passed on by someone else may hold links: a save never writes
// through one that leads out of the e-fed folder, whichever window saves (an
// editor, a move list chain, a match write-up), while links within the
// folder and names typed to lead out are written as before.

#include "editorwindows.h"
#include "match/windows/matchcardwindow.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/filelistbox.h"

#include <QDir>
#include <QtTest>

namespace {

// One kind of save, as a user makes it: the answers before the file name,
// the file name's extension, the answers after it, and the message of a save
// that went through.
struct Save {
    QString form;
    QStringList before;
    QString extension;
    QStringList after;
    QString savedMessage;
};

const QList<Save>& saves() {
    static const QList<Save> list = [] {
        QStringList moves;
        for (int i = 1; i <= 20; ++i)
            moves << QString("Move %1").arg(i);
        return QList<Save>{
            {"Form8", {"1"}, ".ref", {}, "Your Referee is Saved"},
            {"Form18", {"1"}, ".gml", moves, "Your Move List is saved!"},
            {"Form12", {}, ".txt", {}, "Your Match is saved"},
        };
    }();
    return list;
}

const Save& save(const QString& form) {
    for (const Save& s : saves())
        if (s.form == form)
            return s;
    qFatal("no save %s", qPrintable(form));
}

// The card the match window needs, each record in a file of its own.
void writeCard(const WorkDir& dir) {
    dir.write("rock.wre", "The Rock\r\nRock Bottom\r\nMiami\r\n6'5\r\n260\r\n");
    dir.write("kane.wre", "Kane\r\nChokeslam\r\nHell\r\n7'0\r\n326\r\n");
    dir.write("earl.ref", "Earl Hebner\r\nF\r\n");
    dir.write("howard.ann", "Howard Finkel\r\nF\r\n");
    dir.write("jr.comm", "Jim Ross\r\nF\r\n");
}

// Makes the save of `form` under the file name `name`; the messages shown.
QStringList saveAs(const QString& form, const QString& name) {
    const Save& s = save(form);
    ScriptedDialogs dialogs;
    for (const QString& answer : s.before)
        dialogs.answer(answer);
    dialogs.answer(name);
    for (const QString& answer : s.after)
        dialogs.answer(answer);
    ui::Window* w = openEditor(form);
    if (form == "Form8") {
        if (auto* text = w->findChild<QLineEdit*>("Text1"))
            text->setText("echo PWNED");
    } else if (form == "Form12") {
        auto* card = static_cast<match::MatchCardWindow*>(w);
        chooseFile(card->File1, "rock.wre");
        chooseFile(card->File2, "kane.wre");
        chooseFile(card->File3, "earl.ref");
        chooseFile(card->File4, "howard.ann");
        chooseFile(card->File5, "jr.comm");
    }
    clickButton(w, "Command1");
    if (!dialogs.faults().isEmpty())
        qWarning("%s", qPrintable(dialogs.faults()));
    return dialogs.messages();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestSaveLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    void linksOut_data() {
#ifdef Q_OS_WIN
        QSKIP("QFile::link makes shortcuts on Windows: hostLinksOutTakeNoSave has the links there");
#endif
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("link");    // where the planted entry leads; OUTSIDE: beside the folder
        QTest::addColumn<QString>("answer");  // the file name typed
        QTest::addColumn<QString>("message"); // %1: the file, %2: where the link leads
        const QString fileLink = "Cannot write file \"%1\": it is a link to \"%2\", outside the e-fed folder";
        const QString folderLink =
            "Cannot write file \"%1\": its folder \"sub\" is a link to \"%2\", outside the e-fed folder";
        for (const Save& s : saves()) {
            const QByteArray form = s.form.toLatin1();
            QTest::addRow("%s, the file a link out", form.constData()) << s.form << "OUTSIDE/bashrc"
                                                                       << "x" << fileLink;
            QTest::addRow("%s, the file a relative link out", form.constData()) << s.form << "../bashrc"
                                                                                << "x" << fileLink;
            QTest::addRow("%s, a folder on the way a link out", form.constData()) << s.form << "OUTSIDE"
                                                                                  << "sub/x" << folderLink;
        }
    }
    // x.ref (or sub) planted as a link out of the folder: the save writes
    // nothing and says so; the file outside keeps its bytes.
    void linksOut() {
        QFETCH(QString, form);
        QFETCH(QString, link);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        const Save& s = save(form);
        WorkDir dir;
        writeCard(dir);
        const QString outside = dir.path() + "/bashrc";
        const QString outsideNamed = dir.path() + "/x" + s.extension;
        const QByteArray bytes = "export PATH=/usr/bin\n";
        writeFile(outside, bytes);
        writeFile(outsideNamed, bytes);
        link.replace("OUTSIDE", dir.path());
        const bool folder = answer.startsWith("sub/");
        QVERIFY(QFile::link(link, folder ? "sub" : "x" + s.extension));
        const QStringList files = dir.files();

        const QString file = answer + s.extension;
        const QString leadsTo = folder ? link : QFileInfo(outside).canonicalFilePath();
        QCOMPARE(saveAs(form, answer), QStringList{message.arg(file, leadsTo)});
        QCOMPARE(readFile(outside), bytes);
        QCOMPARE(readFile(outsideNamed), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"bashrc", "x" + s.extension}));
        QCOMPARE(dir.files(), files);
    }

    void linksWithinTheFolder_data() {
#ifdef Q_OS_WIN
        QSKIP("QFile::link makes shortcuts on Windows, which are no links");
#endif
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("folder"); // a folder link, else the file's own
        QTest::addColumn<bool>("absolute");
        for (const Save& s : saves()) {
            const QByteArray form = s.form.toLatin1();
            QTest::addRow("%s, the file a link", form.constData()) << s.form << false << false;
            QTest::addRow("%s, the file an absolute link", form.constData()) << s.form << false << true;
            QTest::addRow("%s, a folder on the way a link", form.constData()) << s.form << true << false;
        }
    }
    // A link to a file (or folder) within the folder takes the save, as the
    // lists show such links.
    void linksWithinTheFolder() {
        QFETCH(QString, form);
        QFETCH(bool, folder);
        QFETCH(bool, absolute);
        const Save& s = save(form);
        WorkDir dir;
        writeCard(dir);
        QVERIFY(QDir().mkdir("real"));
        dir.write("real/x" + s.extension, "old\r\n");
        const QString target = folder ? "real" : "real/x" + s.extension;
        QVERIFY(QFile::link(absolute ? QDir::current().absoluteFilePath(target) : target,
                            folder ? "sub" : "x" + s.extension));
        QCOMPARE(saveAs(form, folder ? "sub/x" : "x"), QStringList{s.savedMessage});
        const QByteArray written = dir.read("real/x" + s.extension);
        QVERIFY2(written.startsWith("old\r\n") && written.size() > 20 && written.endsWith("\r\n"),
                 written.constData());
    }

#ifdef Q_OS_WIN
    // Wine makes no links itself: the test run gives a folder "efed" whose
    // earl.wre and away, made on the system below, link to ../outside/earl.wre
    // and ../outside. A wrestler saved through either writes nothing and says
    // so; the file outside keeps its bytes.
    void hostLinksOutTakeNoSave_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("the file a link out") << "earl";
        QTest::newRow("a folder on the way a link out") << "away/earl";
    }
    void hostLinksOutTakeNoSave() {
        QFETCH(QString, answer);
        const QString fixture = qEnvironmentVariable("GRX_LINK_FIXTURE");
        if (fixture.isEmpty())
            QSKIP("no folder of links made by the system below");
        WorkDir dir;
        QVERIFY(QDir::setCurrent(fixture + "/efed"));
        const QString outside = fixture + "/outside/earl.wre";
        QCOMPARE(readFile(outside), QByteArray("kept\r\n"));
        ScriptedDialogs dialogs;
        dialogs.answer("1").answer(answer);
        clickButton(openEditor("Form4"), "Command1");
        VERIFY_DIALOGS_DONE(dialogs);
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("Cannot write file \"" + answer + ".wre\": ") &&
                     messages[0].contains("outside the e-fed folder"),
                 qPrintable(messages[0]));
        QCOMPARE(readFile(outside), QByteArray("kept\r\n"));
        QCOMPARE(QDir(fixture + "/outside").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"earl.wre"});
        QCOMPARE(QDir(fixture + "/efed").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"away", "earl.wre"}));
    }
#endif

    void aTypedNameThatLeadsOutIsWritten_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("absolute"); // else climbing out with ".."
        for (const Save& s : saves()) {
            QTest::addRow("%s, absolute", qPrintable(s.form)) << s.form << true;
            QTest::addRow("%s, ..", qPrintable(s.form)) << s.form << false;
        }
    }
    // The user asked for that file: it is written, as the name says.
    void aTypedNameThatLeadsOutIsWritten() {
        QFETCH(QString, form);
        QFETCH(bool, absolute);
        const Save& s = save(form);
        WorkDir dir;
        writeCard(dir);
        QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
        const QString answer = absolute ? dir.path() + "/elsewhere/y" : "../elsewhere/y";
        QCOMPARE(saveAs(form, answer), QStringList{s.savedMessage});
        const QByteArray written = readFile(dir.path() + "/elsewhere/y" + s.extension);
        QVERIFY2(written.size() > 20 && written.endsWith("\r\n"), written.constData());
    }
};

QTEST_MAIN(TestSaveLinks)
#include "test_savelinks.moc"
