// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/deletebyname.h"
#include "support/workdir.h"

#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace files;

namespace {

// Makes the entries of `paths`; a path ending in "/" is a directory.
void makeEntries(const WorkDir& dir, const QStringList& paths) {
    // A failed QVERIFY returns from this helper only and marks the test failed; the calling test
    // still runs on. Paths are relative to the current directory, so a WorkDir must exist first.
    for (const QString& path : paths) {
        if (path.endsWith('/')) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // The parent has to exist before the write: "sub/a.ref" makes "sub", while a bare
            // "a.ref" gives ".", which is already there.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            dir.write(path, "x\r\n");
        }
    }
}

// Every entry under the working directory, sorted, directories with a "/".
QStringList entries() {
    QStringList found;
    // Hidden brings in names such as ".wre", and System brings in FIFOs and broken links, which
    // the iterator would otherwise leave out. Links to folders are not descended into.
    QDirIterator it(".", QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Cuts the leading "./", so "./sub/a.ref" becomes "sub/a.ref".
        const QString path = it.filePath().mid(2);
        found.append(it.fileInfo().isDir() ? path + '/' : path);
    }
    // Plain QString order: capitals come before small letters, and "sub/" before "sub/a.ref".
    // Expected lists in the tests must be written in this order.
    found.sort();
    return found;
}

// Whether QFile::link makes links here (on Windows it makes shortcuts).
#ifdef Q_OS_WIN
constexpr bool links = false;
#else
constexpr bool links = true;
#endif

} // namespace

// QtTest runs the private slots in turn and calls a slot once for each row of its "_data" partner.
// Each call builds its own WorkDir, so no row sees what another one deleted.
class TestDeleteByName : public QObject {
    Q_OBJECT

private slots:
    void deletes_data();
    void deletes();
    void patternTakesTheListedFilesOnly();
    void deletedFilesGoToTheTrash();
    void staysInsideTheWorkingFolder_data();
    void staysInsideTheWorkingFolder();
    void failuresNameTheFile();
    void undeletableFileIsReported();
};

// A row with 0 in "deleted" also expects the call to report failure, and "after" must follow the
// sort order of entries().
void TestDeleteByName::deletes_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QStringList>("after");

    const QStringList refs{"a.ref", "ab.ref", "abc.ref", "b.wre"};
    QTest::newRow("exact") << refs << "ab.ref" << 1 << QStringList{"a.ref", "abc.ref", "b.wre"};
    QTest::newRow("star") << refs << "*.ref" << 3 << QStringList{"b.wre"};
    QTest::newRow("star alone") << refs << "*" << 4 << QStringList{};
    // Exactly one character: "ab.ref" fits, "a.ref" has none in that place and "abc.ref" has two.
    QTest::newRow("question mark is one character")
        << refs << "a?.ref" << 1 << QStringList{"a.ref", "abc.ref", "b.wre"};
    QTest::newRow("star in the middle") << refs << "a*f" << 3 << QStringList{"b.wre"};
    // A pattern takes what the lists show, and they ignore case; a plain name is one exact file.
    QTest::newRow("pattern ignores case")
        << QStringList{"EARL.REF", "a.Ref", "b.wre"} << "*.ref" << 2 << QStringList{"b.wre"};
    QTest::newRow("question mark ignores case")
        << QStringList{"A1.REF", "a2.ref", "b1.ref"} << "a?.ref" << 2 << QStringList{"b1.ref"};
#ifdef Q_OS_WIN
    // Windows names ignore case, so the exact name does too; a name with a
    // wildcard in it cannot exist there.
    QTest::newRow("plain name of another case names the file")
        << QStringList{"Earl.ref", "x.ref"} << "EARL.REF" << 1 << QStringList{"x.ref"};
