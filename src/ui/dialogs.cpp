// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs.h"

#include "ui/controls.h"
#include "ui/window.h"

#include "files/result.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <utility>

namespace ui {

namespace {

// Lays `layout` out in lines of `width` pixels, breaking between words, or
// anywhere in a word too long for a line (a long path has no blank to break
// at). Gives the height of the lines.
qreal layOut(QTextLayout& layout, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// A message's lines as a text layout breaks them.
QString withLineBreaks(const QString& text) {
    QString shown = text;
    shown.replace(u'\n', QChar::LineSeparator);
    return shown;
}

int heightOf(const QString& text, const QFont& font, int width) {
    QTextLayout layout(withLineBreaks(text), font);
    return int(std::ceil(layOut(layout, width)));
}

// The message of a box that fits on the screen without scrolling: a label, so
// that a screen reader reads it with the box as it opens, wrapped as layOut
// breaks it.
class MessageLabel : public QLabel {
public:
    MessageLabel(const QString& text, QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setText(text);
        // Read word for word: a label's own name drops each '&'.
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QTextLayout layout(withLineBreaks(text()), font());
        layOut(layout, width());
        layout.draw(&painter, QPointF(0, 0));
    }
};

// Wide enough for `box`'s caption in the title bar, which also holds the
// window's icon and its buttons (close, on some desktops minimize and
// maximize as well). The window manager draws the bar in its own font, which
// is often bold: measured in the bold title font.
int titleBarWidth(const QWidget* box) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int bar =
        qMax(box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box), metrics.height() + 8);
    return metrics.horizontalAdvance(box->windowTitle()) + 5 * bar;
}

QRect availableScreen(const QWidget* widget) {
    const QWidget* anchor = widget->parentWidget() ? widget->parentWidget() : widget;
    const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// A message box that always fits on the screen. Its text shows in a label
// wherever it fits; a text taller than the screen allows scrolls in a text
// view instead, and then the box's description carries the text, which a
// screen reader reads as the box opens. The box's own label is kept, hidden,
// so text() still gives the text as it was passed.
class FittingMessageBox : public QMessageBox {
public:
    explicit FittingMessageBox(QWidget* parent) : QMessageBox(parent) {}

    void setFittingText(const QString& text) {
        setTextFormat(Qt::PlainText);
        setText(text);
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!grid || !label || grid->indexOf(label) < 0)
            return; // not the layout this was written for: keep the plain box
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);

        // Natural width up to about half the screen, then wrapped; at most the
        // height that leaves room for the caption, the button and the margins.
        const QRect screen = availableScreen(this);
        const QFontMetrics metrics(font());
        int natural = 0;
        for (const QString& line : text.split(u'\n'))
            natural = qMax(natural, metrics.horizontalAdvance(line));
        const int softLimit = qMax(200, qMin(screen.width() / 2, 500));
        const int width = qMin(natural + 1, softLimit);
        const int height = heightOf(text, font(), width);
        const int maxHeight = qMax(metrics.lineSpacing() * 3, screen.height() - 200);

        QWidget* shown = nullptr;
        if (height <= maxHeight) {
            auto* message = new MessageLabel(text, this);
            message->setFixedSize(width, height);
            shown = message;
        } else {
            shown = scrollingView(text, width, maxHeight);
            setAccessibleDescription(text);
        }
        shown->setObjectName(QStringLiteral("MessageText"));
        label->hide();
        grid->addWidget(shown, row, column, rows, columns);

        // The box is as wide as its title bar needs: the button row holds it open.
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            const QMargins margins = grid->contentsMargins();
            buttons->setMinimumWidth(titleBarWidth(this) - margins.left() - margins.right());
        }
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // Keep the whole frame on the screen.
        const QRect screen = availableScreen(this);
        const QRect frame = frameGeometry();
        const QPoint inside(
            qBound(screen.left(), frame.left(), qMax(screen.left(), screen.right() - frame.width())),
            qBound(screen.top(), frame.top(), qMax(screen.top(), screen.bottom() - frame.height())));
        if (inside != frame.topLeft())
            move(pos() + inside - frame.topLeft());
    }

private:
    QTextEdit* scrollingView(const QString& text, int width, int height) {
        auto* edit = new QTextEdit(this);
        edit->setAccessibleName(QStringLiteral("Message"));
        edit->setReadOnly(true);
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->viewport()->setAutoFillBackground(false);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit->document()->setDocumentMargin(0);
        edit->setPlainText(text);
        edit->setFixedSize(width + edit->verticalScrollBar()->sizeHint().width(), height);
        return edit;
    }
};

// Return and keypad Enter answer a box as the key comes up, not as it goes
// down. The handler goes on as soon as the box is answered, and often opens
// its next box at once; opened while the key is still down, that box comes
// before the key's release, which a screen reader (Orca) takes as the user
// having moved on in it, and it announces neither the box nor its text. A
// release whose press the box never saw (the key that opened the box) does
// nothing, and a held key answers once.
class EnterOnRelease : public QObject {
public:
    // Watches the whole program's events, as the box makes some of its
    // controls only as it opens.
    explicit EnterOnRelease(QDialog* box) : QObject(box), box_(box) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (!widget || (widget != box_ && !box_->isAncestorOf(widget)))
            return false;
        if (key->isAutoRepeat())
            return true;
        if (event->type() == QEvent::KeyPress) {
            down_ = true;
        } else if (down_) {
            down_ = false;
            pressDefaultButton();
        }
        return true;
    }

