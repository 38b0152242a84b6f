// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtPlugin>

class QWidget;

namespace browser {

// What the page area reports to the window that holds it. Every call comes on
// the user-interface thread, between other events.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    // A status text of the engine (the address under the mouse, a load error).
    virtual void StatusTextChange(const QString& text) = 0;
    virtual void ProgressChange(int progress, int maximum) = 0;
    virtual void TitleChange(const QString& text) = 0;
    // A navigation of the page or of a frame in it starts; it is never cancelled.
    virtual void BeforeNavigate2(const QString& address) = 0;
    // A navigation of the page or of a frame in it has committed to `address`.
    virtual void NavigateComplete2(const QString& address) = 0;
    // The page or a frame in it has finished loading.
    virtual void DocumentComplete(const QString& address) = 0;
};

// The page area: a widget with its own page, history and error pages.
class Page {
public:
    virtual ~Page() = default;
    virtual QWidget* widget() = 0;
    // Each returns the empty text when the engine takes the call, and a short
    // reason when it refuses it.
    virtual QString Navigate(const QString& address) = 0;
    virtual QString Stop() = 0;
    // Nothing happens when there is no page to go to.
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
};

// A browser engine, as a loadable module offers it.
class Engine {
public:
    virtual ~Engine() = default;
    // The empty text when pages can be made; otherwise why they cannot.
    virtual QString unavailableReason() const = 0;
    // A blank page inside `parent` that reports to `events`. The page is its
    // widget, owned by `parent`; `events` must outlive it.
    virtual Page* createPage(QWidget* parent, PageEvents* events) = 0;
};

} // namespace browser

#define GRX_BROWSER_ENGINE_IID "org.grx.BrowserEngine/1.0"
Q_DECLARE_INTERFACE(browser::Engine, GRX_BROWSER_ENGINE_IID)
