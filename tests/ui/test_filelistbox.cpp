// The file list: which names it shows, in what order, and when it raises Click.

#include "support/program.h"
#include "support/workdir.h"
#include "ui/filelistbox.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

class TestFileListBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }

    void showsMatchingFilesSortedByName() {
        WorkDir dir;
        for (const char* name : {"zed.wre", "Abe.wre", ".wre", "bob.WRE", "notes.txt", "x.wrex", "amy.wre"})
            dir.write(name, "x\r\n");
        QDir().mkdir("folder.wre");
        ui::FileListBox list(nullptr, "File1");
        list.setPattern("*.wre");
        QCOMPARE(list.names(), (QStringList{".wre", "Abe.wre", "amy.wre", "bob.WRE", "zed.wre"}));
        QCOMPARE(list.objectName(), QString("File1"));
        QCOMPARE(list.fileName(), QString());
    }

    void choosingRaisesClickAndRefreshDoesNot() {
        WorkDir dir;
        dir.write("a.ref", "A\r\n");
        dir.write("b.ref", "B\r\n");
        ui::FileListBox list(nullptr, "File3");
        list.resize(200, 100);
        list.setPattern("*.ref");
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicks(&list, &ui::FileListBox::Click);

        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(list.fileName(), QString("b.ref"));
        // Choosing the chosen entry again reads it again.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        QCOMPARE(clicks.size(), 2);
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(clicks.size(), 3);
        QCOMPARE(list.fileName(), QString("a.ref"));

        // A refresh that adds a file before the chosen one keeps the choice, silently.
        dir.write("0.ref", "Z\r\n");
        list.refresh();
        QCOMPARE(list.names(), (QStringList{"0.ref", "a.ref", "b.ref"}));
        QCOMPARE(list.fileName(), QString("a.ref"));
        // The chosen file gone: nothing chosen, still no Click.
        QFile::remove("a.ref");
        list.refresh();
        QCOMPARE(list.names(), (QStringList{"0.ref", "b.ref"}));
        QCOMPARE(list.fileName(), QString());
        QCOMPARE(clicks.size(), 3);
    }
};

QTEST_MAIN(TestFileListBox)
#include "test_filelistbox.moc"
