// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window.h"

#include <QPoint>

#include <optional>

class QPushButton;

namespace ui {
class Frame;
class Label;
class PictureBox;
class Timer;
} // namespace ui

namespace app {

// The main window: a borderless black panel with the banner, the buttons that
// open the other windows, the launch counter, and the clock and date.
class Form1 : public ui::Window {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;
    void load() override;
    // Whether the count read at load has been saved (or given up, as a reset replaces it).
    bool launchCountSaved() const { return !unsavedCount_; }

    ui::PictureBox* Picture1;
    ui::Frame* Frame2;
    ui::Frame* Frame3;
    ui::Frame* Frame4;
    ui::Frame* Frame1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    ui::Frame* Frame5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    QPushButton* Command9;
    QPushButton* Command10;
    QPushButton* Command4;
    QPushButton* Command12;
    QPushButton* Command11;
    QPushButton* Command5;
    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Timer* Timer1;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Timer1_Timer();
    void Form_DblClick();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command12_Click();
    void Command11_Click();
    void Command5_Click();
    void Command4_Click();

private:
    void saveLaunchCount();
    std::optional<QString> unsavedCount_; // the next count, until saved
    QString timeFormat_;
    qint64 shownSecond_ = -1;
    // Where the left button went down on the background, until a move starts.
    std::optional<QPoint> pressedAt_;
    // Where the mouse holds the window, while the window follows the mouse.
    std::optional<QPoint> dragOffset_;
};

} // namespace app
