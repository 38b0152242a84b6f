// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window.h"

class QPushButton;

namespace menus {

// The Other Menu: the five editors the main window has no button for. It
// closes itself as soon as one is chosen.
class Form7 : public ui::Window {
    Q_OBJECT
public:
    Form7();

    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

private:
    void openInstead(const QString& formName);
};

} // namespace menus
