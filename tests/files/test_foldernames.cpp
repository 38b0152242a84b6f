// SPDX-License-Identifier: GPL-3.0-or-later
// Names as the folder holds them: UTF-8, or windows-1252 for files copied
// from older systems. How each shows, and that a click, a read, a write and a
// delete of the shown name reach that very entry and no other.

#include "files/codepage.h"
#include "files/deletebyname.h"
#include "files/folderfiles.h"
#include "records/recordfile.h"
#include "support/editor.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/filelistbox.h"
#include "ui/window.h"

#include <QLineEdit>
#include <QtTest>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using ByteNames = QList<QByteArray>;

namespace {

const QByteArray kOldSenor = "Se\xf1or";             // windows-1252
const QByteArray kNewSenor = "Se\xc3\xb1or";         // UTF-8
const QString kSenor = QString::fromUtf8(kNewSenor); // both read as this
const QString kOldSenorEscaped = QString("Se") + QChar(0xDCF1) + "or";

#ifdef Q_OS_WIN
// Windows names are UTF-16: a name's bytes here are its UTF-8, so only the
// rows that are UTF-8 and names Windows allows run there.
QString utf16(const QByteArray& name) { return QString::fromUtf8(name); }

void make(const QByteArray& name, const QByteArray& bytes = "x\r\n") {
    if (name.endsWith('/')) {
        QVERIFY(QDir().mkdir(utf16(name)));
        return;
    }
    QFile file(utf16(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::NewOnly), name.constData());
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray contents(const QByteArray& name) {
    QFile file(utf16(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ByteNames onDisk(const QByteArray& folder = ".") {
    ByteNames found;
    const QDir dir(utf16(folder));
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray path =
            (folder == "." ? QString() : utf16(folder) + '/').toUtf8() + entry.fileName().toUtf8();
        if (entry.isDir() && !entry.isSymLink()) {
            found.append(path + '/');
            found.append(onDisk(path));
        } else {
            found.append(path);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}
#else
// Makes the file `name` (bytes as the folder holds them) with `bytes` in it;
// a name ending in "/" is a folder.
void make(const QByteArray& name, const QByteArray& bytes = "x\r\n") {
    if (name.endsWith('/')) {
        QCOMPARE(::mkdir(name.constData(), 0755), 0);
        return;
    }
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY2(fd >= 0, name.constData());
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// The bytes of the file `name`; null when there is none.
QByteArray contents(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return {};
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    bytes.resize(qMax<ssize_t>(n, 0));
    return bytes;
}

// Every entry under `folder` as the folder holds it, sorted, folders with a
// "/"; the trash of the working folder's fixture is not looked into.
ByteNames onDisk(const QByteArray& folder = ".") {
    ByteNames found;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder == "." ? name : folder + '/' + name;
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            found.append(path + '/');
            found.append(onDisk(path));
        } else {
            found.append(path);
        }
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

#endif

#ifndef Q_OS_WIN
QByteArray trashFolder(const WorkDir& dir) { return QFile::encodeName(dir.path()) + "/.trash-home/Trash"; }

QString shown(QWidget* w, const QString& box) { return control<QLineEdit>(w, box)->text(); }
#endif

} // namespace

class TestFolderNames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    // Each name shows as its bytes read, lists so, and the shown text reads
    // and names that very file.
    void namesShowAndLeadBack_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("listed"); // when not the text: a control character has no picture
        QTest::newRow("plain") << QByteArray("earl.wre") << "earl.wre" << QString();
        QTest::newRow("UTF-8") << kNewSenor + ".wre" << kSenor + ".wre" << QString();
        QTest::newRow("emoji") << QByteArray("\xf0\x9f\x98\x80.ann") << QString::fromUtf8("😀.ann")
                               << QString();
#ifndef Q_OS_WIN
        // Wine drops a byte order mark that starts a name.
        QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbf"
                                                            "a.ref")
                                              << QChar(0xFEFF) + QString("a.ref") << QString();
        QTest::newRow("windows-1252") << kOldSenor + ".wre" << kSenor + ".wre" << QString();
        QTest::newRow("windows-1252 euro and quotes")
            << QByteArray("\x80\x93x\x94.ref") << QString::fromUtf8("€“x”.ref") << QString();
        QTest::newRow("byte the code page leaves undefined")
            << QByteArray("a\x81.ref") << QString("a\u0081.ref") << QString("a") + QChar(0xDC81) + ".ref";
        // Forms that decoders must refuse are no UTF-8: read as windows-1252.
        QTest::newRow("overlong slash")
            << QByteArray("\xc0\xafx.ref") << QString::fromUtf8("À¯x.ref") << QString();
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xa0\x80.ref") << QString::fromUtf8("í\u00a0€.ref") << QString();
        QTest::newRow("cut-off sequence") << QByteArray("Jos\xc3") << QString::fromUtf8("JosÃ") << QString();
        QTest::newRow("above U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80") << QString::fromUtf8("ô\u0090€€")
            << QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80);
        // Control characters show as their control pictures; those without
        // one, and the line and paragraph separators, show escaped.
        QTest::newRow("line feed") << QByteArray("a\nb.are") << QString("a\nb.are")
                                   << QString("a\u240Ab.are");
        QTest::newRow("CR LF, tab, escape, DEL")
            << QByteArray("a\r\n\t\x1b\x7f.ref") << QString("a\r\n\t\x1b\x7f.ref")
            << QString("a\u240D\u240A\u2409\u241B\u2421.ref");
        QTest::newRow("windows-1252 with a line feed")
            << kOldSenor + "\n.wre" << kSenor + "\n.wre" << kSenor + QChar(0x240A) + ".wre";
        QTest::newRow("next line (C1)")
            << QByteArray("a\xc2\x85"
                          "b.ref")
            << QString("a\u0085b.ref") << QString("a") + QChar(0xDCC2) + QChar(0xDC85) + "b.ref";
        QTest::newRow("line separator")
            << QByteArray("a\xe2\x80\xa8.ref") << QString("a\u2028.ref")
            << QString("a") + QChar(0xDCE2) + QChar(0xDC80) + QChar(0xDCA8) + ".ref";
#endif
    }
    void namesShowAndLeadBack() {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        QFETCH(QString, listed);
        if (listed.isEmpty())
            listed = text;
        WorkDir dir;
        make(name, "Earl\r\nF\r\n");
        QCOMPARE(files::decodeFileName(name), text);
        QCOMPARE(files::regularFiles("."), QStringList{listed});
#ifdef Q_OS_WIN
        QCOMPARE(QString::fromStdWString(files::nativePath(listed)), utf16(name));
#else
        QCOMPARE(files::nativePath(listed), name);
#endif
        const records::ReadResult read = records::readFields(listed, 2);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.value.fields, (QStringList{"Earl", "F"}));
        QVERIFY(records::appendRecord(listed, {"More"}));
        QCOMPARE(onDisk(), ByteNames{name});
        QCOMPARE(contents(name), QByteArray("Earl\r\nF\r\nMore\r\n"));
    }

#ifndef Q_OS_WIN
    // A name in the old code page beside the UTF-8 name that reads the same:
    // the old one shows its odd byte escaped, so each text leads to its own file.
    void namesThatReadAlikeStayApart() {
        WorkDir dir;
        make(kOldSenor + ".wre", "Old\r\n");
        make(kNewSenor + ".wre", "New\r\n");
        QStringList names = files::regularFiles(".");
        names.sort();
        QCOMPARE(names, (QStringList{kSenor + ".wre", kOldSenorEscaped + ".wre"}));
        QCOMPARE(records::readFields(kSenor + ".wre", 1).value.fields, QStringList{"New"});
        QCOMPARE(records::readFields(kOldSenorEscaped + ".wre", 1).value.fields, QStringList{"Old"});
        QVERIFY(files::deleteByName(kSenor + ".wre"));
        QCOMPARE(onDisk(), ByteNames{kOldSenor + ".wre"});
        // Alone now, it shows as the plain text again.
        QCOMPARE(files::regularFiles("."), QStringList{kSenor + ".wre"});
        QCOMPARE(records::readFields(kSenor + ".wre", 1).value.fields, QStringList{"Old"});
    }

    // A line feed in a name beside its look-alikes: the blank one and one that
    // holds the control picture itself. Each shows apart and leads to itself.
    void controlCharacterTwinsStayApart() {
        WorkDir dir;
        const QByteArray withLineFeed = "a\nb.are";
        const QByteArray withPicture = "a\xe2\x90\x8a"
                                       "b.are"; // U+240A in UTF-8
        make(withLineFeed, "Line feed\r\n");
        make("a b.are", "Blank\r\n");
        const QString picture = QString("a\u240Ab.are");
        QCOMPARE(files::regularFiles("."), QStringList{"a b.are"} << picture);
        make(withPicture, "Picture\r\n");
        // The picture is that file's own name now: the line feed shows escaped.
        const QString escaped = QString("a") + QChar(0xDC0A) + "b.are";
        QStringList names = files::regularFiles(".");
        names.sort();
        QCOMPARE(names, (QStringList{"a b.are", picture, escaped}));
        QCOMPARE(records::readFields(picture, 1).value.fields, QStringList{"Picture"});
        QCOMPARE(records::readFields(escaped, 1).value.fields, QStringList{"Line feed"});
        QCOMPARE(records::readFields("a b.are", 1).value.fields, QStringList{"Blank"});
        QVERIFY(files::deleteByName(escaped));
        QCOMPARE(onDisk(), (ByteNames{"a b.are", withPicture}));
        QVERIFY(files::deleteByName(picture));
        QCOMPARE(onDisk(), ByteNames{"a b.are"});
        // A pattern takes the entries the lists show it matching.
        make(withLineFeed);
        QVERIFY(files::deleteByName("a?b.are"));
        QCOMPARE(onDisk(), ByteNames{});
        QCOMPARE(files::deleteByName("*").value.deleted, 0);
    }

    // Through the windows: the Arenas list shows the name with its picture, a
    // click puts it in the delete box, which keeps it, and Delete takes that
    // file to the trash and leaves its look-alike; a save under the shown
    // name appends to it; a click in a match window reads it.
    void aControlCharacterNameThroughTheWindows() {
        WorkDir dir;
        const QByteArray withLineFeed = "a\nb.are";
        make(withLineFeed, "Line feed\r\n");
        make("a b.are", "Blank\r\n");
        const QString shownName = QString("a\u240Ab.are");
        ScriptedDialogs dialogs;
        dialogs.answer("1").answer(QString("a\u240Ab")).answer("1");
        ui::Window* w = openEditor("Form3");
        auto* list = control<ui::FileListBox>(w, "File1");
        QCOMPARE(list->names(), (QStringList{"a b.are", shownName}));
        control<QLineEdit>(w, "Text1")->setText("Dome");
        clickButton(w, "Command1");
        QCOMPARE(dialogs.messages(), QStringList{"Your Arena is saved"});
        QCOMPARE(contents(withLineFeed), QByteArray("Line feed\r\nDome\r\nMaxium Compacity\r\n"));
        chooseFile(list, shownName);
        QCOMPARE(shown(w, "Text3"), shownName);
        clickButton(w, "Command2");
        QCOMPARE(onDisk(), ByteNames{"a b.are"});
        QCOMPARE(contents("a b.are"), QByteArray("Blank\r\n"));
        QCOMPARE(contents(trashFolder(dir) + "/files/" + withLineFeed),
                 QByteArray("Line feed\r\nDome\r\nMaxium Compacity\r\n"));
        VERIFY_DIALOGS_DONE(dialogs);
        resetProgram();

        make("x\ty.wre", "Tab Tanner\r\nF\r\n");
        ui::Window* match = openEditor("Form12");
        chooseFile(control<ui::FileListBox>(match, "File1"), QString("x\u2409y.wre"));
        QCOMPARE(shown(match, "Text1"), QString("Tab Tanner"));
    }

#endif

    // A name typed to save under goes to the file that shows so; a new file gets a UTF-8 name.
    void savesReachTheFileThatShowsTheName_data() {
        QTest::addColumn<ByteNames>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("new file") << ByteNames{} << kSenor + ".wre" << kNewSenor + ".wre";
        QTest::newRow("beyond the code page")
            << ByteNames{} << QString::fromUtf8("Łukasz.wre") << QByteArray("\xc5\x81ukasz.wre");
        QTest::newRow("there already")
            << ByteNames{kNewSenor + ".wre"} << kSenor + ".wre" << kNewSenor + ".wre";
#ifndef Q_OS_WIN
        QTest::newRow("old name there")
            << ByteNames{kOldSenor + ".wre"} << kSenor + ".wre" << kOldSenor + ".wre";
        QTest::newRow("both there: UTF-8")
            << ByteNames{kOldSenor + ".wre", kNewSenor + ".wre"} << kSenor + ".wre" << kNewSenor + ".wre";
        QTest::newRow("in a folder of an old name")
            << ByteNames{kOldSenor + "/"} << kSenor + "/" + kSenor + ".wre"
            << kOldSenor + "/" + kNewSenor + ".wre";
#endif
    }
    void savesReachTheFileThatShowsTheName() {
        QFETCH(ByteNames, before);
        QFETCH(QString, path);
        QFETCH(QByteArray, written);
        WorkDir dir;
        for (const QByteArray& name : before)
            make(name);
        QVERIFY(records::appendRecord(path, {"Saved"}));
        ByteNames after = before;
        if (!after.contains(written))
            after.append(written);
        std::sort(after.begin(), after.end());
        QCOMPARE(onDisk(), after);
        QVERIFY(contents(written).endsWith("Saved\r\n"));
    }

#ifndef Q_OS_WIN
    // Deletes by a shown name or a pattern take exactly the entries it names,
    // as the folder holds them, to the trash.
    void deletesTakeTheNamedEntries_data() {
        QTest::addColumn<ByteNames>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<ByteNames>("after");
        const ByteNames senors{kOldSenor + ".wre", kNewSenor + ".wre", "earl.wre", "x.ref"};
        QTest::newRow("old name") << ByteNames{kOldSenor + ".wre", "earl.wre"} << kSenor + ".wre"
                                  << ByteNames{"earl.wre"};
        QTest::newRow("both: the UTF-8 one by its text")
            << senors << kSenor + ".wre" << ByteNames{kOldSenor + ".wre", "earl.wre", "x.ref"};
        QTest::newRow("both: the old one by its escaped text")
            << senors << kOldSenorEscaped + ".wre" << ByteNames{kNewSenor + ".wre", "earl.wre", "x.ref"};
        QTest::newRow("star takes both") << senors << "*.wre" << ByteNames{"x.ref"};
        QTest::newRow("question mark is one old character")
            << ByteNames{kOldSenor + ".wre", "Senor.wre", "Seor.wre"} << "Se?or.wre" << ByteNames{"Seor.wre"};
        QTest::newRow("case ignored on old letters")
            << ByteNames{"SE\xd1OR.WRE", "x.ref"} << QString::fromUtf8("*ñor.wre") << ByteNames{"x.ref"};
        QTest::newRow("in a folder of an old name")
            << ByteNames{kOldSenor + "/", kOldSenor + "/a.wre", kOldSenor + "/b.ref"} << kSenor + "/*.wre"
            << ByteNames{kOldSenor + "/", kOldSenor + "/b.ref"};
    }
    void deletesTakeTheNamedEntries() {
        QFETCH(ByteNames, before);
        QFETCH(QString, name);
        QFETCH(ByteNames, after);
        WorkDir dir;
        for (const QByteArray& entry : before)
            make(entry, entry + "\r\n");
        const files::DeleteResult result = files::deleteByName(name);
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(result.value.kept, 0);
        QCOMPARE(onDisk(), after);
        // Each one gone is in the trash under its own bytes, whole.
        const QByteArray trash = trashFolder(dir);
        int trashed = 0;
        for (const QByteArray& entry : before) {
            if (after.contains(entry))
                continue;
            const QByteArray file = entry.mid(entry.lastIndexOf('/') + 1);
            QCOMPARE(contents(trash + "/files/" + file), entry + "\r\n");
            ++trashed;
        }
        QCOMPARE(result.value.deleted, trashed);
    }

    void theTrashRecordsTheBytes() {
        WorkDir dir;
        make(kOldSenor + ".wre");
        QVERIFY(files::deleteByName(kSenor + ".wre"));
        const QByteArray info = contents(trashFolder(dir) + "/info/" + kOldSenor + ".wre.trashinfo");
        QVERIFY2(info.contains("/work/Se%F1or.wre\n"), info.constData());
    }
#endif

    // The system would stop such a name at its NUL and reach the file before it.
    void aNameHoldingNulReachesNoFile() {
        WorkDir dir;
        make("a.wre", "Earl\r\n");
        const QString name = QString("a.wre") + QChar(0) + "x";
        const records::ReadResult read = records::readFields(name, 1);
        QVERIFY(!read.ok);
        QVERIFY2(read.error.contains("NUL"), qPrintable(read.error));
        const records::Result written = records::appendRecord(name, {"More"});
        QVERIFY(!written);
        QVERIFY2(written.error.contains("NUL"), qPrintable(written.error));
        QVERIFY(!files::deleteByName(name));
        QVERIFY(!files::deleteByName(QString("a.wre") + QChar(0)));
        QCOMPARE(onDisk(), ByteNames{"a.wre"});
        QCOMPARE(contents("a.wre"), QByteArray("Earl\r\n"));
    }

#ifndef Q_OS_WIN
    // A click on a listed name reads that very file into the window.
    void aClickReadsTheListedFile_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("twin"); // the UTF-8 name that reads the same is there too
        for (const char* form : {"Form12", "Form16", "Form6"}) {
            const QString box = QString(form) == "Form6" ? "Text6" : "Text1";
            QTest::newRow(qPrintable(QString(form) + " alone")) << form << box << false;
            QTest::newRow(qPrintable(QString(form) + " beside its twin")) << form << box << true;
        }
    }
    void aClickReadsTheListedFile() {
        QFETCH(QString, form);
        QFETCH(QString, box);
        QFETCH(bool, twin);
        const QByteArray extension = form == "Form6" ? ".fed" : ".wre";
        WorkDir dir;
        make(kOldSenor + extension, "Viejo Se\xf1or\r\nF\r\n");
        if (twin)
            make(kNewSenor + extension, "Nuevo\r\nF\r\n");
        make("earl" + extension, "Earl\r\nF\r\n");
        ScriptedDialogs dialogs;
        ui::Window* w = openEditor(form);
        auto* list = control<ui::FileListBox>(w, "File1");
        const QString old = (twin ? kOldSenorEscaped : kSenor) + extension;
        const QStringList listed = twin ? QStringList{"earl" + extension, kSenor + extension, old}
                                        : QStringList{"earl" + extension, old};
        QCOMPARE(list->names(), listed);
        chooseFile(list, old);
        QCOMPARE(shown(w, box), QString::fromUtf8("Viejo Señor"));
        if (twin) {
            chooseFile(list, kSenor + extension);
            QCOMPARE(shown(w, box), QString("Nuevo"));
        }
        if (form == "Form6")
            QCOMPARE(shown(w, "Text11"), list->fileName());
        QCOMPARE(dialogs.log(), QStringList());
    }

