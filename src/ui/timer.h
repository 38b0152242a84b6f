// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>

namespace ui {

// A timer with an interval in milliseconds; interval 0 stops it. Like the
// system timers of desktop toolkits, it cannot fire more often than its
// resolution, so a 1 ms timer ticks about sixty times a second.
class Timer : public QTimer {
    Q_OBJECT
public:
    static constexpr int kResolutionMs = 16;

    Timer(QObject* parent, const QString& name, int intervalMs, bool enabled = true);
    void setIntervalMs(int intervalMs);
    int intervalMs() const { return intervalMs_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

private:
    void apply();
    int intervalMs_ = 0;
    bool enabled_ = true;
};

} // namespace ui
