/*
 * Runs deleteByName on real files and compares what it returns with what is left on disk. Each
 * test constructs its WorkDir first, because the names used here are relative and resolve against
 * the current directory. The table-driven test covers the matching rules, and the other tests
 * cover the trash, names that fail, and a file that permissions protect. Listing the whole tree
 * afterwards shows a wrongly removed entry as well as a missed one.
 */
#include "records/deletebyname.h"
#include "support/workdir.h"

#include <QtTest>

#include <unistd.h>

using namespace records;

namespace {

// Makes the entries of `paths`; a path ending in "/" is a directory.
void makeEntries(const WorkDir& dir, const QStringList& paths) {
    for (const QString& path : paths) {
        if (path.endsWith('/')) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // The parent must exist before the file is written: "sub/a.ref" needs "sub", while a
            // bare "a.ref" gives ".", which is already there.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            dir.write(path, "x\r\n");
        }
    }
}

// Every entry under the working directory, sorted, directories with a "/".
QStringList entries() {
    QStringList found;
    // Without the Hidden flag a leftover ".wre" would be missed on Unix.
    QDirIterator it(".", QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The iterator starts at ".", so "./sub/a.ref" loses its first two characters and becomes
        // "sub/a.ref".
        const QString path = it.filePath().mid(2);
        found.append(it.fileInfo().isDir() ? path + '/' : path);
    }
    // Directory iteration has no fixed order. Expected lists must follow this sort, so "sub/"
    // stands before "sub/c.wre".
    found.sort();
    return found;
}

} // namespace

class TestDeleteByName : public QObject {
    Q_OBJECT

private slots:
    void deletes_data();
    void deletes();
    void deletedFilesGoToTheTrash();
    void failuresNameTheFile();
    void undeletableFileIsReported();
};

void TestDeleteByName::deletes_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QStringList>("after");

    const QStringList refs{"a.ref", "ab.ref", "abc.ref", "b.wre"};
    QTest::newRow("exact") << refs << "ab.ref" << 1 << QStringList{"a.ref", "abc.ref", "b.wre"};
    QTest::newRow("star") << refs << "*.ref" << 3 << QStringList{"b.wre"};
    QTest::newRow("star alone") << refs << "*" << 4 << QStringList{};
    QTest::newRow("question mark is one character")
        << refs << "a?.ref" << 1 << QStringList{"a.ref", "abc.ref", "b.wre"};
    // The star spans the dot too: "a*f" takes a.ref, ab.ref and abc.ref.
    QTest::newRow("star in the middle") << refs << "a*f" << 3 << QStringList{"b.wre"};
    // Both spellings must exist side by side, so this row needs a case-sensitive file system.
    QTest::newRow("case matters") << QStringList{"A.REF", "a.ref"} << "*.ref" << 1 << QStringList{"A.REF"};
    QTest::newRow("dot file matches star")
        << QStringList{".wre", "x.wre", "x.ref"} << "*.wre" << 2 << QStringList{"x.ref"};
    QTest::newRow("dot file by name") << QStringList{".wre", "x.wre"} << ".wre" << 1 << QStringList{"x.wre"};
    QTest::newRow("brackets are literal")
        << QStringList{"[ab].ref", "a.ref"} << "[ab].ref" << 1 << QStringList{"a.ref"};
    QTest::newRow("brackets with star")
        << QStringList{"[ab].ref", "a.ref"} << "[ab]*" << 1 << QStringList{"a.ref"};
    QTest::newRow("dot is literal") << QStringList{"axref", "a.ref"} << "a.ref" << 1 << QStringList{"axref"};
    QTest::newRow("subdirectory with wildcard")
        << QStringList{"sub/a.ref", "sub/b.ref", "sub/c.wre", "a.ref"} << "sub/*.ref" << 2
        << QStringList{"a.ref", "sub/", "sub/c.wre"};
    // The folder x.ref fits the pattern but is neither removed nor counted, hence 1.
    QTest::newRow("directories are kept")
        << QStringList{"x.ref/", "a.ref"} << "*.ref" << 1 << QStringList{"x.ref/"};
}

void TestDeleteByName::deletes() {
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(int, deleted);
    QFETCH(QStringList, after);
    WorkDir dir;
    makeEntries(dir, before);
    const DeleteResult result = deleteByName(name);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.deleted, deleted);
    QCOMPARE(entries(), after);
}

void TestDeleteByName::deletedFilesGoToTheTrash() {
    WorkDir dir;
    dir.write("Earl.ref", "Earl\r\nF\r\n");
    QVERIFY(deleteByName("Earl.ref"));
    QVERIFY(!dir.exists("Earl.ref"));
    QFile trashed(dir.path() + "/.trash-home/Trash/files/Earl.ref");
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QCOMPARE(trashed.readAll(), QByteArray("Earl\r\nF\r\n"));
}

void TestDeleteByName::failuresNameTheFile() {
    WorkDir dir;
    makeEntries(dir, {"a.ref", "x.ref/", "sub/b.ref"});
    // Taken before any call, so the last check proves that none of the failing names changed the
    // tree.
    const QStringList kept = entries();

    const DeleteResult empty = deleteByName("");
    QVERIFY(!empty);
    QVERIFY(!empty.error.isEmpty());

    for (const QString name : {"nothing.ref", "*.wre", "x.ref", "s*/b.ref", "sub/", "a.ref/"}) {
        const DeleteResult result = deleteByName(name);
        QVERIFY2(!result, qPrintable(name));
        QCOMPARE(result.deleted, 0);
        QVERIFY2(result.error.contains('"' + name + '"'), qPrintable(result.error));
    }
    QCOMPARE(entries(), kept);
}

void TestDeleteByName::undeletableFileIsReported() {
    if (geteuid() == 0)
        QSKIP("the superuser may remove any file");
    WorkDir dir;
    makeEntries(dir, {"locked/a.ref", "free.ref"});
    // On Unix, removing a file needs write permission on its folder, not on the file itself.
    QVERIFY(QFile::setPermissions("locked", QFile::ReadOwner | QFile::ExeOwner));
    const DeleteResult result = deleteByName("locked/*.ref");
    // Restored before the checks, since a failing check leaves the test at once and the folder
    // would stay locked.
    QFile::setPermissions("locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!result);
    QCOMPARE(result.deleted, 0);
    // The error names the matched file, not the pattern that was passed.
    QVERIFY2(result.error.contains("\"locked/a.ref\""), qPrintable(result.error));
    QVERIFY(dir.exists("locked/a.ref"));
}

QTEST_GUILESS_MAIN(TestDeleteByName)
#include "test_deletebyname.moc"
