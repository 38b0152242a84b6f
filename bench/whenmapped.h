// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a start-up run: the first window on the screen and drawn.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

// Runs `done` once the first window is on the screen and has been drawn: the
// window system has mapped it and sent its first expose, whose handling paints it.
class WhenMapped : public QObject {
public:
    explicit WhenMapped(std::function<void()> done) : done_(std::move(done)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed() && done_) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued, so the expose is handled (the window drawn) first.
            QTimer::singleShot(0, this, std::exchange(done_, {}));
        }
        return false;
    }

private:
    std::function<void()> done_;
};
