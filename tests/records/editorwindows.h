#pragma once

// Steps shared by the editor window tests: opening a window, one tick of its
// refresh timer, and checking a layout written out in pixels.

#include "support/program.h"
#include "ui/controls.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QtTest>

inline ui::Window* openEditor(const QString& form) {
    ui::Window* w = ui::openForm(form);
    if (!w || !QTest::qWaitForWindowExposed(w))
        qWarning("%s was not shown", qPrintable(form));
    return w;
}

// What the window's Timer1 does when its second is up, without waiting for it.
inline void tick(QWidget* window) {
    auto* timer = window->findChild<ui::Timer*>("Timer1");
    QVERIFY2(timer, "no Timer1");
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// One control of a layout: its container ("" for the window), its caption or
// default text, and its place in pixels.
struct LayoutRow {
    QString name;
    QString parent;
    QString text;
    QRect at;
};
using Layout = QList<LayoutRow>;
Q_DECLARE_METATYPE(Layout)

// The window at `area` (client area, pixels) with a fixed single border, and
// every control of `layout` where it belongs.
inline void verifyLayout(ui::Window* w, const QString& caption, QRect area, const Layout& layout) {
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->geometry(), area);
    QCOMPARE(w->minimumSize(), area.size());
    QCOMPARE(w->maximumSize(), area.size());
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    for (const LayoutRow& row : layout) {
        auto* c = w->findChild<QWidget*>(row.name);
        QVERIFY2(c, qPrintable("no control " + row.name));
        QCOMPARE(c->parentWidget()->objectName(), row.parent.isEmpty() ? w->objectName() : row.parent);
        QCOMPARE(c->geometry(), row.at);
        if (auto* f = qobject_cast<ui::Frame*>(c))
            QCOMPARE(f->caption(), row.text);
        if (auto* b = qobject_cast<QPushButton*>(c))
            QCOMPARE(b->text(), row.text);
        if (auto* t = qobject_cast<QLineEdit*>(c))
            QCOMPARE(t->text(), row.text);
    }
    auto* timer = w->findChild<ui::Timer*>("Timer1");
    QVERIFY2(timer, "no Timer1");
    QCOMPARE(timer->intervalMs(), 1000);
    QVERIFY(timer->isEnabled());
    QVERIFY(timer->isActive());
}
