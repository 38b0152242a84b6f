// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared pieces of the benchmarks: the floors they are measured against, a
// folder of many records, timing, and one printed row per figure.

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The floor of a file list: a plain readdir of the current folder, the
// pattern matched ignoring case, and a sort by name ignoring case.
std::vector<std::string> floorList(const char* pattern);

// Makes `count` wrestler records, plus one referee, announcer and
// commentator, in the current folder; `empty` leaves the wrestlers' files
// empty, for folders so big that only their names matter.
void fillFolder(int count, bool empty = false);

// Creates `name` when it is absent and removes it when it is there: the folder
// has changed.
void toggleFile(const char* name);

// Median seconds of `runs` calls of `step`; `before` runs untimed before each.
double medianSeconds(
    int runs, const std::function<void()>& step, const std::function<void()>& before = [] {});

// A figure and its floor timed in turn, `runs` times each: the floor first in
// one round and the figure first in the next, so that a machine that slows
// down or speeds up moves both alike. The medians of both, and the median of
// their ratio round by round. `beforeFigure` and `beforeFloor` run untimed
// before each timing of their step.
struct Paired {
    double figure;
    double floor;
    double ratio;
};
Paired alternate(
    int runs, const std::function<void()>& figure, const std::function<void()>& floor,
    const std::function<void()>& beforeFigure = [] {}, const std::function<void()>& beforeFloor = [] {});

// alternate, timing the CPU this process uses instead of the clock.
Paired alternateCpu(
    int runs, const std::function<void()>& figure, const std::function<void()>& floor,
    const std::function<void()>& beforeFigure = [] {}, const std::function<void()>& beforeFloor = [] {});

// One line: what was measured, its figure, and the ratio to its floor.
void report(const QString& what, const QString& figure, const QString& floorWhat, const QString& floor,
            double ratio);
QString ms(double seconds);

// A fresh temporary folder made current for its lifetime; under `parent`
// when given, else in the system's temporary folder.
class Folder {
public:
    explicit Folder(const QString& parent = {});
    ~Folder();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString old_;
};

// CPU seconds this process has used so far (user and system).
double cpuSeconds();

} // namespace bench