    // A click copies the name into the editor's delete box; Delete takes that
    // file to the trash and leaves the one that reads alike.
    void anEditorDeletesTheChosenFile_data() {
        QTest::addColumn<bool>("chooseOld");
        QTest::newRow("the old one") << true;
        QTest::newRow("the UTF-8 one") << false;
    }
    void anEditorDeletesTheChosenFile() {
        QFETCH(bool, chooseOld);
        WorkDir dir;
        make(kOldSenor + ".wre", "Old\r\n");
        make(kNewSenor + ".wre", "New\r\n");
        make("earl.wre");
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        ui::Window* w = openEditor("Form4");
        const QString chosen = chooseOld ? kOldSenorEscaped + ".wre" : kSenor + ".wre";
        chooseFile(control<ui::FileListBox>(w, "File1"), chosen);
        QCOMPARE(shown(w, "Text6"), chosen);
        clickButton(w, "Command2");
        QCOMPARE(dialogs.messages(), QStringList{"Your wrestler has been deleted"});
        const QByteArray gone = (chooseOld ? kOldSenor : kNewSenor) + ".wre";
        const QByteArray kept = (chooseOld ? kNewSenor : kOldSenor) + ".wre";
        QCOMPARE(onDisk(), (ByteNames{kept, "earl.wre"}));
        QCOMPARE(contents(trashFolder(dir) + "/files/" + gone),
                 QByteArray(chooseOld ? "Old\r\n" : "New\r\n"));
        // The list follows at its next refresh; the one left shows plainly.
        tick(w);
        QCOMPARE(control<ui::FileListBox>(w, "File1")->names(), (QStringList{"earl.wre", kSenor + ".wre"}));
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void anEditorsWildcardDeleteTakesOldNames() {
        WorkDir dir;
        make(kOldSenor + ".wre");
        make(kNewSenor + ".wre");
        make("earl.wre");
        make("x.ref");
        ScriptedDialogs dialogs;
        dialogs.answer("1");
        ui::Window* w = openEditor("Form4");
        control<QLineEdit>(w, "Text6")->setText("*.wre");
        clickButton(w, "Command2");
        QCOMPARE(dialogs.messages(), QStringList{"Your wrestler has been deleted"});
        QCOMPARE(onDisk(), ByteNames{"x.ref"});
        tick(w);
        QCOMPARE(control<ui::FileListBox>(w, "File1")->names(), QStringList());
        VERIFY_DIALOGS_DONE(dialogs);
    }
#endif
};

QTEST_MAIN(TestFolderNames)
#include "test_foldernames.moc"
