// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/form1.h"

#include "app/launchcounter.h"
#include "app/windows/banner.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <utility>

namespace app {

namespace {

const QString kCounterFile = QStringLiteral("data.dat");

ui::Look frameLook() {
    ui::Look look = ui::withFont("Arial", 12);
    look.background = ui::kBlack;
    look.foreground = ui::kLightGrey;
    return look;
}

ui::Look buttonLook() { return ui::withFont("Arial", 8.25); }

ui::Look labelLook(const QColor& colour, qreal pointSize,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    ui::Look look = ui::withFont("Arial", pointSize);
    look.foreground = colour;
    look.alignment = alignment;
    look.transparent = true;
    return look;
}

// The system's time format with hours, minutes and seconds, without the time
// zone: each word of "t" letters goes, with the blanks before it.
QString timeFormatWithSeconds() {
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    const auto inWord = [&format](qsizetype i) {
        return i >= 0 && i < format.size() && (format[i].isLetterOrNumber() || format[i] == u'_');
    };
    QString kept;
    kept.reserve(format.size());
    for (qsizetype i = 0; i < format.size();) {
        qsizetype end = i;
        while (end < format.size() && format[end] == u't')
            ++end;
        if (end > i && !inWord(i - 1) && !inWord(end)) {
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            i = end;
        } else {
            kept.append(format[i++]);
        }
    }
    return kept.trimmed();
}

// Wayland leaves the placing of windows to the compositor; elsewhere a window
// can follow the mouse by moving itself.
bool programPlacesWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
// Milliseconds until just after the next second of the system clock.
int msToNextSecond() { return int(1000 - QDateTime::currentMSecsSinceEpoch() % 1000) + 1; }

} // namespace

Form1::Form1()
    : ui::Window("Form1", "GRX 4.0 - Tavrin", ui::BorderStyle::None, {2115, 1680, 4065, 4320}),
      timeFormat_(timeFormatWithSeconds()) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::kBlack);
    setPalette(pal);
    setAutoFillBackground(true);

    ui::Look black;
    black.background = ui::kBlack;
    // clang-format off
    //                                  name         caption              left   top  width height
    Picture1  = ui::pictureBox(this,    "Picture1",                       {120,  -960, 3855, 2415}, black);
    Frame2    = ui::frame(Picture1,     "Frame2",    "Frame2",            {3960,  960,   15,  615});
    Frame3    = ui::frame(Picture1,     "Frame3",    "Frame3",            {2040, 2280,  855,   15});
    Frame4    = ui::frame(Picture1,     "Frame4",    "Frame4",            {2160, 2280,  615,   15});
    Frame1    = ui::frame(this,         "Frame1",    "Game Options",      {0,    1320, 1935, 1815}, frameLook());
    Command1  = ui::commandButton(Frame1, "Command1",  "New Wrestler",    {120,   360, 1575,  375}, buttonLook());
    Command2  = ui::commandButton(Frame1, "Command2",  "Continue Career", {120,   840, 1575,  375}, buttonLook());
    Command3  = ui::commandButton(Frame1, "Command3",  "Arenas",          {120,  1320, 1575,  375}, buttonLook());
    Frame5    = ui::frame(this,         "Frame5",    "E-fed Options",     {2040, 1320, 2175, 2775}, frameLook());
    Command6  = ui::commandButton(Frame5, "Command6",  "Efed Attributes", {240,   360, 1575,  375}, buttonLook());
    Command7  = ui::commandButton(Frame5, "Command7",  "Rosters",         {240,   840, 1575,  375}, buttonLook());
    Command8  = ui::commandButton(Frame5, "Command8",  "Gimmicks",        {240,  1320, 1575,  375}, buttonLook());
    Command9  = ui::commandButton(Frame5, "Command9",  "Matches",         {240,  1800, 1575,  375}, buttonLook());
    Command10 = ui::commandButton(Frame5, "Command10", "Others",          {240,  2280, 1575,  375}, buttonLook());
    Command4  = ui::commandButton(this,   "Command4",  "Exit GRX 4.0",    {0,    3240,  975,  375}, buttonLook());
    Command12 = ui::commandButton(this,   "Command12", "Web Browser",     {960,  3240,  975,  375}, buttonLook());
    Command11 = ui::commandButton(this,   "Command11", "Help File",       {0,    3600, 1935,  255}, buttonLook());
    Command5  = ui::commandButton(this,   "Command5",  "Reset",           {1200, 3840,  735,  255}, buttonLook());
    Label1    = ui::label(this,         "Label1",    "Counter",           {-240, 3840, 1575,  255}, labelLook(ui::kLightGrey, 11.25, Qt::AlignHCenter | Qt::AlignTop));
    Label2    = ui::label(this,         "Label2",    "Label2",            {0,    4080, 1455,  255}, labelLook(ui::kRed, 8.25));
    Label3    = ui::label(this,         "Label3",    "Label3",            {1560, 4080, 1335,  255}, labelLook(ui::kRed, 8.25));
    Label4    = ui::label(this,         "Label4",    "Label4",            {3000, 4080, 1215,  255}, labelLook(ui::kRed, 8.25));
    // clang-format on
    // Labels lie beneath the buttons and frames they touch, so that "Counter"
    // and the count never take a click meant for "Reset" or "Help File".
    for (ui::Label* label : {Label1, Label2, Label3, Label4})
        label->lower();
    Picture1->setPicture(bannerPicture());
    // Read as the words the banner shows.
    Picture1->setAccessibleName("GRX 4.0");
    // The labels change only on the second, so the clock's timer is armed for
    // the next second boundary at every tick instead of ticking every few ms.
    Timer1 = new ui::Timer(this, "Timer1", msToNextSecond());
    Timer1->setTimerType(Qt::PreciseTimer);

    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    // The banner, both frames and the background itself minimize the window.
    for (ui::Surface* surface : std::initializer_list<ui::Surface*>{Picture1, Frame1, Frame5})
        connect(surface, &ui::Surface::DblClick, this, &Form1::Form_DblClick);

    // Every button's Click, in the order of the window's handler table.
    // clang-format off
    connect(Command1,  &QPushButton::clicked, this, &Form1::Command1_Click);  // "New Wrestler"     opens Form2
    connect(Command2,  &QPushButton::clicked, this, &Form1::Command2_Click);  // "Continue Career"  a message, then Form14
    connect(Command3,  &QPushButton::clicked, this, &Form1::Command3_Click);  // "Arenas"           opens Form3
    connect(Command6,  &QPushButton::clicked, this, &Form1::Command6_Click);  // "Efed Attributes"  opens Form6
    connect(Command7,  &QPushButton::clicked, this, &Form1::Command7_Click);  // "Rosters"          opens Form4
    connect(Command8,  &QPushButton::clicked, this, &Form1::Command8_Click);  // "Gimmicks"         opens Form5
    connect(Command9,  &QPushButton::clicked, this, &Form1::Command9_Click);  // "Matches"          opens Form11
    connect(Command10, &QPushButton::clicked, this, &Form1::Command10_Click); // "Others"           opens Form7
    connect(Command12, &QPushButton::clicked, this, &Form1::Command12_Click); // "Web Browser"      opens Form19
    connect(Command11, &QPushButton::clicked, this, &Form1::Command11_Click); // "Help File"        a message
    connect(Command5,  &QPushButton::clicked, this, &Form1::Command5_Click);  // "Reset"            the counter reset
    connect(Command4,  &QPushButton::clicked, this, &Form1::Command4_Click);  // "Exit GRX 4.0"     ends the program
    // clang-format on
}