#else
    // Needs a file system that can hold both spellings side by side.
    QTest::newRow("plain name keeps its case")
        << QStringList{"Earl.ref", "earl.ref"} << "earl.ref" << 1 << QStringList{"Earl.ref"};
    QTest::newRow("plain name of another case is no match")
        << QStringList{"Earl.ref", "x.ref"} << "EARL.REF" << 0 << QStringList{"Earl.ref", "x.ref"};
    // The exact name of a file names it alone, wildcards or not.
    QTest::newRow("file named with a star") << QStringList{"*.ref", "earl.ref", "EARL.REF"} << "*.ref" << 1
                                            << QStringList{"EARL.REF", "earl.ref"};
    // "axb.ref" would fit the pattern, but the file with the exact name wins and is the only one
    // to go.
    QTest::newRow("file named with a question mark")
        << QStringList{"a?b.ref", "axb.ref"} << "a?b.ref" << 1 << QStringList{"axb.ref"};
    QTest::newRow("file named with a star in a subfolder")
        << QStringList{"sub/*", "sub/a.ref"} << "sub/*" << 1 << QStringList{"sub/", "sub/a.ref"};
    // "A*.REF" is not the exact name "a*.ref", so the name works as a pattern; that ignores case
    // and takes both files.
    QTest::newRow("exact name of another case: a pattern")
        << QStringList{"A*.REF", "ab.ref"} << "a*.ref" << 2 << QStringList{};
#endif
    // The same name as in the row with the question mark file, but here nothing bears it exactly,
    // so it matches as a pattern. "ab.ref" stays because nothing stands between its a and b.
    QTest::newRow("no file of the exact name: a pattern")
        << QStringList{"axb.ref", "AYB.REF", "ab.ref"} << "a?b.ref" << 2 << QStringList{"ab.ref"};
    // A star may stand for nothing, and a leading dot gets no special treatment as it would in a
    // shell.
    QTest::newRow("dot file matches star")
        << QStringList{".wre", "x.wre", "x.ref"} << "*.wre" << 2 << QStringList{"x.ref"};
    QTest::newRow("dot file by name") << QStringList{".wre", "x.wre"} << ".wre" << 1 << QStringList{"x.wre"};
    // Read as a character set, "[ab].ref" would take "a.ref" instead, so the file left over tells
    // the two readings apart.
    QTest::newRow("brackets are literal")
        << QStringList{"[ab].ref", "a.ref"} << "[ab].ref" << 1 << QStringList{"a.ref"};
    QTest::newRow("brackets with star")
        << QStringList{"[ab].ref", "a.ref"} << "[ab]*" << 1 << QStringList{"a.ref"};
    QTest::newRow("dot is literal") << QStringList{"axref", "a.ref"} << "a.ref" << 1 << QStringList{"axref"};
    QTest::newRow("subdirectory with wildcard")
        << QStringList{"sub/a.ref", "sub/b.ref", "sub/c.wre", "a.ref"} << "sub/*.ref" << 2
        << QStringList{"a.ref", "sub/", "sub/c.wre"};
    // The emoji is one character but two UTF-16 units, so a matcher counting QChars would miss it.
    QTest::newRow("emoji by question mark")
        << QStringList{QStringLiteral("\U0001F600.ref"), "ab.ref"} << "?.ref" << 1 << QStringList{"ab.ref"};
    // The name is 250 characters long. The four stars together take 247 of the a's, "?" the last
    // one, then "c" matches and the final star takes "z".
    const QString longName = QString(248, 'a') + "cz";
    QTest::newRow("run of stars on a long name")
        << QStringList{longName, "b.ref"} << "****?c*" << 1 << QStringList{"b.ref"};
    QTest::newRow("dot dot that stays inside")
        << QStringList{"sub/a.ref", "a.ref"} << "sub/../*.ref" << 1 << QStringList{"sub/", "sub/a.ref"};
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
    // The result is ok only when at least one file went; a name that matches nothing is a failure.
    QCOMPARE(result.ok, deleted > 0);
    QCOMPARE(result.value.deleted, deleted);
    QCOMPARE(entries(), after);
}

