// SPDX-License-Identifier: GPL-3.0-or-later
// A file list's refresh after one change in a big folder, taken in from the
// folder's change notices, beside the same refresh when the folder is read
// whole (a change of a name that is not plain ASCII), timed in turn in one
// run. Usage: bench_watch_windows [FILES] (10000 by default).

#include "ui/folderlisting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void toggle(const QString& name) {
    if (QFile::exists(name)) {
        QFile::remove(name);
    } else {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "cannot make %s\n", qPrintable(name));
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds of one refresh after `change`, and the folder readings it made.
double timedRefresh(const std::function<void()>& change, quint64* reads) {
    change();
    const quint64 before = ui::folderReads();
    const auto start = std::chrono::steady_clock::now();
    const ui::NameList names = ui::matchingFiles(QStringLiteral("*.wre"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *reads += ui::folderReads() - before;
    return names.size() > 0 ? seconds : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("w%1.wre").arg(i, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }
    ui::matchingFiles(QStringLiteral("*.wre"));

    const auto plain = [] { toggle(QStringLiteral("zz-toggle.wre")); };
    const auto wide = [] { toggle(QStringLiteral("zz-\u00e9.wre")); };
    const int runs = 41;
    std::vector<double> watched, whole, ratios;
    quint64 watchedReads = 0, wholeReads = 0;
    for (int run = 0; run < runs; ++run) {
        double w = 0, r = 0;
        if (run % 2 == 0) {
            w = timedRefresh(plain, &watchedReads);
            r = timedRefresh(wide, &wholeReads);
        } else {
            r = timedRefresh(wide, &wholeReads);
            w = timedRefresh(plain, &watchedReads);
        }
        watched.push_back(w);
        whole.push_back(r);
        ratios.push_back(w / r);
    }
    QDir::setCurrent(QDir::tempPath());
    ui::matchingFiles(QStringLiteral("*.wre")); // the watch moves off the folder, which can then go
    // A figure is only one when the refreshes went the way they claim.
    if (watchedReads != 0 || wholeReads != quint64(runs)) {
        std::printf("the refreshes after a plain change read the folder %llu times, those after a wide one "
                    "%llu of %d: no figure\n",
                    static_cast<unsigned long long>(watchedReads),
                    static_cast<unsigned long long>(wholeReads), runs);
        return 1;
    }
    std::printf("%d files, %d rounds in turn\n", count, runs);
    std::printf("%-44s %9.3f ms   floor (the folder read whole) %9.3f ms   ratio %.4f\n",
                "refresh after one change, from the notices", median(watched) * 1000, median(whole) * 1000,
                median(ratios));
    return 0;
}
