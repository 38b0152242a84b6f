// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window.h"

#include "ui/accessibility.h"
#include "ui/controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace ui {

namespace {

// Where the program draws the caption bar of its fixed-size windows itself:
// on Wayland, where Qt's own frame offers maximize and minimize to every
// window and cuts a narrow window's caption down to a letter or two.
bool ownCaptionBar(BorderStyle border) {
    return border == BorderStyle::FixedSingle && QGuiApplication::platformName() == u"wayland";
}

// The caption bar of a fixed-size window: its whole caption, wrapped where
// the window is narrow, and a close button; pressed, it moves the window.
class CaptionBar : public QWidget {
public:
    explicit CaptionBar(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("CaptionBar"));
        setAutoFillBackground(true);
        QPalette bar = palette();
        bar.setColor(QPalette::Window, bar.color(QPalette::Window).darker(115));
        setPalette(bar);
        caption_ = new QLabel(window->windowTitle(), this);
        caption_->setObjectName(QStringLiteral("Caption"));
        caption_->setWordWrap(true);
        caption_->setAlignment(Qt::AlignCenter);
        caption_->setTextFormat(Qt::PlainText);
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("CloseButton"));
        close->setText(QStringLiteral("\u2715"));
        close->setAccessibleName(QStringLiteral("Close"));
        close->setToolTip(QStringLiteral("Close"));
        close->setAutoRaise(true);
        // Not a Tab stop: the window's controls keep their order.
        close->setFocusPolicy(Qt::NoFocus);
        connect(close, &QToolButton::clicked, window, &QWidget::close);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 2, 2, 2);
        row->addWidget(caption_, 1);
        row->addWidget(close, 0, Qt::AlignTop);
        const int height = qMax(close->sizeHint().height(),
                                caption_->heightForWidth(window->width() - close->sizeHint().width() - 10)) +
                           4;
        setGeometry(0, 0, window->width(), height);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange)
            caption_->setText(static_cast<QWidget*>(watched)->windowTitle());
        return false;
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    QLabel* caption_;
};

Qt::WindowFlags flagsFor(BorderStyle border) {
    if (ownCaptionBar(border))
        return Qt::Window | Qt::FramelessWindowHint;
    switch (border) {
    case BorderStyle::None:
        return Qt::Window | Qt::FramelessWindowHint;
    case BorderStyle::FixedSingle:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    case BorderStyle::Sizable:
        break;
    }
    return Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
           Qt::WindowCloseButtonHint;
}

// Takes a widget's window back out of the maximized and full-screen states.
// The window system may answer the request with a configure of its own
// size, which the window must then take: a compositor that gets a surface of
// another size for a maximized window ends the connection. So, as the
// request goes out, the widget's largest size is lifted; once the window
// system reports the state, the normal state is asked for; once that is
// reported, the widget's own size is put back. The window exists only once
// the widget is first shown. Meanwhile the widget's layout requests are held
// back: a message box answers one by fixing its size again, and a layout
// with a size constraint sets its largest size again, either of which would
// cut the window below the configured size before or while it is maximized.
class OutOfMaximized : public QObject {
public:
    explicit OutOfMaximized(QWidget* widget) : QObject(widget), widget_(widget) {
        widget->installEventFilter(this);
        watch(widget->windowHandle());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watch(widget_->windowHandle());
        } else if ((event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize) &&
                   lifted_) {
            // Queued: not in the middle of the window system's own change.
            QTimer::singleShot(0, this, &OutOfMaximized::StateChange);
        }
        return false;
    }

private:
    static constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;

    void watch(QWindow* window) {
        if (!window || window == watched_)
            return;
        watched_ = window;
        // Direct: the largest size is lifted before the window system can answer.
        connect(window, &QWindow::windowStateChanged, this, &OutOfMaximized::Request, Qt::DirectConnection);
    }

    // Holds back a widget's layout requests until released, and then posts
    // one if any was held. It watches the whole program's events, as the
    // widget's layout sees them before the widget's own filters do. The
    // layout's size constraint is off meanwhile: activated by a resize, it
    // would set the widget's sizes again.
    class LayoutHold : public QObject {
    public:
        explicit LayoutHold(QWidget* widget) : QObject(widget), widget_(widget), layout_(widget->layout()) {
            qApp->installEventFilter(this);
            if (layout_) {
                constraint_ = layout_->sizeConstraint();
                layout_->setSizeConstraint(QLayout::SetNoConstraint);
            }
        }
        // Not on deletion, which may come as the widget itself goes.
        void release() {
            qApp->removeEventFilter(this);
            if (layout_)
                layout_->setSizeConstraint(constraint_);
            if (held_ && widget_)
                QCoreApplication::postEvent(widget_, new QEvent(QEvent::LayoutRequest));
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched != widget_ || event->type() != QEvent::LayoutRequest)
                return false;
            held_ = true;
            return true;
        }

    private:
        QPointer<QWidget> widget_;
        QPointer<QLayout> layout_;
        QLayout::SizeConstraint constraint_ = QLayout::SetDefaultConstraint;
        bool held_ = false;
    };

    void Request() {
        if (!watched_ || !(watched_->windowStates() & kFilling) || lifted_)
            return;
        lifted_ = true;
        hold_ = new LayoutHold(widget_);
        maximum_ = widget_->maximumSize();
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    void StateChange() {
        if (!lifted_)
            return;
        if (widget_->windowState() & kFilling) {
            filled_ = true;
            widget_->setWindowState(widget_->windowState() & ~kFilling);
        } else if (filled_ && (!watched_ || !(watched_->windowStates() & kFilling)) &&
                   widget_->width() <= maximum_.width() && widget_->height() <= maximum_.height()) {
            // Only once the window system has reported the state asked for, and
            // then given the window its normal size back: a report of an
            // earlier state may come first, and the state changes here at once.
            lifted_ = filled_ = false;
            widget_->setMaximumSize(maximum_);
            if (hold_)
                hold_->release();
            delete hold_;
        }
    }

    QWidget* widget_;
    QPointer<QWindow> watched_;
    QPointer<LayoutHold> hold_;
    bool lifted_ = false;
    bool filled_ = false;
    QSize maximum_;
};

} // namespace

