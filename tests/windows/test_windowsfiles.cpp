// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows file layer: saves that never leave the e-fed folder through a
// link, a file another program holds, the exact bytes written, and deletes
// that go to the Recycle Bin or nowhere (through a stand-in shell where the
// system's, as under Wine, cannot show it).

#include "files/bytefile.h"
#include "files/deletebyname.h"
#include "files/trash.h"
#include "files/windows/recyclebin.h"
#include "files/windows/savehook.h"
#include "ui/folderlisting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Where the stand-in shell puts what it recycles.
QString binFolder;

// A shell whose every delete would be recycled: it asks the sink as the
// system's does, with the flag, and moves the file into binFolder.
HRESULT recyclingShell(const std::wstring& path, IFileOperationProgressSink* sink) {
    const HRESULT asked = sink->PreDeleteItem(TSF_DELETE_RECYCLE_IF_POSSIBLE, nullptr);
    if (FAILED(asked))
        return asked;
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    const std::wstring target = QDir::toNativeSeparators(binFolder).toStdWString() + L"\\" + name;
    return ::MoveFileExW(path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)
               ? S_OK
               : HRESULT_FROM_WIN32(GetLastError());
}

// A shell that would delete for good (a network drive, a stick): the flag is
// missing. It deletes only when the sink lets it.
HRESULT deletingShell(const std::wstring& path, IFileOperationProgressSink* sink) {
    const HRESULT asked = sink->PreDeleteItem(0, nullptr);
    if (FAILED(asked))
        return asked;
    return ::DeleteFileW(path.c_str()) ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

// What another program tries while a save is about to rename its file: to
// move the folder away (to put a junction in its place).
std::wstring folderToMove;
int hookRuns = 0;
DWORD moveError = 0;

void moveTheFolder(const std::wstring&, const std::wstring&) {
    ++hookRuns;
    moveError =
        ::MoveFileExW(folderToMove.c_str(), (folderToMove + L"-moved").c_str(), 0) ? 0 : GetLastError();
}

} // namespace

class TestWindowsFiles : public QObject {
    Q_OBJECT

    QTemporaryDir* root_ = nullptr;
    QString outside_;

private slots:
    void init() {
        root_ = new QTemporaryDir;
        QVERIFY(root_->isValid());
        QVERIFY(QDir(root_->path()).mkpath("efed/sub"));
        QVERIFY(QDir(root_->path()).mkpath("outside"));
        QVERIFY(QDir(root_->path()).mkpath("bin"));
        outside_ = root_->filePath("outside");
        binFolder = root_->filePath("bin");
        QVERIFY(QDir::setCurrent(root_->filePath("efed")));
    }
    void cleanup() {
        files::setRecycleShell(nullptr);
        files::setBeforeRename(nullptr);
        QDir::setCurrent(QDir::tempPath());
        delete root_;
        root_ = nullptr;
    }

    // Record bytes as given: windows-1252 and CR LF, nothing added or lost.
    void replaceAndAppendWriteTheBytes() {
        const QByteArray record("Earl \xE9\xE8 Hart\r\n250\r\nCanada\r\n", 29);
        QVERIFY(files::replaceBytes("earl.wre", record));
        QCOMPARE(bytesOf("earl.wre"), record);
        QVERIFY(files::replaceBytes("earl.wre", "new\r\n"));
        QCOMPARE(bytesOf("earl.wre"), QByteArray("new\r\n"));
        // A new file by append appears whole; a last line without its end gets one.
        QVERIFY(files::appendBytes("data.dat", "1\r\n"));
        QCOMPARE(bytesOf("data.dat"), QByteArray("1\r\n"));
        put("cut.dat", "no end");
        QVERIFY(files::appendBytes("cut.dat", "next\r\n"));
        QCOMPARE(bytesOf("cut.dat"), QByteArray("no end\r\nnext\r\n"));
        // No file is left beside them.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden).size(), 3);
        QCOMPARE(bytesOf(QString::fromStdWString(L"sub/\u00e9t\u00e9.wre")), QByteArray("(absent)"));
        QVERIFY(files::replaceBytes(QString::fromStdWString(L"sub/\u00e9t\u00e9.wre"), "x"));
        QCOMPARE(bytesOf(QString::fromStdWString(L"sub/\u00e9t\u00e9.wre")), QByteArray("x"));
    }

