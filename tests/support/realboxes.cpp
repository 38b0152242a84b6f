// SPDX-License-Identifier: GPL-3.0-or-later
#include "realboxes.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

// Polls every 10 ms for an active modal box and hands each new one to the next queued step. The
// timer also fires inside a modal box's event loop, so steps must be queued before the code that
// opens the box blocks. Mismatches are collected as text for faults() to report.
RealBoxes::RealBoxes() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &RealBoxes::poll);
    timer_.start();
}

RealBoxes& RealBoxes::then(Step step) {
    steps_.append(std::move(step));
    return *this;
}

QString RealBoxes::faults() const {
    QStringList all = faults_;
    if (!steps_.isEmpty())
        all.append(QString("%1 step(s) found no box").arg(steps_.size()));
    return all.join("; ");
}

RealBoxes::Step RealBoxes::type(const QString& text) {
    return [text](QWidget* box) {
        auto* field = box->findChild<QLineEdit*>();
        QVERIFY2(field, "the box has no answer field");
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
}

RealBoxes::Step RealBoxes::pressReturn() {
    return [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); };
}

void RealBoxes::poll() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box == last_ || !box->isVisible())
        return;
    // Later polls skip this box, so it takes only one step.
    last_ = box;
    ++seen_;
    if (steps_.isEmpty()) {
        faults_.append("a box opened with no step left: " + box->objectName());
    } else {
        const Step step = steps_.takeFirst();
        step(box);
    }
    // last_ turns null if the step deleted the box, so box is not read then.
    if (last_ && last_->isVisible() && QApplication::activeModalWidget() == last_) {
        faults_.append("a box stayed open after its step: " + box->objectName());
        if (auto* dialog = qobject_cast<QDialog*>(last_.data()))
            dialog->reject();
    }
}
