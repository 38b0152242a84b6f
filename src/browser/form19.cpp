// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form19.h"

#include "browser/engineloader.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/timer.h"

#include <QLineEdit>
#include <QPushButton>

namespace browser {

// Runs the browser window: a page widget made by the loaded engine, with an address box, buttons
// and a status label around it. Control goes out through the button slots, which call the page,
// and comes back through the page's event calls, which the window receives itself. Those events
// and refused calls share Label1, so the latest text replaces the one before. makeForm19 is the
// way in, as the constructor needs an engine that has already been loaded.
Form19::Form19(Engine& engine)
    : ui::Window("Form19", "GRX Webbrowser", ui::BorderStyle::FixedSingle, {615, 1395, 8820, 6345}) {
    // The window is both the parent that owns the page and the receiver of its events. Label1 and
    // Text1 are not set yet, which is fine because the engine reports only between other events,
    // not from inside this call.
    page_ = engine.createPage(this, this);
    WebBrowser1 = page_->widget();
    WebBrowser1->setObjectName("WebBrowser1");
    // clang-format off
    //                                  name        caption or text   left   top  width height
    Text1    = ui::textBox(this,       "Text1",    kDefaultAddress,   {0,      0, 3975,  285});
    Command1 = ui::commandButton(this, "Command1", "GO!",             {4080,   0,  855,  255});
    Command2 = ui::commandButton(this, "Command2", "STOP!",           {5040,   0,  855,  255});
    Command3 = ui::commandButton(this, "Command3", "BACK!",           {6000,   0,  855,  255});
    Command4 = ui::commandButton(this, "Command4", "FOWARD",          {6960,   0,  855,  255});
    Command5 = ui::commandButton(this, "Command5", "SEARCH!",         {7920,   0,  855,  255});
    WebBrowser1->setGeometry(ui::Twips{                               0,    360, 8775, 5655}.pixels());
    Label1   = ui::label(this,         "Label1",   "",                {0,   6000, 8775,  375});
    Timer1   = new ui::Timer(this,     "Timer1",   100);
    // clang-format on
    Text1->setAccessibleName("Address");

    connect(Command1, &QPushButton::clicked, this, &Form19::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form19::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form19::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form19::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form19::Command5_Click);
    connect(Timer1, &QTimer::timeout, this, &Form19::Timer1_Timer);
}

Form19::~Form19() {
    // The page goes first, so that none of its events reaches a window that is
    // half torn down.
    delete WebBrowser1;
}

// An empty reason means the engine took the call, so the label keeps its current status.
void Form19::showRefusal(const QString& reason) {
    if (!reason.isEmpty())
        Label1->setText(reason);
}

void Form19::Command1_Click() { showRefusal(page_->Navigate(Text1->text())); }

void Form19::Command2_Click() { showRefusal(page_->Stop()); }

void Form19::Command3_Click() { page_->GoBack(); }

void Form19::Command4_Click() { page_->GoForward(); }

// Text1 is left alone here; it changes once the navigation commits and NavigateComplete2 runs.
void Form19::Command5_Click() { showRefusal(page_->Navigate(kSearchPage)); }

void Form19::Timer1_Timer() {
    Label1->setText(QString());
    if (Label1->text().isEmpty())
        Timer1->setIntervalMs(0);
}

void Form19::StatusTextChange(const QString& text) { Label1->setText(text); }

// The maximum is ignored: 40 of 100 shows as "40".
void Form19::ProgressChange(int progress, int) { Label1->setText(QString::number(progress)); }

void Form19::TitleChange(const QString& text) { setWindowTitle(text); }

void Form19::BeforeNavigate2(const QString&) { Label1->setText("Loading...."); }

// Frames report here too, so the address box shows whichever navigation committed last.
void Form19::NavigateComplete2(const QString& address) {
    Label1->setText("Document Done");
    Text1->setText(address);
}

void Form19::DocumentComplete(const QString&) { Label1->setText("Document Done"); }

// Returns null when no engine can be had, so the caller must check. Later windows get the same
// engine, which loadEngine keeps for the whole run.
ui::Window* makeForm19() {
    const LoadedEngine loaded = loadEngine();
    if (!ui::succeeded(loaded))
        return nullptr;
    return new Form19(*loaded.value);
}

} // namespace browser
