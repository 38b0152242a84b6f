// SPDX-License-Identifier: GPL-3.0-or-later
// The file list: which names it shows, in what order, when it reads the
// folder again, and when it raises Click.

#include "files/folderfiles.h"
#include "files/folderwatch.h"
#include "files/wildcard.h"
#include "support/program.h"
#include "support/workdir.h"
#include "ui/filelistbox.h"
#include "ui/folderlisting.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

#include <memory>
#include <vector>

#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

#ifdef Q_OS_WIN
constexpr bool kCaseBlind = true;
#else
constexpr bool kCaseBlind = false;
#endif

// Whether this system tells the lists of a folder's changes; where it does
// not, every refresh reads the folder, and the cases that count the readings
// do not apply.
bool folderIsWatched() {
    files::FolderWatch watch;
    return watch.watch(QDir::currentPath());
}
#define SKIP_WITHOUT_A_WATCH()                                                                               \
    do {                                                                                                     \
        if (!folderIsWatched())                                                                              \
            QSKIP("this system gives no notices of a folder's changes: every refresh reads the folder");     \
    } while (false)

#ifndef Q_OS_WIN
// Binds a unix socket at `name`; the descriptor is left open for the test's lifetime.
bool makeSocket(const QString& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(QDir::current().absoluteFilePath(name));
    if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}
#endif