// A pattern deletes what a file list of it shows: regular files and links to
// them. A FIFO, a broken link and a folder are not listed and stay; the FIFO
// and the link can still be deleted by their exact names.
void TestDeleteByName::patternTakesTheListedFilesOnly() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no FIFOs, and links there are tested by the Windows file layer's own tests");
#else
    WorkDir dir;
    makeEntries(dir, {"earl.ref", "EARL2.REF", "target", "folder.ref/", "keep.wre"});
    // "target" does not fit "*.ref", so finding it afterwards shows that the link was deleted and
    // not the file behind it.
    QVERIFY(QFile::link("target", "link.ref"));
    QVERIFY(QFile::link("missing", "broken.ref"));
    QCOMPARE(::mkfifo("fifo.ref", 0644), 0);

    const DeleteResult pattern = deleteByName("*.ref");
    QVERIFY2(pattern, qPrintable(pattern.error));
    // The three are "earl.ref", "EARL2.REF" and "link.ref".
    QCOMPARE(pattern.value.deleted, 3);
    QCOMPARE(entries(), (QStringList{"broken.ref", "fifo.ref", "folder.ref/", "keep.wre", "target"}));

    for (const QString name : {"broken.ref", "fifo.ref"}) {
        const DeleteResult exact = deleteByName(name);
        QVERIFY2(exact, qPrintable(name + ": " + exact.error));
        QCOMPARE(exact.value.deleted, 1);
    }
    QCOMPARE(entries(), (QStringList{"folder.ref/", "keep.wre", "target"}));
#endif
}

void TestDeleteByName::deletedFilesGoToTheTrash() {
    WorkDir dir;
    dir.write("Earl.ref", "Earl\r\nF\r\n");
    QVERIFY(deleteByName("Earl.ref"));
    QVERIFY(!dir.exists("Earl.ref"));
    // Compares the whole content, line ends included, so a trashed copy that was cut or converted
    // would fail.
    QCOMPARE(dir.binned("Earl.ref"), QByteArray("Earl\r\nF\r\n"));
}

// The fixture, relative to the folder that holds the working folder "work":
// files inside and beside it, and links to a folder inside and to one beside.
void TestDeleteByName::staysInsideTheWorkingFolder_data() {
    // An "@" in a name stands for the absolute path of the folder above "work"; it is known only
    // once the test has its WorkDir.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("gone"); // empty: the delete is refused

    const QString none;
    QTest::newRow("parent folder") << "../outside/*" << QStringList{};
    // The refusal comes from where the name leads, not from what it finds: this one matches
    // nothing and must still give the "outside" error.
    QTest::newRow("parent folder, no match there") << "../*.ref" << QStringList{};
    // Ends up inside, yet is refused because the path leaves the working folder on its way.
    QTest::newRow("climbs out and back in") << "../work/a.ref" << QStringList{};
    QTest::newRow("climbs out through a subfolder") << "sub/../../outside/a.ref" << QStringList{};
    QTest::newRow("absolute name of a file outside") << "@/outside/a.ref" << QStringList{};
    QTest::newRow("absolute name of a file inside") << "@/work/a.ref" << QStringList{};
    QTest::newRow("root") << "/*" << QStringList{};
    QTest::newRow("inside") << "a.ref" << QStringList{"work/a.ref"};
    QTest::newRow("subfolder with wildcard") << "sub/*" << QStringList{"work/sub/a.ref", "work/sub/b.ref"};
    QTest::newRow("dot segments inside") << "./sub/./b.ref" << QStringList{"work/sub/b.ref"};
    // Links on Windows are tested by the Windows file layer's own tests.
    if (!links)
        return;
    QTest::newRow("link to a folder outside") << "out/*" << QStringList{};
    QTest::newRow("link to a folder outside, by name") << "out/a.ref" << QStringList{};
    QTest::newRow("parent of a linked folder") << "in/../../outside/*" << QStringList{};
    // Following the link first, ".." is the folder above "work" and the path reaches a real file
    // outside. Shortened as text it would be "outside/a.ref" inside "work", which does not exist
    // and would give another error.
    QTest::newRow("link resolved before dot dot") << "out/../outside/a.ref" << QStringList{};
    QTest::newRow("link to a folder inside") << "in/a.ref" << QStringList{"work/sub/a.ref"};
    QTest::newRow("link to a file outside removes the link only") << "bl.ref" << QStringList{"work/bl.ref"};
}

