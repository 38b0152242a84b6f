// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browserengine.h"
#include "ui/window.h"

class QLineEdit;
class QPushButton;

namespace ui {
class Label;
class Timer;
} // namespace ui

namespace browser {

// The default address of the address box, and the search page "SEARCH!" opens.
inline const QString kDefaultAddress = QStringLiteral("en.wikipedia.org");
inline const QString kSearchPage = QStringLiteral("https://duckduckgo.com/");

// The browser window: an address box, five buttons, the engine's page area and
// a status line. It drives the page and reflects the page's events into the
// status line, the address box and its own caption.
class Form19 : public ui::Window, private PageEvents {
    Q_OBJECT
public:
    explicit Form19(Engine& engine);
    ~Form19() override;

    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QWidget* WebBrowser1;
    ui::Label* Label1;
    ui::Timer* Timer1;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Timer1_Timer();

private:
    // The events of WebBrowser1.
    void StatusTextChange(const QString& text) override;
    void ProgressChange(int progress, int maximum) override;
    void TitleChange(const QString& text) override;
    void BeforeNavigate2(const QString& address) override;
    void NavigateComplete2(const QString& address) override;
    void DocumentComplete(const QString& address) override;

    // Shows why the engine refused a call; an accepted call shows nothing.
    void showRefusal(const QString& reason);

    Page* page_;
};

// Opens the browser engine and makes the window; when the engine cannot be
// had, says why in a message box and makes none.
ui::Window* makeForm19();

} // namespace browser
