// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchutil.h"

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace bench {

// Supplies the folders, timings and printed rows that the benchmarks are built from. A Folder
// switches the process to a fresh directory, and the functions that list, fill and toggle files
// then use names relative to whichever directory is current. Wall-clock and CPU comparisons share
// one loop, which takes its clock as a function pointer and reduces the rounds to medians. Callers
// format those with ms and print them with report.
std::vector<std::string> floorList(const char* pattern) {
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir))
        if (fnmatch(pattern, entry->d_name, FNM_CASEFOLD) == 0)
            names.emplace_back(entry->d_name);
    closedir(dir);
    // Names equal but for case fall back to a byte comparison, so the order does not depend on
    // readdir: "A.wre" comes before "a.wre".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// O_TRUNC replaces the content of an existing file, so filling a folder twice leaves no old bytes
// behind.
static void writeFile(const std::string& name, const char* bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const ssize_t written = ::write(fd, bytes, std::strlen(bytes));
    (void)written;
    ::close(fd);
}

void fillFolder(int count, bool empty) {
    for (int i = 0; i < count; ++i)
        writeFile("wrestler" + std::to_string(i) + ".wre",
                  empty ? "" : "Name\r\nFinisher\r\nTown\r\n6'1\r\n250\r\n");
    // These three are written even when count is 0, and "*.wre" does not match them.
    writeFile("earl.ref", "Earl\r\nF\r\n");
    writeFile("howard.ann", "Howard\r\nF\r\n");
    writeFile("jr.comm", "Jim\r\nF\r\n");
}

void toggleFile(const char* name) {
    if (::access(name, F_OK) == 0)
        ::unlink(name);
    else
        writeFile(name, "X\r\n");
}

// Needs at least one run, since the median is read from the sorted times by index.
double medianSeconds(int runs, const std::function<void()>& step, const std::function<void()>& before) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        before();
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

static double seconds(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts the CPU time of all threads of the process, but not of child processes.
static double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

static double cpuSecondsOf(const std::function<void()>& step) {
    const double start = processSeconds();
    step();
    return processSeconds() - start;
}

static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even number of values gives the upper of the middle two: of 1, 2, 3, 4 it picks index 2,
    // which is 3.
    return values[values.size() / 2];
}

static Paired alternateBy(double (*timed)(const std::function<void()>&), int runs,
                          const std::function<void()>& figure, const std::function<void()>& floor,
                          const std::function<void()>& beforeFigure,
                          const std::function<void()>& beforeFloor) {
    std::vector<double> figures, floors, ratios;
    for (int i = 0; i < runs; ++i) {
        double f = 0;
        double b = 0;
        if (i % 2 == 0) {
            beforeFloor();
            b = timed(floor);
            beforeFigure();
            f = timed(figure);
        } else {
            beforeFigure();
            f = timed(figure);
            beforeFloor();
            b = timed(floor);
        }
        figures.push_back(f);
        floors.push_back(b);
        ratios.push_back(f / b);
    }
    // The third value is not the first divided by the second. Figures 2, 4, 9 over floors 1, 4, 3
    // give ratios 2, 1, 3 with median 2, while the medians 4 and 3 would give 1.33.
    return {median(figures), median(floors), median(ratios)};
}

Paired alternate(int runs, const std::function<void()>& figure, const std::function<void()>& floor,
                 const std::function<void()>& beforeFigure, const std::function<void()>& beforeFloor) {
    return alternateBy(seconds, runs, figure, floor, beforeFigure, beforeFloor);
}

Paired alternateCpu(int runs, const std::function<void()>& figure, const std::function<void()>& floor,
                    const std::function<void()>& beforeFigure, const std::function<void()>& beforeFloor) {
    return alternateBy(cpuSecondsOf, runs, figure, floor, beforeFigure, beforeFloor);
}

QString ms(double seconds) { return QString::number(seconds * 1000.0, 'f', 3) + " ms"; }

void report(const QString& what, const QString& figure, const QString& floorWhat, const QString& floor,
            double ratio) {
    std::printf("%-52s %14s   floor (%s) %12s   ratio %8.3f\n", qPrintable(what), qPrintable(figure),
                qPrintable(floorWhat), qPrintable(floor), ratio);
    // Shows each row at once even when stdout is a pipe or file, where it would otherwise wait in
    // the buffer.
    std::fflush(stdout);
}

Folder::Folder(const QString& parent)
    : dir_(parent.isEmpty() ? QDir::tempPath() + "/bench-XXXXXX" : parent + "/bench-XXXXXX"),
      old_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}
// Runs before dir_ is destroyed, so the process has left the folder when QTemporaryDir removes it.
// Nested Folders must end in reverse order, as each returns to the directory it found.
Folder::~Folder() { QDir::setCurrent(old_); }

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace bench