// What a reading of the working folder shows for `pattern`, as the lists
// order it: by name ignoring case, ties by exact name.
QStringList freshReading(const QString& pattern) {
    QStringList names;
    for (const QString& name : files::regularFiles("."))
        if (files::listMatch(name, pattern))
            names.append(name);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.toCaseFolded().compare(b.toCaseFolded());
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace

class TestFileListBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }

    void showsMatchingFilesSortedByName() {
        WorkDir dir;
        for (const char* name : {"zed.wre", "Abe.wre", ".wre", "bob.WRE", "notes.txt", "x.wrex", "amy.wre"})
            dir.write(name, "x\r\n");
        ui::FileListBox list(nullptr, "File1");
        list.setPattern("*.wre");
        QCOMPARE(list.names(), (QStringList{".wre", "Abe.wre", "amy.wre", "bob.WRE", "zed.wre"}));
        QCOMPARE(list.objectName(), QString("File1"));
        QCOMPARE(list.pattern(), QString("*.wre"));
        QCOMPARE(list.fileName(), QString());
    }

    // Folding to lower case ("_" before "a"), ties by exact name, names alike
    // for more than eight characters, and names beyond ASCII, which fold as
    // Unicode says and compare by UTF-16 units (an emoji before a full-width letter).
    void listsInNameOrderIgnoringCase() {
        WorkDir dir;
        QStringList listed{"_b.wre",
                           "A.wre",
                           "a.wre",
                           "ab.wre",
                           "k.wre",
                           QString::fromUtf16(u"\u212A.wre"), // Kelvin sign, folds to k
                           "l.wre",
                           "Wrestler-000000001.wre",
                           "wrestler-000000001.wre",
                           "wrestler-000000002.wre",
                           "wrestler-00000001.wre",
                           "wrestlerz.wre",
                           QString::fromUtf16(u"WRESTLER\u00C9.wre"),
                           QString::fromUtf16(u"wrestler\u00E9.wre"),
                           "zed.wre",
                           QString::fromUtf16(u"\u00C9mile.wre"),
                           QString::fromUtf16(u"\u00E9mile.wre"),
                           QString::fromUtf16(u"\U0001F600.wre"),
                           QString::fromUtf16(u"\uFF21.wre")};
#ifdef Q_OS_WIN
        // Windows names ignore case: two that differ only in it cannot both
        // be there.
        for (const QString& twin :
             {QString("A.wre"), QString("Wrestler-000000001.wre"), QString::fromUtf16(u"WRESTLER\u00C9.wre"),
              QString::fromUtf16(u"\u00C9mile.wre")})
            listed.removeOne(twin);
#endif
        for (qsizetype i = listed.size() - 1; i >= 0; --i)
            dir.write(listed[i], "x\r\n");
        ui::FileListBox list(nullptr, "File1");
        list.setPattern("*.wre");
        QCOMPARE(list.names(), listed);
    }

    void patternMatchesWholeNamesIgnoringCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        const QString longName = QString(250, u'a') + "bc";
        QTest::newRow("extension") << "rock.wre"
                                   << "*.wre" << true;
        QTest::newRow("case ignored") << "ROCK.Wre"
                                      << "*.wRE" << true;
        QTest::newRow("longer extension") << "rock.wrex"
                                          << "*.wre" << false;
        QTest::newRow("dot name") << ".wre"
                                  << "*.wre" << true;
        QTest::newRow("comm is not com") << "jr.comm"
                                         << "*.com" << false;
        QTest::newRow("? is one character") << "a1.ref"
                                            << "a?.ref" << true;
        QTest::newRow("? is not none") << "a.ref"
                                       << "a?.ref" << false;
        QTest::newRow("letters beyond ASCII, case ignored")
            << QString::fromUtf16(u"x.WR\u00C9") << QString::fromUtf16(u"*.wr\u00E9") << true;
        QTest::newRow("name beyond ASCII, plain extension")
            << QString::fromUtf16(u"\u00DCber.WRE") << "*.wre" << true;
        QTest::newRow("an accent makes another letter")
            << QString::fromUtf16(u"x.wr\u00E9") << "*.wre" << false;
        QTest::newRow("@ and ` are not one letter") << "a.@"
                                                    << "*.`" << false;
        QTest::newRow("? takes a whole emoji") << QString("\U0001F600.ann") << "?.ann" << true;
        QTest::newRow("runs of stars, long name") << longName << "****?c*" << true;
        QTest::newRow("runs of stars, no match") << longName << "****?d*" << false;
        QTest::newRow("accented extension, case ignored")
            << QString("JOS\u00c9.\u00c9") << QString("*.\u00e9") << true;
    }
    void patternMatchesWholeNamesIgnoringCase() {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(files::listMatch(name, pattern), matches);
    }

    void showsOnlyRegularFiles() {
        WorkDir dir;
        dir.write("file.wre", "x\r\n");
        dir.write("target", "x\r\n");
        QVERIFY(QDir().mkdir("folder.wre")); // a folder does not count
#ifdef Q_OS_WIN
        // Windows has no FIFOs or sockets in folders; its links are tested by
        // the Windows file layer's own tests.
        ui::FileListBox list(nullptr, "File1");
        list.setPattern("*.wre");
        QCOMPARE(list.names(), QStringList{"file.wre"});
#else
        QVERIFY(QFile::link("target", "link.wre"));           // a link to a regular file counts
        QVERIFY(QFile::link("missing", "broken.wre"));        // a broken link does not
        QVERIFY(QFile::link("folder.wre", "folderlink.wre")); // nor a link to a folder
        QVERIFY(QFile::link("/dev/zero", "device.wre"));      // nor a device
        QCOMPARE(::mkfifo("fifo.wre", 0644), 0);              // nor a FIFO
        QVERIFY(makeSocket("socket.wre"));                    // nor a socket
        ui::FileListBox list(nullptr, "File1");
        list.setPattern("*.wre");
        QCOMPARE(list.names(), (QStringList{"file.wre", "link.wre"}));
#endif
        // The link's target gone: the link leaves the list at the next refresh.
        QFile::remove("target");
        list.refresh();
        QCOMPARE(list.names(), QStringList{"file.wre"});
    }

    void refreshReadsTheFolderOnlyWhenItChanged() {
        WorkDir dir;
        SKIP_WITHOUT_A_WATCH();
        dir.write("a.ref", "A\r\n");
        dir.write("b.ann", "B\r\n");
        ui::FileListBox refs(nullptr, "File3");
        ui::FileListBox anns(nullptr, "File4");
        refs.setPattern("*.ref");
        anns.setPattern("*.ann");
        const quint64 reads = ui::folderReads();
        refs.refresh();
        anns.refresh();
        QCOMPARE(ui::folderReads(), reads);

        // A file made or deleted shows at the very next refresh, with no event
        // loop in between, and without reading the whole folder again.
        dir.write("c.ref", "C\r\n");
        refs.refresh();
        QCOMPARE(refs.names(), (QStringList{"a.ref", "c.ref"}));
        anns.refresh();
        QCOMPARE(ui::folderReads(), reads);
        QFile::remove("a.ref");
        refs.refresh();
        QCOMPARE(refs.names(), QStringList{"c.ref"});
        QVERIFY(QFile::rename("b.ann", "d.ann"));
        anns.refresh();
        QCOMPARE(anns.names(), QStringList{"d.ann"});
        // Writing into a listed file changes no name: nothing to read again.
        const quint64 settled = ui::folderReads();
        dir.write("c.ref", "C\r\nF\r\n");
        refs.refresh();
        QCOMPARE(ui::folderReads(), settled);

        // Another working folder is another listing.
        WorkDir other;
        other.write("e.ref", "E\r\n");
        refs.refresh();
        QCOMPARE(refs.names(), QStringList{"e.ref"});
    }

    // A working folder whose own name is not UTF-8 (copied from an older
    // system) is listed and watched like any other.
    void workingFolderNamedInTheCodePage() {
#ifdef Q_OS_WIN
        QSKIP("Windows names are UTF-16 text: a folder name has no code page");
#else
        WorkDir dir;
        QCOMPARE(::mkdir("Liga\xf1"
                         "a",
                         0700),
                 0);
        QCOMPARE(::chdir("Liga\xf1"
                         "a"),
                 0);
        const auto back = qScopeGuard([] { QCOMPARE(::chdir(".."), 0); });
        QFile a("a.ref");
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.close();
        ui::FileListBox refs(nullptr, "File3");
        refs.setPattern("*.ref");
        QCOMPARE(refs.names(), QStringList{"a.ref"});
        QFile b("b.ref");
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        const quint64 reads = ui::folderReads();
        refs.refresh();
        QCOMPARE(refs.names(), (QStringList{"a.ref", "b.ref"}));
        refs.refresh();
        QCOMPARE(ui::folderReads(), reads); // watched: the one change taken in, not read again
#endif
    }

    // A folder whose file system does not announce changes (a network or FUSE
    // mount, where another machine or process changes it unseen) is read at
    // every refresh; a local one only when it changed. As statfs tells it.
    void unannouncedFolderIsReadAtEveryRefresh_data() {
        QTest::addColumn<std::optional<qint64>>("type");
        QTest::addColumn<bool>("everyRefresh");
        QTest::newRow("NFS") << std::optional<qint64>(0x6969) << true;
        QTest::newRow("SMB") << std::optional<qint64>(0x517B) << true;
        QTest::newRow("SMB2") << std::optional<qint64>(0xFE534D42) << true;
        QTest::newRow("CIFS") << std::optional<qint64>(0xFF534D42) << true;
        QTest::newRow("CIFS as a signed word") << std::optional<qint64>(qint32(0xFF534D42)) << true;
        QTest::newRow("FUSE (sshfs)") << std::optional<qint64>(0x65735546) << true;
        QTest::newRow("9p") << std::optional<qint64>(0x01021997) << true;
        QTest::newRow("Ceph") << std::optional<qint64>(0x00C36400) << true;
        QTest::newRow("file system unknown") << std::optional<qint64>() << true;
        QTest::newRow("ext4") << std::optional<qint64>(0xEF53) << false;
        QTest::newRow("tmpfs") << std::optional<qint64>(0x01021994) << false;
        QTest::newRow("btrfs") << std::optional<qint64>(0x9123683E) << false;
        QTest::newRow("xfs") << std::optional<qint64>(0x58465342) << false;
        QTest::newRow("overlay") << std::optional<qint64>(0x794C7630) << false;
    }
    void unannouncedFolderIsReadAtEveryRefresh() {
        QFETCH(std::optional<qint64>, type);
        QFETCH(bool, everyRefresh);
        static std::optional<qint64> probed;
        probed = type;
        files::setFileSystemProbe([](const QString&) { return probed; });
        const auto restore = qScopeGuard([] { files::setFileSystemProbe(nullptr); });

        WorkDir dir;
        if (!everyRefresh)
            SKIP_WITHOUT_A_WATCH();
        dir.write("a.ref", "A\r\n");
        ui::FileListBox list(nullptr, "File3");
        list.setPattern("*.ref");
        const quint64 reads = ui::folderReads();
        list.refresh();
        list.refresh();
        QCOMPARE(ui::folderReads(), reads + (everyRefresh ? 2 : 0));
        QCOMPARE(list.names(), QStringList{"a.ref"});
    }

    // A stream of changes: every list shows what a fresh reading of the folder
    // shows, in the same order, after every refresh. Plain names are taken in
    // one by one (rows inserted and removed, no reset, no reading); a name in
    // another encoding, a link, an overflow of the notifications and the
    // folder renamed away read the folder again.
    void listsFollowAStreamOfChanges() {
        WorkDir dir;
        SKIP_WITHOUT_A_WATCH();
        QVERIFY(QDir().mkdir("elsewhere"));
        for (const char* name : {"Abe.wre", "bob.WRE", "notes.txt", "m.ref", "zed.wre"})
            dir.write(name, "x\r\n");
        dir.write(QString::fromUtf16(u"\u00C9mile.wre"), "x\r\n");
        const QStringList patterns{"*.wre", "*.ref", "*"};
        std::vector<std::unique_ptr<ui::FileListBox>> lists;
        for (const QString& pattern : patterns) {
            lists.push_back(std::make_unique<ui::FileListBox>(nullptr, "File1"));
            lists.back()->setPattern(pattern);
        }
        QSignalSpy resets(lists.front()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(lists.front()->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(lists.front()->model(), &QAbstractItemModel::rowsRemoved);
        const auto checkAll = [&](const char* step) {
            for (auto& list : lists) {
                list->refresh();
                if (list->names() != freshReading(list->pattern()))
                    return QString("%1, %2: %3 instead of %4")
                        .arg(step, list->pattern(), list->names().join('|'),
                             freshReading(list->pattern()).join('|'));
            }
            return QString();
        };
        QCOMPARE(checkAll("start"), QString());

        // Plain names, a file at a time and several between two refreshes.
        const quint64 reads = ui::folderReads();
        QRandomGenerator random(23);
        for (int step = 0; step < 300; ++step) {
            // Two names that differ only in case are one file on Windows,
            // which tells them apart by reading the folder: plain names only there.
            const bool upper = random.bounded(2) && !kCaseBlind;
            const QString name = QString("%1%2.%3")
                                     .arg(QChar(char16_t(upper ? 'A' : 'a')))
                                     .arg(random.bounded(12))
                                     .arg(random.bounded(3) ? "wre" : "REF");
            const QString other = QString("b%1.wre").arg(random.bounded(12));
            switch (random.bounded(6)) {
            case 0:
            case 1:
                dir.write(name, "x\r\n");
                break;
            case 2:
                QFile::remove(name);
                break;
            case 3: // renamed, over an existing name or not
                ::rename(QFile::encodeName(name).constData(), QFile::encodeName(other).constData());
                break;
            case 4: // moved out and, at times, straight back
                ::rename(QFile::encodeName(name).constData(),
                         QFile::encodeName("elsewhere/" + name).constData());
                if (random.bounded(2))
                    ::rename(QFile::encodeName("elsewhere/" + name).constData(),
                             QFile::encodeName(name).constData());
                break;
            case 5: // moved in, a folder made or gone under a listed name
                if (::rename(QFile::encodeName("elsewhere/" + name).constData(),
                             QFile::encodeName(name).constData()) != 0 &&
                    !QDir().rmdir(other))
                    QDir().mkdir(other);
                break;
            }
            if (random.bounded(3) == 0)
                QCOMPARE(checkAll(qPrintable(QString::number(step))), QString());
        }
        QCOMPARE(checkAll("end of plain names"), QString());
        QCOMPARE(ui::folderReads(), reads);
        QCOMPARE(resets.size(), 0);
        QVERIFY(inserted.size() > 20);
        QVERIFY(removed.size() > 20);

#ifdef Q_OS_WIN
        // Names there are UTF-16 text, with no code-page twin, and no link the
        // test can make: a name that is not plain ASCII is read whole as it
        // comes and goes.
        dir.write(QString::fromUtf16(u"\u00E9.wre"), "x\r\n");
        QCOMPARE(checkAll("non-ASCII name"), QString());
        QFile::remove(QString::fromUtf16(u"\u00E9.wre"));
        QCOMPARE(checkAll("non-ASCII name gone"), QString());
        QCOMPARE(ui::folderReads(), reads + 2);
#else
        // A name in the code page and its UTF-8 twin: the older one shows escaped.
        dir.write(QString::fromUtf16(u"\u00E9.wre"), "x\r\n");
        QCOMPARE(checkAll("UTF-8 name"), QString());
        QFile latin(QFile::decodeName("\xe9.wre"));
        QVERIFY(latin.open(QIODevice::WriteOnly));
        latin.close();
        QCOMPARE(checkAll("code page twin"), QString());
        QFile::remove(QString::fromUtf16(u"\u00E9.wre"));
        QCOMPARE(checkAll("UTF-8 twin gone"), QString());
        QCOMPARE(ui::folderReads(), reads + 3);

        // A link leads to what its target is: while one is there, every change reads.
        QVERIFY(QFile::link("zed.wre", "link.wre"));
        QCOMPARE(checkAll("link made"), QString());
        QFile::remove("zed.wre");
        QCOMPARE(checkAll("link's target gone"), QString());
        dir.write("zed.wre", "x\r\n");
        QCOMPARE(checkAll("link's target back"), QString());
        QFile::remove("link.wre");
        QCOMPARE(checkAll("link gone"), QString());
#endif
        const quint64 afterLinks = ui::folderReads();
        dir.write("plain.wre", "x\r\n");
        QCOMPARE(checkAll("plain again"), QString());
        QCOMPARE(ui::folderReads(), afterLinks);

        // More names than the notifications can tell, as an overflow does.
        ui::setWatchNamesLimit(3);
        const auto restore = qScopeGuard([] { ui::setWatchNamesLimit(0); });
        for (const char* name : {"o1.wre", "o2.wre", "o3.wre", "o4.wre"})
            dir.write(name, "x\r\n");
        QFile::remove("Abe.wre");
        QCOMPARE(checkAll("overflow"), QString());
        QCOMPARE(ui::folderReads(), afterLinks + 1);
        ui::setWatchNamesLimit(0);

        // The folder renamed away, with the list still in it.
        const QString work = QDir::currentPath();
        const QString away = dir.path() + "/away";
        QVERIFY(QDir().rename(work + "/elsewhere", away));
        QVERIFY(QDir::setCurrent(away));
        const auto back = qScopeGuard([work] { QDir::setCurrent(work); });
        dir.write("elsewhere-only.wre", "x\r\n"); // not in the folder listed now
        QCOMPARE(checkAll("another folder"), QString());
#ifndef Q_OS_WIN // where the working folder itself cannot be renamed
        QVERIFY(QDir().rename(away, dir.path() + "/further"));
        QFile made("made-after.wre");
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QCOMPARE(checkAll("folder renamed away"), QString());
        QVERIFY(lists.front()->names().contains("made-after.wre"));
#endif
    }

    // A burst of new and deleted files, more than the list keeps of its
    // changes, between two refreshes: while the kernel's queue holds them all,
    // each list takes them in name by name, with no reading of the folder.
    void aBurstIsTakenNameByName() {
#ifdef Q_OS_WIN
        // Windows keeps a folder's notices in the buffer the watch hands it
        // (64 KiB, about 2,000 such names): a longer burst is read whole.
        int burst = 1500;
#else
        int burst = 6000;
#endif
        QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
        if (limitFile.open(QIODevice::ReadOnly))
            burst = std::min(burst, limitFile.readAll().trimmed().toInt() / 2);
        if (burst < 300)
            QSKIP("the notification queue is too short for a burst");
        WorkDir dir;
        SKIP_WITHOUT_A_WATCH();
        for (const char* name : {"Abe.wre", "zed.wre", "m.ref"})
            dir.write(name, "x\r\n");
        ui::FileListBox wrestlers(nullptr, "File1");
        ui::FileListBox all(nullptr, "File2");
        wrestlers.setPattern("*.wre");
        all.setPattern("*");
        QSignalSpy resets(wrestlers.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(wrestlers.model(), &QAbstractItemModel::rowsInserted);
        const quint64 reads = ui::folderReads();
        for (int i = 0; i < burst; ++i) {
            const QByteArray name = "w" + QByteArray::number(i) + (i % 3 ? ".wre" : ".REF");
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QFile::remove("Abe.wre");
        wrestlers.refresh();
        all.refresh();
        QCOMPARE(ui::folderReads(), reads);
        QCOMPARE(wrestlers.names(), freshReading("*.wre"));
        QCOMPARE(all.names(), freshReading("*"));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserted.size(), burst - (burst + 2) / 3);
    }

    // The kernel's own queue of notifications overflowing: the folder is read again.
    void overflowedNotificationsReadTheFolder() {
        QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
        if (!limitFile.open(QIODevice::ReadOnly))
            QSKIP("no notification queue limit to overflow");
        const int limit = limitFile.readAll().trimmed().toInt();
        if (limit <= 0 || limit > 100000)
            QSKIP("the notification queue is too long to overflow in a test");
        WorkDir dir;
        dir.write("first.wre", "x\r\n");
        ui::FileListBox list(nullptr, "File1");
        list.setPattern("*.wre");
        const quint64 reads = ui::folderReads();
        for (int i = 0; i <= limit; ++i) {
            const QByteArray name = "w" + QByteArray::number(i) + ".wre";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QFile::remove("first.wre");
        list.refresh();
        QCOMPARE(ui::folderReads(), reads + 1);
        QCOMPARE(list.names(), freshReading("*.wre"));
    }

    // The list lays its rows out as a stock list of uniform rows does: the
    // same pixels, scroll bars, rows under the mouse and keyboard moves, for a
    // list that scrolls, one with a long last name and one that fits.
    void laysOutAsAListOfUniformRows_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("byPixels"); // as some styles scroll lists
        QTest::newRow("scrolls") << 200 << "zz.wre" << false;
        QTest::newRow("long last name") << 60 << QString(60, u'z') + ".wre" << false;
        QTest::newRow("fits") << 3 << "zz.wre" << false;
        QTest::newRow("scrolls by pixels") << 200 << "zz.wre" << true;
        QTest::newRow("long last name, by pixels") << 60 << QString(60, u'z') + ".wre" << true;
    }
    void laysOutAsAListOfUniformRows() {
        QFETCH(int, count);
        QFETCH(QString, last);
        QFETCH(bool, byPixels);
        WorkDir dir;
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QString("name%1.wre").arg(i, 3, 10, QChar('0')));
        names.append(last);
        for (const QString& name : names)
            dir.write(name, "x\r\n");
        // Side by side in one window.
        QWidget window;
        window.resize(400, 300);
        ui::FileListBox list(&window, "File1");
        list.setPattern("*.wre");
        QCOMPARE(list.names(), names);
        QStringListModel stockModel(names);
        QListView stock(&window);
        stock.setUniformItemSizes(true);
        stock.setEditTriggers(QAbstractItemView::NoEditTriggers);
        stock.setSelectionMode(QAbstractItemView::SingleSelection);
        stock.setModel(&stockModel);
        if (byPixels) {
            list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            stock.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        }
        list.setGeometry(10, 10, 180, 130);
        stock.setGeometry(200, 10, 180, 130);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto same = [&](const char* step) -> QString {
            QCoreApplication::processEvents();
            for (const auto& [mine, theirs] :
                 {std::pair{list.verticalScrollBar(), stock.verticalScrollBar()},
                  std::pair{list.horizontalScrollBar(), stock.horizontalScrollBar()}}) {
                if (mine->minimum() != theirs->minimum() || mine->maximum() != theirs->maximum() ||
                    mine->value() != theirs->value() || mine->pageStep() != theirs->pageStep() ||
                    mine->singleStep() != theirs->singleStep() || mine->isVisible() != theirs->isVisible())
                    return QString(
                               "%1: scroll bar %2..%3 at %4 step %5/%6 instead of %7..%8 at %9 step %10/%11, "
                               "shown %12 instead of %13")
                        .arg(step)
                        .arg(mine->minimum())
                        .arg(mine->maximum())
                        .arg(mine->value())
                        .arg(mine->singleStep())
                        .arg(mine->pageStep())
                        .arg(theirs->minimum())
                        .arg(theirs->maximum())
                        .arg(theirs->value())
                        .arg(theirs->singleStep())
                        .arg(theirs->pageStep())
                        .arg(mine->isVisible())
                        .arg(theirs->isVisible());
            }
            if (list.currentIndex().row() != stock.currentIndex().row())
                return QString("%1: current row %2 instead of %3")
                    .arg(step)
                    .arg(list.currentIndex().row())
                    .arg(stock.currentIndex().row());
            for (int row : {0, 1, count / 2, count - 1, count})
                if (list.visualRect(list.model()->index(row, 0)) != stock.visualRect(stockModel.index(row)))
                    return QString("%1: row %2 at %3,%4 %5x%6")
                        .arg(step)
                        .arg(row)
                        .arg(list.visualRect(list.model()->index(row, 0)).x())
                        .arg(list.visualRect(list.model()->index(row, 0)).y())
                        .arg(list.visualRect(list.model()->index(row, 0)).width())
                        .arg(list.visualRect(list.model()->index(row, 0)).height());
            for (const QPoint& at :
                 {QPoint(1, 1), QPoint(50, 40), QPoint(170, 125), QPoint(5, 300), QPoint(-3, 5)})
                if (list.indexAt(at).row() != stock.indexAt(at).row())
                    return QString("%1: row %2 under %3,%4")
                        .arg(step)
                        .arg(list.indexAt(at).row())
                        .arg(at.x())
                        .arg(at.y());
            stock.setFocus();
            const QImage theirs = stock.grab().toImage();
            list.setFocus();
            if (list.grab().toImage() != theirs)
                return QString("%1: other pixels").arg(step);
            return {};
        };
        // Each has had the focus once, which makes its first row the current one.
        stock.setFocus();
        list.setFocus();
        QCOMPARE(same("shown"), QString());
        // The first entry chosen in both (the first arrow of a file list chooses it).
        list.setCurrentIndex(list.model()->index(0, 0));
        stock.setCurrentIndex(stockModel.index(0));
        QCOMPARE(same("first chosen"), QString());
        const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_Down, "Down"},
                                                        {Qt::Key_Down, "Down again"},
                                                        {Qt::Key_PageDown, "Page Down"},
                                                        {Qt::Key_PageDown, "Page Down again"},
                                                        {Qt::Key_End, "End"},
                                                        {Qt::Key_PageUp, "Page Up"},
                                                        {Qt::Key_Up, "Up"},
                                                        {Qt::Key_Right, "Right"},
                                                        {Qt::Key_Home, "Home"},
                                                        {Qt::Key_PageUp, "Page Up at the top"}};
        for (const auto& [key, step] : keys) {
            list.setFocus();
            QTest::keyClick(&list, key);
            stock.setFocus();
            QTest::keyClick(&stock, key);
            QCOMPARE(same(step), QString());
        }
        for (auto hint : {QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter,
                          QAbstractItemView::PositionAtTop, QAbstractItemView::EnsureVisible}) {
            list.scrollTo(list.model()->index(count / 2, 0), hint);
            stock.scrollTo(stockModel.index(count / 2), hint);
            QCOMPARE(same("scrolled to the middle"), QString());
        }
        list.verticalScrollBar()->setValue(3);
        stock.verticalScrollBar()->setValue(3);
        QCOMPARE(same("scroll bar moved"), QString());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 30));
        QTest::mouseClick(stock.viewport(), Qt::LeftButton, {}, QPoint(20, 30));
        QCOMPARE(same("clicked"), QString());
        QCOMPARE(list.fileName(), stockModel.index(stock.currentIndex().row()).data().toString());
        // Names come and go, the list laid out anew.
        dir.write("aaa.wre", "x\r\n");
        QFile::remove(names.at(1));
        list.refresh();
        stockModel.insertRows(0, 1);
        stockModel.setData(stockModel.index(0), "aaa.wre");
        stockModel.removeRows(2, 1);
        QCOMPARE(list.names(), stockModel.stringList());
        QCOMPARE(same("names changed"), QString());
        list.resize(150, 100);
        stock.resize(150, 100);
        QCOMPARE(same("resized"), QString());
    }

    void theRealFileSystemIsTold() {
        WorkDir dir;
        QVERIFY(files::fileSystemType(dir.path()).has_value());
        QVERIFY(!files::fileSystemType(dir.path() + "/missing").has_value());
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

        chooseFile(&list, "b.ref");
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(list.fileName(), QString("b.ref"));
        // Choosing the chosen entry again reads it again.
        chooseFile(&list, "b.ref");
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
