// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the real input and message boxes as a user would, one step for each
// box as it opens, in order. A step acts on the box (types, clicks, presses
// keys); a box that is still open after its step, or that opens when no step
// is left, is closed with Cancel and recorded as a fault, so a test never
// waits on a box nobody answers.
class RealBoxes : public QObject {
public:
    using Step = std::function<void(QWidget* box)>;

    RealBoxes();
    RealBoxes& then(Step step);

    // Empty when every box found its step, every step was used and each step
    // closed its box.
    QString faults() const;
    int boxesSeen() const { return seen_; }

    // Steps that answer as a user does with the keyboard: type the text into
    // the answer field, then press Return; press Return in a message box.
    static Step type(const QString& text);
    static Step pressReturn();

private:
    void poll();

    QTimer timer_;
    QList<Step> steps_;
    QPointer<QWidget> last_;
    int seen_ = 0;
    QStringList faults_;
};

#define VERIFY_BOXES_DONE(boxes) QVERIFY2((boxes).faults().isEmpty(), qPrintable((boxes).faults()))
