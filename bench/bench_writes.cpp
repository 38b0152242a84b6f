// SPDX-License-Identifier: GPL-3.0-or-later
// Appending one write-up of 14 lines, beside its floor: open, one write, a
// flush of the data and close of the same bytes, timed alternately in one
// run; and saves that make a new file, in folders of 10^2 and 10^5 records. The folder lies beside this
// program (in the build tree) rather than in the temporary folder, which may be a memory file system where a
// flush costs nothing; its file system is printed. Usage: bench_writes [FOLDER] [RUNS]

#include "benchutil.h"
#include "files/codepage.h"
#include "match/writeup.h"
#include "records/recordfile.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr long kTmpfsMagic = 0x01021994;
constexpr long kRamfsMagic = 0x858458f6;

QString fileSystemOf(const QString& folder) {
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("unknown file system");
    if (info.f_type == kTmpfsMagic || info.f_type == kRamfsMagic)
        return QStringLiteral("a memory file system: the flush costs nothing here");
    return QStringLiteral("file system type 0x%1").arg(qulonglong(info.f_type), 0, 16);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QString parent =
        argc > 1 && *argv[1] ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 401;
    bench::Folder folder(parent);
    std::printf("append bench in %s (%s)\n", qPrintable(folder.path()),
                qPrintable(fileSystemOf(folder.path())));

    const match::MatchCard card{{{"The Rock Star", "Rock Bottom", "Miami", "6'5", "260"}},
                                {{"Iron Mike", "Knockout", "Brooklyn", "5'10", "220"}},
                                {{"Earl Hebner", "f"}},
                                {{"Howard Finkel", "f"}},
                                {{"Jim Ross", "f"}}};
    const QStringList lines = match::writeUpLines(match::singlesVariant(), card, 2, 3);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += files::encodeCp1252(line) + "\r\n";

    const auto floor = [&bytes] {
        const int fd = ::open("floor.txt", O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
        (void)written;
        ::fdatasync(fd);
        ::close(fd);
    };
    const auto figure = [&lines] { static_cast<void>(records::appendRecord("figure.txt", lines)); };
    floor();
    figure();
    const bench::Paired timed = bench::alternate(runs, figure, floor);
    bench::report(QStringLiteral("append one write-up (%1 lines)").arg(lines.size()), bench::ms(timed.figure),
                  "open+write+fdatasync+close", bench::ms(timed.floor), timed.ratio);

    // The file work of "Run and Save Match": the five records of the card
    // read, then the write-up appended.
    const auto seed = [](const QString& path, const QStringList& fields) {
        if (const records::Result written = records::appendRecord(path, fields); !written) {
            std::fprintf(stderr, "%s\n", qPrintable(written.error));
            std::exit(1);
        }
    };
    seed("rock.wre", QStringList{"The Rock Star", "Rock Bottom", "Miami", "6'5", "260"});
    seed("mike.wre", QStringList{"Iron Mike", "Knockout", "Brooklyn", "5'10", "220"});
    seed("earl.ref", QStringList{"Earl Hebner", "f"});
    seed("howard.ann", QStringList{"Howard Finkel", "f"});
    seed("jr.comm", QStringList{"Jim Ross", "f"});
    const auto click = [] {
        using records::StaffField;
        using records::WrestlerField;
        using records::readRecord;
        const match::MatchCard read{readRecord<WrestlerField>("rock.wre"),
                                    readRecord<WrestlerField>("mike.wre"), readRecord<StaffField>("earl.ref"),
                                    readRecord<StaffField>("howard.ann"), readRecord<StaffField>("jr.comm")};
        static_cast<void>(
            records::appendRecord("click.txt", match::writeUpLines(match::singlesVariant(), read, 2, 3)));
    };
    click();
    const bench::Paired clicked = bench::alternate(runs, click, floor);
    bench::report(QStringLiteral("Run and Save Match file work (5 reads, 1 append)"),
                  bench::ms(clicked.figure), "open+write+fdatasync+close", bench::ms(clicked.floor),
                  clicked.ratio);

    // A save makes a new file: a write-up, and a referee record, in folders
    // of 10^2 and 10^5 records, each beside the same bytes written to a new
    // file by hand. The save costs the same in both: it reads no folder.
    const QStringList record{"Earl Hebner", "f"};
    const QByteArray recordBytes = "Earl Hebner\r\nf\r\n";
    const auto newFile = [](const char* name, const QByteArray& what) {
        return [name, what] {
            const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const ssize_t written = ::write(fd, what.constData(), size_t(what.size()));
            (void)written;
            ::fdatasync(fd);
            ::close(fd);
        };
    };
    const auto removed = [](const char* name) { return [name] { ::unlink(name); }; };
    double ratios[2][2] = {};
    const int sizes[2] = {100, 100000};
    for (int s = 0; s < 2; ++s) {
        bench::Folder inFolder(folder.path());
        bench::fillFolder(sizes[s], true);
        const bench::Paired saved[2] = {
            bench::alternate(
                runs, [&lines] { static_cast<void>(records::appendRecord("match.txt", lines)); },
                newFile("floor.txt", bytes), removed("match.txt"), removed("floor.txt")),
            bench::alternate(
                runs, [&record] { static_cast<void>(records::appendRecord("new.ref", record)); },
                newFile("floor.ref", recordBytes), removed("new.ref"), removed("floor.ref"))};
        const char* what[2] = {"save a new write-up", "save a new referee record"};
        for (int k = 0; k < 2; ++k) {
            ratios[k][s] = saved[k].ratio;
            bench::report(QStringLiteral("%1 in a folder of %2 records").arg(what[k]).arg(sizes[s]),
                          bench::ms(saved[k].figure), "open+write+fdatasync+close of a new file",
                          bench::ms(saved[k].floor), saved[k].ratio);
        }
    }
    std::printf("a save at 10^5 records beside one at 10^2: write-up %.2fx, record %.2fx (wanted <= 1.10x)\n",
                ratios[0][1] / ratios[0][0], ratios[1][1] / ratios[1][0]);
    return 0;
}
