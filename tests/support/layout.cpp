// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include "ui/controls.h"
#include "ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

void verifyControls(const QWidget* window, const QList<ControlRow>& rows) {
    QVERIFY(window);
    for (const ControlRow& row : rows) {
        const auto* c = window->findChild<QWidget*>(row.name);
        QVERIFY2(c, qPrintable("no control " + row.name));
        QCOMPARE(c->parentWidget()->objectName(), row.parent.isEmpty() ? window->objectName() : row.parent);
        QVERIFY2(c->geometry() == row.px, qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                         .arg(row.name)
                                                         .arg(c->x())
                                                         .arg(c->y())
                                                         .arg(c->width())
                                                         .arg(c->height())));
        if (const auto* f = qobject_cast<const ui::Frame*>(c))
            QCOMPARE(f->caption(), row.text);
        else if (const auto* b = qobject_cast<const QPushButton*>(c))
            QCOMPARE(b->text(), row.text);
        else if (const auto* t = qobject_cast<const QLineEdit*>(c))
            QCOMPARE(t->text(), row.text);
        else if (const auto* l = qobject_cast<const QLabel*>(c); l && !row.text.isNull())
            QCOMPARE(l->text(), row.text);
    }
}

void verifyWindow(const ui::Window* w, const QString& caption, QRect area, bool sizable) {
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->geometry(), area);
    QCOMPARE(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint), sizable);
    QCOMPARE(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint), sizable);
    QCOMPARE(w->minimumSize() != w->maximumSize(), sizable);
}