void Form1::load() {
    const LaunchCount count = readLaunchCounter(kCounterFile);
    Label2->setText(count.shown);
    // Saved once the window is drawn: the save waits for the disk to take
    // it, which the window need not wait for. Saved anyway if the window or
    // the program ends first.
    unsavedCount_ = count.next;
    ui::afterFirstPaint(this, [this] { saveLaunchCount(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Form1::saveLaunchCount);
    Timer1_Timer();
}

Form1::~Form1() { saveLaunchCount(); }

void Form1::saveLaunchCount() {
    if (const std::optional<QString> next = std::exchange(unsavedCount_, std::nullopt))
        app::saveLaunchCount(kCounterFile, *next);
}

void Form1::Timer1_Timer() {
    Timer1->setIntervalMs(msToNextSecond());
    // A tick that comes a little early, within the second already shown, changes nothing.
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second == shownSecond_)
        return;
    shownSecond_ = second;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    Label3->setText(locale.toString(now.time(), timeFormat_));
    Label4->setText(locale.toString(now.date(), QLocale::ShortFormat));
}

void Form1::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The move starts once the mouse has moved a little with the button held,
    // so that a double-click on the background still reaches the window.
    pressedAt_ = event->globalPosition().toPoint();
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->globalPosition().toPoint();
    if (pressedAt_ && (at - *pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        const QPoint pressed = *pressedAt_;
        pressedAt_.reset();
        // The window follows the mouse itself, so the pressed point stays under
        // it from the press on. A window system's own move would start where
        // the mouse is now and lose the distance already moved; it is used only
        // where a program cannot place its windows.
        if (!programPlacesWindows() && windowHandle() && windowHandle()->startSystemMove())
            return;
        dragOffset_ = pressed - frameGeometry().topLeft();
        grabMouse();
    }
    if (dragOffset_)
        move(at - *dragOffset_);
}

void Form1::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressedAt_.reset();
    if (dragOffset_) {
        dragOffset_.reset();
        releaseMouse();
    }
}

void Form1::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button's double-click minimizes.
    if (event->button() == Qt::LeftButton)
        Form_DblClick();
}

void Form1::closeEvent(QCloseEvent* event) {
    // Only "Exit GRX 4.0" ends the program; the window system's close request
    // would leave the program running with no window to end it from.
    event->ignore();
}

void Form1::Form_DblClick() { setWindowState(windowState() | Qt::WindowMinimized); }

void Form1::Command1_Click() { ui::openForm("Form2"); }

void Form1::Command2_Click() {
    ui::messageBox("This Career is not operational yet,it is just a showcase demo.");
    ui::openForm("Form14");
}

void Form1::Command3_Click() { ui::openForm("Form3"); }
void Form1::Command6_Click() { ui::openForm("Form6"); }
void Form1::Command7_Click() { ui::openForm("Form4"); }
void Form1::Command8_Click() { ui::openForm("Form5"); }
void Form1::Command9_Click() { ui::openForm("Form11"); }
void Form1::Command10_Click() { ui::openForm("Form7"); }
void Form1::Command12_Click() { ui::openForm("Form19"); }

void Form1::Command11_Click() { ui::messageBox("Not Yet Implented!"); }

void Form1::Command5_Click() {
    // The label keeps the count read at this start; the new count shows at
    // the next. A count not yet saved is this start's: "1" takes its place.
    unsavedCount_.reset();
    if (!ui::succeeded(resetLaunchCounter(kCounterFile)))
        return;
    ui::messageBox("The reseted counter will not be in effect, until you unload, and reload this form");
}

void Form1::Command4_Click() { ui::endProgram(); }

} // namespace app
