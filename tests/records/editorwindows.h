// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layout check shared by the record editor window tests.

#include "support/editor.h"
#include "support/layout.h"
#include "support/program.h"
#include "ui/controls.h"
#include "ui/window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QtTest>

using Layout = QList<ControlRow>;
Q_DECLARE_METATYPE(Layout)

// The window at `area` (client area, twips) with a fixed single border,
// every control of `layout` where it belongs, and its refresh timer running.
inline void verifyLayout(ui::Window* w, const QString& caption, QRect area, const Layout& layout) {
    verifyWindow(w, caption, area, false);
    verifyControls(w, layout);
    verifyEditorTimer(w);
}