    // A link, the file's own or a folder's on the way, that leads out of the
    // e-fed folder takes no save; the message names where it leads.
    void linksOutTakeNoSave_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("the file's own link") << false;
        QTest::newRow("a folder's link") << true;
    }
    void linksOutTakeNoSave() {
        QFETCH(bool, folder);
        put(outside_ + "/earl.wre", "kept\r\n");
        const std::wstring target =
            QDir::toNativeSeparators(folder ? outside_ : outside_ + "/earl.wre").toStdWString();
        const wchar_t* link = folder ? L"away" : L"earl.wre";
        const DWORD flags =
            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
        // Wine makes no links of its own (it says it did); the test run then
        // gives a folder with the same links made on the system below it.
        if (!::CreateSymbolicLinkW(link, target.c_str(), flags) ||
            ::GetFileAttributesW(link) == INVALID_FILE_ATTRIBUTES) {
            const QString fixture = qEnvironmentVariable("GRX_LINK_FIXTURE");
            if (fixture.isEmpty())
                QSKIP("this system makes no symbolic links for this user");
            outside_ = fixture + "/outside";
            QVERIFY(QDir::setCurrent(fixture + "/efed"));
            QCOMPARE(bytesOf(outside_ + "/earl.wre"), QByteArray("kept\r\n"));
        }
        const QString name = folder ? QStringLiteral("away/earl.wre") : QStringLiteral("earl.wre");
        for (const bool append : {false, true}) {
            const files::Result saved =
                append ? files::appendBytes(name, "lost\r\n") : files::replaceBytes(name, "lost\r\n");
            QVERIFY(!saved);
            QVERIFY2(saved.error.startsWith(QStringLiteral("Cannot write file \"%1\": ").arg(name)),
                     qPrintable(saved.error));
            QVERIFY2(saved.error.contains("outside the e-fed folder"), qPrintable(saved.error));
            QCOMPARE(bytesOf(outside_ + "/earl.wre"), QByteArray("kept\r\n"));
            QCOMPARE(QDir(outside_).entryList(QDir::Files | QDir::Hidden), QStringList{"earl.wre"});
        }
    }

    // While a save renames its new file into place, no other program can
    // move its folder away (and put a junction out of the e-fed folder in
    // its place): the bytes land where the checks looked.
    void saveHoldsItsFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder"); // the one another program tries to move
        QTest::addColumn<bool>("replace");
        QTest::newRow("the e-fed folder, a replacement") << "earl.wre"
                                                         << "efed" << true;
        QTest::newRow("a folder inside, a new file") << "sub/earl.wre"
                                                     << "efed/sub" << false;
        QTest::newRow("a folder inside, a replacement") << "sub/earl.wre"
                                                        << "efed/sub" << true;
    }
    void saveHoldsItsFolder() {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(bool, replace);
        if (replace)
            put(name, "old\r\n");
        folderToMove = QDir::toNativeSeparators(root_->filePath(folder)).toStdWString();
        hookRuns = 0;
        moveError = 0;
        files::setBeforeRename(moveTheFolder);
        const files::Result saved =
            replace ? files::replaceBytes(name, "saved\r\n") : files::appendBytes(name, "saved\r\n");
        files::setBeforeRename(nullptr);
        QVERIFY2(saved, qPrintable(saved.error));
        QCOMPARE(hookRuns, 1);
        QVERIFY2(moveError == ERROR_SHARING_VIOLATION || moveError == ERROR_ACCESS_DENIED,
                 qPrintable(QString::number(moveError)));
        QCOMPARE(bytesOf(root_->filePath("efed/" + name)), QByteArray("saved\r\n"));
        QCOMPARE(QDir(root_->filePath(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Held only during the save: a folder inside moves again after it.
        if (folder != "efed") {
            QVERIFY(::MoveFileExW(folderToMove.c_str(), (folderToMove + L"-moved").c_str(), 0));
            QCOMPARE(bytesOf(root_->filePath(folder + "-moved/earl.wre")), QByteArray("saved\r\n"));
        }
    }

    // A folder another program has open to move or remove it cannot be held:
    // the save is refused with a message, and nothing is written.
    void saveIntoAFolderBeingMovedIsRefused() {
        put("sub/earl.wre", "old\r\n");
        const HANDLE mover =
            ::CreateFileW(L"sub", DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        QVERIFY(mover != INVALID_HANDLE_VALUE);
        const files::Result replaced = files::replaceBytes("sub/earl.wre", "new\r\n");
        const files::Result made = files::appendBytes("sub/tanner.wre", "new\r\n");
        ::CloseHandle(mover);
        for (const files::Result& result : {replaced, made}) {
            QVERIFY(!result);
            QVERIFY2(result.error.contains("another program is moving or removing its folder"),
                     qPrintable(result.error));
        }
        QCOMPARE(QDir("sub").entryList(QDir::Files | QDir::Hidden), QStringList{"earl.wre"});
        QCOMPARE(bytesOf("sub/earl.wre"), QByteArray("old\r\n"));
    }

    // A list refreshed after a change takes in the names that came or went
    // without reading the folder again; a name the notices cannot tell
    // exactly (not plain ASCII, another case of a listed one) reads it.
    void listFollowsTheNotices_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("read");
        QTest::newRow("nothing") << "" << QStringList{"a.wre", "b.wre"} << false;
        QTest::newRow("a file made") << "make c.wre" << QStringList{"a.wre", "b.wre", "c.wre"} << false;
        QTest::newRow("a file removed") << "remove a.wre" << QStringList{"b.wre"} << false;
        QTest::newRow("a file renamed") << "rename d.wre" << QStringList{"b.wre", "d.wre"} << false;
        QTest::newRow("a folder made") << "folder e.wre" << QStringList{"a.wre", "b.wre"} << false;
        QTest::newRow("a name not plain ASCII")
            << QString::fromUtf8("make \xc3\xa9t\xc3\xa9.wre")
            << QStringList{"a.wre", "b.wre", QString::fromUtf8("\xc3\xa9t\xc3\xa9.wre")} << true;
        QTest::newRow("renamed to another case") << "rename A.WRE" << QStringList{"A.WRE", "b.wre"} << true;
    }
    void listFollowsTheNotices() {
        QFETCH(QString, change);
        QFETCH(QStringList, names);
        QFETCH(bool, read);
        put("a.wre", "a\r\n");
        put("b.wre", "b\r\n");
        // The listing watches the folder it last read, and Wine removes a
        // watched folder only once the watch ends: it moves on to another.
        const auto leave = qScopeGuard([] {
            QDir::setCurrent(QDir::tempPath());
            ui::matchingFiles("*.wre");
        });
        const auto listed = [] {
            const ui::NameList list = ui::matchingFiles("*.wre");
            QStringList shown;
            for (qsizetype row = 0; row < list.size(); ++row)
                shown.append(list.at(row));
            return shown;
        };
        QCOMPARE(listed(), (QStringList{"a.wre", "b.wre"}));
        const quint64 reads = ui::folderReads();
        const QString verb = change.section(u' ', 0, 0);
        const QString name = change.section(u' ', 1);
        if (verb == "make")
            put(name, "x\r\n");
        else if (verb == "remove")
            QVERIFY(QFile::remove(name));
        else if (verb == "rename")
            QVERIFY(QDir().rename("a.wre", name));
        else if (verb == "folder")
            QVERIFY(QDir().mkdir(name));
        if (verb == "rename" && !QDir().entryList(QDir::Files).contains(name))
            QSKIP("this system renames no file to another case of its name");
        QCOMPARE(listed(), names);
        QCOMPARE(ui::folderReads(), reads + (read ? 1 : 0));
    }

    // A file another program holds open without sharing it stays as it
    // was, and the message names it and says what to do.
    void heldOpenFileIsNamed() {
        put("held.wre", "old\r\n");
        const HANDLE held = ::CreateFileW(L"held.wre", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        const files::Result replaced = files::replaceBytes("held.wre", "new\r\n");
        const files::Result appended = files::appendBytes("held.wre", "new\r\n");
        ::CloseHandle(held);
        for (const files::Result& result : {replaced, appended}) {
            QVERIFY(!result);
            QVERIFY2(result.error.startsWith("Cannot write file \"held.wre\": another program has it open"),
                     qPrintable(result.error));
        }
        QCOMPARE(bytesOf("held.wre"), QByteArray("old\r\n"));
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"held.wre"});
    }

    // The exact name ignores case as Windows names do; either separator
    // works inside the folder, and a root, a drive or a share is refused.
    void deleteRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gone"); // the file that goes to the bin, or empty when refused
        QTest::newRow("exact name, other case") << "EARL.REF"
                                                << "earl.ref";
        QTest::newRow("backslash inside") << "sub\\Tanner.ref"
                                          << "sub/tanner.ref";
        QTest::newRow("slash inside") << "sub/tanner.ref"
                                      << "sub/tanner.ref";
        QTest::newRow("backslash climbing out") << "..\\outside\\x.ref"
                                                << "";
        QTest::newRow("climbing back in") << "sub\\..\\..\\efed\\earl.ref"
                                          << "";
        QTest::newRow("drive-relative") << "C:earl.ref"
                                        << "";
        QTest::newRow("drive") << "C:\\earl.ref"
                               << "";
        QTest::newRow("root") << "\\earl.ref"
                              << "";
        QTest::newRow("share") << "\\\\server\\share\\earl.ref"
                               << "";
        QTest::newRow("stream") << "earl.ref:hidden"
                                << "";
    }
    void deleteRules() {
        QFETCH(QString, name);
        QFETCH(QString, gone);
        put("earl.ref", "e\r\n");
        put("sub/tanner.ref", "t\r\n");
        put(outside_ + "/x.ref", "x\r\n");
        files::setRecycleShell(recyclingShell);
        const files::DeleteResult result = files::deleteByName(name);
        if (gone.isEmpty()) {
            QVERIFY(!result);
            QCOMPARE(result.error, QStringLiteral("Cannot delete \"%1\": the name leads outside the working "
                                                  "folder, so nothing was deleted.")
                                       .arg(name));
            QVERIFY(QFile::exists("earl.ref") && QFile::exists(outside_ + "/x.ref"));
        } else {
            QVERIFY2(result, qPrintable(result.error));
            QCOMPARE(result.value.deleted, 1);
            QVERIFY(!QFile::exists(gone));
            QCOMPARE(QDir(binFolder).entryList(QDir::Files).size(), 1);
        }
    }

    // A delete the bin would not keep is refused by the sink: the file stays,
    // and the message says so.
    void deleteThatWouldNotRecycleIsRefused() {
        put("earl.ref", "e\r\n");
        files::setRecycleShell(deletingShell);
        const files::DeleteResult result = files::deleteByName("earl.ref");
        QVERIFY(!result);
        QCOMPARE(result.value.kept, 1);
        QCOMPARE(result.error,
                 QStringLiteral("File \"earl.ref\" was not deleted: the trash cannot take it: the "
                                "Recycle Bin does not take files from there, and nothing is deleted "
                                "for good."));
        QCOMPARE(bytesOf("earl.ref"), QByteArray("e\r\n"));
    }

    // Wine's own bin deletes for good: there the system's shell is never used.
    void wineKeepsTheFile() {
        if (!files::underWine())
            QSKIP("not under Wine");
        put("earl.ref", "e\r\n");
        const files::TrashResult trashed = files::moveToTrash(QStringLiteral("earl.ref"));
        QVERIFY(!trashed);
        QVERIFY2(trashed.error.contains("Wine"), qPrintable(trashed.error));
        QCOMPARE(bytesOf("earl.ref"), QByteArray("e\r\n"));
    }

    // A device name is no regular file: nothing is written to it or read.
    void deviceNamesAreRefused() {
        const files::Result saved = files::replaceBytes("NUL", "x");
        QVERIFY(!saved);
        QVERIFY2(saved.error.contains("not a regular file"), qPrintable(saved.error));
        const auto read = files::openToRead("CON");
        QVERIFY(!read);
        QVERIFY2(read.error.contains("not a regular file"), qPrintable(read.error));
    }
};

QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "test_windowsfiles.moc"
