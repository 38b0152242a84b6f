// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/twips.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ui {

enum class BorderStyle {
    None = 0,        // no border, no caption bar
    FixedSingle = 1, // fixed size, caption and close button only
    Sizable = 2,     // resizable, with minimize and maximize buttons
};

// A top-level window of the program. Its geometry is its client area, in twips.
class Window : public QWidget {
    Q_OBJECT
public:
    Window(const QString& formName, const QString& caption, BorderStyle border, Twips clientArea);
    ~Window() override;

    QString formName() const { return objectName(); }
    BorderStyle borderStyle() const { return border_; }

    // The window's Load handling, run once after it is created from its layout.
    // When the window is first shown, after Load, its Tab order is set by the
    // layout, its unnamed boxes and lists are named (ui/accessibility.h), and
    // the focus goes to the first control Tab stops at.
    virtual void load() {}

    // Closes and discards the window, as its own handlers do when they are done.
    void unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab go to the next and previous control in the Tab order
    // that the user can see (ui::isTabStop), skipping hidden controls and
    // those laid out beyond the window's edge.
    bool focusNextPrevChild(bool next) override;

private:
    // On Wayland, a fixed-size window's caption bar is the program's own
    // (the caption and a close button) above the client area.
    void addCaptionBar();

    BorderStyle border_;
    bool preparedForKeyboard_ = false;
};

// Every window exists at most once. Windows open each other by name, so that
// no window depends on another's code; a name with no window registered yet
// opens nothing.
class WindowRegistry {
public:
    // Makes the window; may make none (nullptr) when it cannot be had, after
    // telling the user why.
    using Factory = std::function<Window*()>;

    static WindowRegistry& instance();

    void registerForm(const QString& formName, Factory factory);
    bool isRegistered(const QString& formName) const;

    // Shows the window: an open one is raised and activated with its contents
    // unchanged; a closed one is created afresh and its Load runs. Never waits.
    Window* open(const QString& formName);
    // The open window of that name, or nullptr.
    Window* find(const QString& formName) const;
    QList<Window*> openWindows() const;
    // Closes every open window (the end of the program).
    void closeAll();

private:
    friend class Window;
    void forget(Window* window);

    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<Window>> open_;
};

// Shorthands for the registry.
inline Window* openForm(const QString& formName) { return WindowRegistry::instance().open(formName); }
inline Window* findForm(const QString& formName) { return WindowRegistry::instance().find(formName); }

// Windows are laid out at 15 twips a logical pixel and fonts at 96 logical
// dots an inch; the toolkit scales both by the screen's device pixel ratio.
// This has it take the screen's own ratio unrounded (1.25 on a 120 dpi
// screen), so that both grow alike: rounded, the remainder would go to the
// fonts alone, and captions would outgrow their controls. Call before the
// application object is made.
void scaleWithTheScreen();

// Ends the program at once: every window closes and the event loop stops.
void endProgram();

// Keeps the top-level `widget` (a fixed-size window or a box) out of the
// maximized and full-screen states: a request for them, such as the maximize
// button of the frame the toolkit draws itself on Wayland, is taken back at
// once, before the window system answers it. A compositor that draws no frame
// for the program would otherwise have the window fill the screen and end the
// program's connection when a window of a fixed size cannot.
void keepOutOfMaximized(QWidget* widget);

// Runs `then` once `widget` has been painted for the first time, when that
// paint is done; never once the widget is gone. For work the first sight of
// a window need not wait for.
void afterFirstPaint(QWidget* widget, std::function<void()> then);

} // namespace ui