void scaleWithTheScreen() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void keepOutOfMaximized(QWidget* widget) { new OutOfMaximized(widget); }

Window::Window(const QString& formName, const QString& caption, BorderStyle border, Twips clientArea)
    : QWidget(nullptr, flagsFor(border)), border_(border) {
    setObjectName(formName);
    // A screen reader reads the window by its caption as it is now.
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Controls without a font of their own take the window's, not the desktop's.
    setFont(defaultFont());
    const QRect r = clientArea.pixels();
    setGeometry(r);
    if (border == BorderStyle::FixedSingle) {
        setFixedSize(r.size());
        keepOutOfMaximized(this);
    }
}

Window::~Window() { WindowRegistry::instance().forget(this); }

void Window::unload() { close(); }

void Window::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Forget the window as soon as it is closed, so that opening it again
    // right away creates a fresh one even before this one is deleted.
    if (event->isAccepted())
        WindowRegistry::instance().forget(this);
}

void Window::showEvent(QShowEvent* event) {
    if (!preparedForKeyboard_) {
        preparedForKeyboard_ = true;
        if (ownCaptionBar(border_))
            addCaptionBar();
        orderTabsByLayout(this);
        nameUnnamedControls(this);
        // Qt would give the focus to the first control of the chain that takes
        // it, seen or not.
        if (!isTabStop(focusWidget()))
            focusNextPrevChild(true);
    }
    QWidget::showEvent(event);
}

void Window::addCaptionBar() {
    // Every control is laid out by now: each moves down by the bar's height,
    // and the window grows by it, so the client area keeps its size.
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto* bar = new CaptionBar(this);
    for (QWidget* control : controls)
        if (!control->isWindow())
            control->move(control->x(), control->y() + bar->height());
    setFixedSize(width(), height() + bar->height());
    bar->show();
    bar->raise();
}

bool Window::focusNextPrevChild(bool next) {
    QWidget* const from = focusWidget() ? focusWidget() : this;
    QWidget* to = nullptr;
    // The chain is a ring through every widget of the window. Going back, the
    // last stop met before coming round is the previous one.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() != this || !isTabStop(w))
            continue;
        to = w;
        if (next)
            break;
    }
    if (!to && isTabStop(from))
        return true; // the only stop keeps the focus
    if (!to)
        return false;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerForm(const QString& formName, Factory factory) {
    factories_.insert(formName, std::move(factory));
}

bool WindowRegistry::isRegistered(const QString& formName) const { return factories_.contains(formName); }

Window* WindowRegistry::open(const QString& formName) {
    if (Window* w = find(formName)) {
        if (w->isMinimized())
            w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    const auto factory = factories_.constFind(formName);
    if (factory == factories_.cend())
        return nullptr;
    Window* w = (*factory)();
    if (!w)
        return nullptr;
    open_.insert(formName, w);
    w->load();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

Window* WindowRegistry::find(const QString& formName) const { return open_.value(formName).data(); }

QList<Window*> WindowRegistry::openWindows() const {
    QList<Window*> windows;
    for (const auto& w : open_)
        if (w)
            windows.append(w.data());
    return windows;
}

void WindowRegistry::closeAll() {
    const QList<Window*> windows = openWindows();
    for (Window* w : windows) {
        // Deleted later: the click that ends the program may come from one of them.
        forget(w);
        w->hide();
        w->deleteLater();
    }
}

void WindowRegistry::forget(Window* window) {
    for (auto it = open_.begin(); it != open_.end();) {
        if (it.value() == window || it.value().isNull())
            it = open_.erase(it);
        else
            ++it;
    }
}

namespace {

// Watches a widget for its first paint.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> then) : QObject(widget), then_(std::move(then)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the paint is done first.
            QTimer::singleShot(0, watched, std::move(then_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

void afterFirstPaint(QWidget* widget, std::function<void()> then) {
    new FirstPaintWatch(widget, std::move(then));
}

void endProgram() {
    WindowRegistry::instance().closeAll();
    QCoreApplication::quit();
}

} // namespace ui
