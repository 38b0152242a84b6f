// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include "ui/controls.h"
#include "ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Compares live Qt widgets with expected values given in twips, 15 to the pixel, and fails the
// running test at a difference. A list of controls can be checked in one go, or spread over a data
// table whose columns must be added before its rows. The window's own caption, area and border
// have a separate check.
void verifyControl(const QWidget* window, const ControlRow& row) {
    QVERIFY(window);
    const QRect px = pixelsOfTwips(row.twips);
    // A width of 1500 twips gives 100 pixels; 1510 leaves a remainder of 10, and the resulting
    // empty rectangle stops the check here.
    QVERIFY2(px.isValid(), qPrintable(row.name + ": twips that are no whole pixels"));
    const auto* c = window->findChild<QWidget*>(row.name);
    QVERIFY2(c, qPrintable("no control " + row.name));
    // findChild() searches at every depth, so the direct parent has to be checked apart.
    QCOMPARE(c->parentWidget()->objectName(), row.parent.isEmpty() ? window->objectName() : row.parent);
    QVERIFY2(c->geometry() == px, qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 pixels, not %6,%7 %8x%9")
                                                 .arg(row.name)
                                                 .arg(c->x())
                                                 .arg(c->y())
                                                 .arg(c->width())
                                                 .arg(c->height())
                                                 .arg(px.x())
                                                 .arg(px.y())
                                                 .arg(px.width())
                                                 .arg(px.height())));
    // Only a null text skips the comparison; an empty one is compared like any other.
    if (row.text.isNull())
        return;
    if (const auto* f = qobject_cast<const ui::Frame*>(c))
        QCOMPARE(f->caption(), row.text);
    else if (const auto* b = qobject_cast<const QPushButton*>(c))
        QCOMPARE(b->text(), row.text);
    else if (const auto* t = qobject_cast<const QLineEdit*>(c))
        QCOMPARE(t->text(), row.text);
    else if (const auto* l = qobject_cast<const QLabel*>(c))
        QCOMPARE(l->text(), row.text);
}

void verifyControls(const QWidget* window, const QList<ControlRow>& rows) {
    for (const ControlRow& row : rows) {
        verifyControl(window, row);
        // A failed QVERIFY or QCOMPARE returns from verifyControl() alone, so the loop has to ask
        // whether to go on.
        if (QTest::currentTestFailed())
            return;
    }
}

void addControlColumns() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<ControlRow>("row");
}

void addControlRows(const QString& form, const QList<ControlRow>& rows) {
    for (const ControlRow& row : rows)
        QTest::newRow(qPrintable(form + " " + row.name)) << form << row;
}

void verifyWindow(const ui::Window* w, const QString& caption, QRect twips, bool sizable) {
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    const QRect area = pixelsOfTwips(twips);
    QVERIFY2(area.isValid(), "twips that are no whole pixels");
    QCOMPARE(w->geometry(), area);
    QCOMPARE(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint), sizable);
    QCOMPARE(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint), sizable);
    // A window of fixed size has equal minimum and maximum sizes.
    QCOMPARE(w->minimumSize() != w->maximumSize(), sizable);
}