private:
    // The button Enter presses in a dialog: the focused one, else the default.
    void pressDefaultButton() {
        for (QPushButton* button : box_->findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
    }

    QDialog* box_;
    bool down_ = false;
};

// A modal box never stays minimized: while it is down, every other window of
// the program waits for it, and where the toolkit draws the window frame
// itself (Qt's own decorations on Wayland) the frame offers minimize whatever
// the box's flags say, on a desktop that may have no task bar to bring the
// box back from. Minimized, the box is taken down and shown again at once: a
// fresh window, which the window system shows as it shows any new one.
class NeverMinimized : public QObject {
public:
    explicit NeverMinimized(QDialog* box) : QObject(box), box_(box) { box->installEventFilter(this); }

    // Runs the box modal until it is answered; the result of its exec().
    int exec() {
        QPointer<QDialog> box = box_;
        int result = box->exec();
        // Taken down by us, not answered: shown again.
        while (box && std::exchange(takenDown_, false)) {
            // Shown again in its normal state, not minimized once more.
            box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
            result = box->exec();
        }
        return result;
    }

protected:
    // The state is watched on the box's window: on Wayland the request to
    // minimize changes only the window's state, as the window system never
    // reports it back.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::Show && box_->windowHandle() && !watching_) {
            watching_ = true;
            connect(box_->windowHandle(), &QWindow::windowStateChanged, this, &NeverMinimized::StateChange);
        }
        return false;
    }

private:
    void StateChange(Qt::WindowState state) {
        if (state != Qt::WindowMinimized || pending_)
            return;
        pending_ = true;
        // Not in the middle of the state change itself, and after the window
        // system's own report of it, where it sends one.
        QTimer::singleShot(100, this, &NeverMinimized::bringBack);
    }

    void bringBack() {
        pending_ = false;
        box_->setWindowState(box_->windowState() & ~Qt::WindowMinimized);
        if (QWindow* window = box_->windowHandle())
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        // Answered meanwhile: nothing to bring back.
        if (!box_->isVisible())
            return;
        takenDown_ = true;
        box_->hide(); // ends this exec(); exec() above shows the box again
    }

    QDialog* box_;
    bool watching_ = false;
    bool pending_ = false;
    bool takenDown_ = false;
};

// The window whose handler shows a box, which the box belongs to: the active
// window. Between two boxes of one handler the window may not be active again
// yet (the box before has only just closed), so the window found last stands in.
QWidget* handlerWindow() {
    static QPointer<QWidget> last;
    QWidget* active = QApplication::activeWindow();
    if ((!active || !active->isVisible()) && QApplication::focusWidget())
        active = QApplication::focusWidget()->window();
    if (active && active->isVisible())
        last = active;
    return last && last->isVisible() ? last.data() : nullptr;
}

class QtDialogs : public DialogBackend {
public:
    // The boxes are made on the heap and watched: should their window go while
    // they are open, the box goes with it and is not deleted twice.
    QString inputBox(const QString& question) override {
        QPointer<QInputDialog> box = new QInputDialog(handlerWindow());
        box->setObjectName("InputBox");
        box->setWindowTitle(applicationTitle());
        box->setWindowModality(Qt::ApplicationModal);
        box->setInputMode(QInputDialog::TextInput);
        box->setLabelText(question);
        box->setTextValue(QString());
        if (auto* answer = box->findChild<QLineEdit*>())
            keepOnOneLine(answer);
        if (auto* buttons = box->findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setDefault(true); // Enter in the answer field is OK
        box->setMinimumWidth(titleBarWidth(box));
        new EnterOnRelease(box);
        keepOutOfMaximized(box);
        const bool accepted = (new NeverMinimized(box))->exec() == QDialog::Accepted;
        const QString answer = box && accepted ? box->textValue() : QString();
        delete box;
        return answer;
    }

    void messageBox(const QString& text) override {
        QPointer<FittingMessageBox> box = new FittingMessageBox(handlerWindow());
        box->setObjectName("MessageBox");
        box->setWindowTitle(applicationTitle());
        box->setWindowModality(Qt::ApplicationModal);
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        box->setFittingText(text);
        new EnterOnRelease(box);
        keepOutOfMaximized(box);
        (new NeverMinimized(box))->exec();
        delete box;
    }
};

QtDialogs& qtDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

DialogBackend* current = nullptr;

DialogBackend& backend() { return current ? *current : qtDialogs(); }

} // namespace

QString applicationTitle() { return QStringLiteral("GRX 4.0"); }

QString inputBox(const QString& question) { return backend().inputBox(question); }

void messageBox(const QString& text) { backend().messageBox(text); }

bool succeeded(const files::Result& result) {
    if (!result)
        messageBox(result.error);
    return result.ok;
}

DialogBackend* setDialogBackend(DialogBackend* b) {
    DialogBackend* previous = current;
    current = b;
    return previous;
}

} // namespace ui
