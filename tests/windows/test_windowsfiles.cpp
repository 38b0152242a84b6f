// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows file layer: saves that never leave the e-fed folder through a
// link, a file another program holds, the exact bytes written, and deletes
// that go to the Recycle Bin or nowhere (through a stand-in shell where the
// system's, as under Wine, cannot show it).

#include "files/bytefile.h"
#include "files/deletebyname.h"
#include "files/trash.h"
#include "files/windows/recyclebin.h"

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
