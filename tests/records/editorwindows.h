// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Steps shared by the editor window tests: opening a window, one tick of its
// refresh timer, and checking a layout written out in pixels.

#include "support/layout.h"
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

using Layout = QList<ControlRow>;
Q_DECLARE_METATYPE(Layout)

// The window at `area` (client area, pixels) with a fixed single border,
// every control of `layout` where it belongs, and its refresh timer running.
inline void verifyLayout(ui::Window* w, const QString& caption, QRect area, const Layout& layout) {
    verifyWindow(w, caption, area, false);
    verifyControls(w, layout);
    auto* timer = w->findChild<ui::Timer*>("Timer1");
    QVERIFY2(timer, "no Timer1");
    QCOMPARE(timer->intervalMs(), 1000);
    QVERIFY(timer->isEnabled());
    QVERIFY(timer->isActive());
}
