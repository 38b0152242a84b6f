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
// commentator, in the current folder.
void fillFolder(int count);

// Creates `name` when it is absent and removes it when it is there: the folder
// has changed.
void toggleFile(const char* name);

// Median seconds of `runs` calls of `step`; `before` runs untimed before each.
double medianSeconds(
    int runs, const std::function<void()>& step, const std::function<void()>& before = [] {});

// Times `floor` and `figure` one after the other, `runs` times, so that a
// change in the machine's load moves both alike. Each run's figure is divided
// by the floor of the same run.
struct Alternated {
    double floor;  // median seconds
    double figure; // median seconds
    double ratio;  // median of the runs' ratios
};
Alternated alternate(int runs, const std::function<void()>& floor, const std::function<void()>& figure);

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
