// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The answers to a numbered prompt that the record editor tests walk through.

#include <QString>
#include <QStringList>

// The answers a number comparison reads as 1 (and a text comparison reads as
// 1 only in the first case).
inline const QStringList kOnes{"1", " 1", "01", "1.0"};

// Every confirmation answer the tables try: the ones, 2, another number, a
// word, and Cancel (the empty text).
inline const QStringList kAnswers = kOnes + QStringList{"2", "3", "yes", ""};

// How a number comparison reads `answer`: as 1 or not.
inline bool isOneAsNumber(const QString& answer) { return kOnes.contains(answer); }
