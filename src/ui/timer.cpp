// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/timer.h"

#include <algorithm>

namespace ui {

Timer::Timer(QObject* parent, const QString& name, int intervalMs, bool enabled)
    : QTimer(parent), intervalMs_(intervalMs), enabled_(enabled) {
    setObjectName(name);
    apply();
}

void Timer::setIntervalMs(int intervalMs) {
    intervalMs_ = intervalMs;
    apply();
}

void Timer::setEnabled(bool enabled) {
    enabled_ = enabled;
    apply();
}

// Both setters end here. An interval of zero or less stops the timer, even when enabled.
void Timer::apply() {
    if (!enabled_ || intervalMs_ <= 0) {
        stop();
        return;
    }
    // Restarts a running timer, so its wait begins anew. 1 becomes 16 and 40 stays 40, while
    // intervalMs() still gives the value asked for.
    start(std::max(intervalMs_, kResolutionMs));
}

} // namespace ui