void TestDeleteByName::staysInsideTheWorkingFolder() {
    QFETCH(QString, name);
    QFETCH(QStringList, gone);
    WorkDir dir;
    name.replace('@', dir.path());
    makeEntries(dir, {"a.ref", "sub/a.ref", "sub/b.ref", "../outside/a.ref", "../outside/b.ref"});
    QStringList all{"outside/a.ref", "outside/b.ref", "work/a.ref", "work/sub/a.ref", "work/sub/b.ref"};
    if (links) {
        // Link targets are relative to the folder holding the link, so "../outside" is the folder
        // beside "work".
        QVERIFY(QFile::link("../outside", "out"));
        QVERIFY(QFile::link("sub", "in"));
        QVERIFY(QFile::link("../outside/b.ref", "bl.ref"));
        all.append("work/bl.ref");
    }

    const DeleteResult result = deleteByName(name);
    if (gone.isEmpty()) {
        QVERIFY(!result);
        QCOMPARE(result.value.deleted, 0);
        QCOMPARE(result.error, "Cannot delete \"" + name +
                                   "\": the name leads outside the working folder, so nothing was deleted.");
    } else {
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(result.value.deleted, gone.size());
    }
    // QFile::exists follows links, so "work/bl.ref" counts as present only while "outside/b.ref"
    // is there too. Checking both shows that just the link went.
    for (const QString& path : all)
        QCOMPARE(QFile::exists(dir.path() + '/' + path), !gone.contains(path));
}

void TestDeleteByName::failuresNameTheFile() {
    WorkDir dir;
    makeEntries(dir, {"a.ref", "x.ref/", "sub/b.ref"});
    const QStringList kept = entries();

    const DeleteResult empty = deleteByName("");
    QVERIFY(!empty);
    QCOMPARE(empty.error, QString("Nothing was deleted: no file name was given."));

    for (const QString name : {"nothing.ref", "*.wre", "x.ref", "s*/b.ref", "sub/", "a.ref/"}) {
        const DeleteResult result = deleteByName(name);
        QVERIFY2(!result, qPrintable(name));
        QCOMPARE(result.value.deleted, 0);
        QCOMPARE(result.error,
                 "Cannot delete \"" + name + "\": no file of that name was found, so nothing was deleted.");
    }
    QCOMPARE(entries(), kept);
}

// A file that cannot be moved (in a folder without write permission; on
// Windows, held open by a program that does not share its delete) stays.
void TestDeleteByName::undeletableFileIsReported() {
#ifndef Q_OS_WIN
    // Permissions do not bind the superuser, so the delete would succeed and the checks below
    // would fail.
    if (geteuid() == 0)
        QSKIP("the superuser may remove any file");
#endif
    WorkDir dir;
    makeEntries(dir, {"locked/a.ref", "free.ref"});
#ifdef Q_OS_WIN
    QFile held("locked/a.ref");
    QVERIFY(held.open(QIODevice::ReadOnly));
    const DeleteResult result = deleteByName("locked/*.ref");
    held.close();
#else
    // Removing an entry takes write permission on its folder, not on the file. Read and execute
    // stay on so that the pattern can still list and reach "a.ref".
    QVERIFY(QFile::setPermissions("locked", QFile::ReadOwner | QFile::ExeOwner));
    const DeleteResult result = deleteByName("locked/*.ref");
    // Restored before any check, since a failing check returns at once and would leave a folder
    // that cannot be emptied.
    QFile::setPermissions("locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    QVERIFY(!result);
    QCOMPARE(result.value.deleted, 0);
    // The error has to give the path with its folder, not the pattern that was passed in.
    QVERIFY2(result.error.contains("\"locked/a.ref\""), qPrintable(result.error));
    QVERIFY(dir.exists("locked/a.ref"));
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestDeleteByName)
#include "test_deletebyname.moc"
