// SPDX-License-Identifier: GPL-3.0-or-later
// Reading records: five fields of a 100-byte record and of a 1 GB one whose
// bulk lies after those fields, the first field of a 2 GB record without line
// ends (what a click in a list reads) beside one memchr pass over that file,
// and the peak memory of reading one field of a 1 GB single-field record (in
// a child process, by its resident high-water mark).

#include "benchutil.h"
#include "records/recordfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

constexpr off_t kGigabyte = off_t(1) << 30;
const char kRecord[] =
    "The Rock Star\r\nRock Bottom\r\nMiami, Florida\r\n6'5\r\n260 pounds, and more words to pad\r\n";

// Writes `head`, then makes the file `size` bytes long; the rest is a hole that
// costs no disk.
void makeFile(const char* name, const char* head, off_t size) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const ssize_t written = ::write(fd, head, std::strlen(head));
    (void)written;
    if (size > 0 && ::ftruncate(fd, size) != 0)
        std::perror("ftruncate");
    ::close(fd);
}

// The peak resident size of this process image, in kB. Read from the kernel's
// high-water mark, which, unlike getrusage, does not carry over the parent's
// peak from before exec.
long maxResidentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The child: reads one field of `path` and prints its maximum resident size in kB.
int peakChild(const char* path) {
    const records::ReadResult read = records::readFields(QString::fromLocal8Bit(path), 1);
    std::printf("%ld %lld\n", maxResidentKb(), static_cast<long long>(read.value.fields.value(0).size()));
    return 0;
}

long childPeakKb(const QString& path) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--peak", path});
    child.waitForFinished(-1);
    return QString::fromLatin1(child.readAllStandardOutput()).split(' ').value(0).toLong();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0)
        return peakChild(argv[2]);
    QCoreApplication application(argc, argv);
    bench::Folder folder;

    makeFile("small.wre", kRecord, 0);
    const double plain = bench::medianSeconds(2001, [] {
        char buffer[256];
        const int fd = ::open("small.wre", O_RDONLY);
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        (void)got;
        ::close(fd);
    });
    const double small =
        bench::medianSeconds(2001, [] { static_cast<void>(records::readFields("small.wre", 5)); });
    bench::report("read 5 fields, 100-byte record", bench::ms(small), "open+read+close", bench::ms(plain),
                  small / plain);

    makeFile("big.wre", kRecord, kGigabyte);
    const double big = bench::medianSeconds(5, [] { static_cast<void>(records::readFields("big.wre", 5)); });
    bench::report("read 5 fields, 1 GB record", bench::ms(big), "100-byte record", bench::ms(small),
                  big / small);
    ::unlink("big.wre");

    // A sparse file of 2 GB holding no line end: its one field runs to its end.
    makeFile("nolines.wre", "", 2 * kGigabyte);
    const bench::Paired scan = bench::alternate(
        5, [] { static_cast<void>(records::readFields("nolines.wre", 1)); },
        [] {
            // One pass of memchr over the whole file, read in 1 MB blocks.
            static std::vector<char> block(1 << 20);
            const int fd = ::open("nolines.wre", O_RDONLY);
            ssize_t n = 0;
            size_t found = 0;
            while ((n = ::read(fd, block.data(), block.size())) > 0)
                found += std::memchr(block.data(), '\n', size_t(n)) != nullptr;
            ::close(fd);
            if (found)
                std::puts("unexpected line end");
        });
    bench::report("read 1 field, 2 GB record without line ends", bench::ms(scan.figure),
                  "memchr pass over it", bench::ms(scan.floor), scan.ratio);
    ::unlink("nolines.wre");

    makeFile("huge.wre", "", kGigabyte);
    const long hugePeak = childPeakKb("huge.wre");
    const long smallPeak = childPeakKb("small.wre");
    bench::report("peak memory, 1 field of a 1 GB single-field record",
                  QString::number(hugePeak / 1024.0, 'f', 1) + " MB", "100-byte record",
                  QString::number(smallPeak / 1024.0, 'f', 1) + " MB", double(hugePeak) / double(smallPeak));
    ::unlink("huge.wre");
    return 0;
}
