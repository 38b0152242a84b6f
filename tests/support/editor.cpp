// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor.h"

#include "ui/timer.h"
#include "ui/window.h"

#include <QtTest>

ui::Window* openEditor(const QString& form) {
    ui::Window* w = ui::openForm(form);
    // The null test comes first, so the wait never gets a null window. A failure only warns, and
    // the caller may receive null.
    if (!w || !QTest::qWaitForWindowExposed(w))
        qWarning("%s was not shown", qPrintable(form));
    return w;
}

void verifyEditorTimer(const QWidget* window) {
    QVERIFY(window);
    const auto* timer = window->findChild<ui::Timer*>("Timer1");
    QVERIFY2(timer, "no Timer1");
    QCOMPARE(timer->intervalMs(), 1000);
    QVERIFY(timer->isEnabled());
    QVERIFY(timer->isActive());
}

void tick(QWidget* window) {
    auto* timer = window->findChild<ui::Timer*>("Timer1");
    QVERIFY2(timer, "no Timer1");
    // Invokes timeout by name, so what is connected to it runs without the second passing.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}
