// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

// Long enough for a first start of the engine on a loaded machine.
inline constexpr int kLoadTimeoutMs = 30000;

// Waits until `done` holds, or the time is up. In an event loop of its own:
// QTest's waits sleep between their turns, which holds the engine up.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = kLoadTimeoutMs) {
    QEventLoop loop;
    QTimer poll;
    QDeadlineTimer deadline(timeoutMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return done();
}
