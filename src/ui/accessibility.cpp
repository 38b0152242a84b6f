// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include "ui/controls.h"
#include "ui/filelistbox.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace ui {

namespace {

// Tops this close (in pixels) count as one row: layouts line controls up by
// hand, a twip or two apart.
constexpr int kRowSlack = 2;
// How far (in pixels) a label may stand from the control it names.
constexpr int kLabelGap = 16;

QList<QWidget*> childControls(const QWidget* container) {
    QList<QWidget*> children;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            children.append(child);
    return children;
}

// The children of `container` in rows by top edge, each row left to right.
QList<QWidget*> inRows(const QWidget* container) {
    QList<QWidget*> children = childControls(container);
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (auto row = children.begin(); row != children.end();) {
        const int top = (*row)->y();
        const auto end =
            std::find_if(row, children.end(), [top](const QWidget* w) { return w->y() - top > kRowSlack; });
        std::stable_sort(row, end, [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        row = end;
    }
    return children;
}

bool takesTabFocus(const QWidget* widget) { return widget->focusPolicy() & Qt::TabFocus; }

void appendInLayoutOrder(const QWidget* container, QList<QWidget*>& chain) {
    for (QWidget* child : inRows(container)) {
        if (takesTabFocus(child))
            chain.append(child);
        else
            appendInLayoutOrder(child, chain);
    }
}

// Controls that show no caption of their own.
bool needsName(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const PictureBox*>(widget);
}

// A name the window gave the control itself.
bool hasOwnName(const QWidget* widget) { return !widget->accessibleName().isEmpty(); }

enum class Side { Left, Above };

// The text of the label nearest to `control` on `side`, when no other control
// stands between them and it is close enough to belong to it.
QString labelBeside(const QWidget* control, Side side) {
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return {};
    const QRect c = control->geometry();
    const QWidget* nearest = nullptr;
    int nearestGap = std::numeric_limits<int>::max();
    for (const QWidget* other : childControls(parent)) {
        if (other == control || other->isHidden())
            continue;
        const QRect o = other->geometry();
        // Beside it, and not around it: the other control ends before the
        // middle of this one.
        const bool beside = side == Side::Left ? o.top() <= c.bottom() && o.bottom() >= c.top() &&
                                                     o.center().x() < c.left() && o.right() < c.center().x()
                                               : o.left() <= c.right() && o.right() >= c.left() &&
                                                     o.center().y() < c.top() && o.bottom() < c.center().y();
        if (!beside)
            continue;
        const int gap = std::max(0, side == Side::Left ? c.left() - o.right() - 1 : c.top() - o.bottom() - 1);
        if (gap < nearestGap) {
            nearest = other;
            nearestGap = gap;
        }
    }
    const auto* label = qobject_cast<const QLabel*>(nearest);
    if (!label || nearestGap > kLabelGap)
        return {};
    return label->text().trimmed();
}

QString layoutText(const QWidget* control) {
    QString text = control->property(kLayoutText).toString().trimmed();
    if (text.isEmpty())
        if (const auto* box = qobject_cast<const QLineEdit*>(control))
            text = box->placeholderText().trimmed();
    return text;
}

// The caption of the innermost frame the control sits in: one that holds it,
// or one laid out around it in the same container.
QString frameCaption(const QWidget* control, const QWidget* window) {
    for (const QWidget* w = control; w && w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        const Frame* around = nullptr;
        for (const QWidget* other : childControls(parent)) {
            const auto* frame = qobject_cast<const Frame*>(other);
            if (frame && frame != w && !frame->shownCaption().trimmed().isEmpty() &&
                frame->geometry().contains(w->geometry()) &&
                (!around || around->geometry().contains(frame->geometry())))
                around = frame;
        }
        if (around)
            return around->shownCaption().trimmed();
        if (const auto* frame = qobject_cast<const Frame*>(parent);
            frame && !frame->shownCaption().trimmed().isEmpty())
            return frame->shownCaption().trimmed();
    }
    return {};
}

ListNames& listNames() {
    static ListNames names;
    return names;
}

// What a file list lists, by the record kind of its pattern.
QString listedFiles(const QWidget* control) {
    const auto* list = qobject_cast<const FileListBox*>(control);
    if (!list || !listNames())
        return {};
    return listNames()(list->pattern());
}

} // namespace

void setListNames(ListNames names) { listNames() = std::move(names); }

namespace {

QString nameFor(const QWidget* control, const QWidget* window) {
    for (const QString& name : {labelBeside(control, Side::Left), labelBeside(control, Side::Above),
                                layoutText(control), frameCaption(control, window), listedFiles(control)})
        if (!name.isEmpty())
            return name;
    return {};
}

// Whether some part of `control` lies inside its window's client area, once
// clipped by each container on the way up.
bool showsInsideWindow(const QWidget* control) {
    QRect shown = control->rect();
    for (const QWidget* c = control; !c->isWindow(); c = c->parentWidget()) {
        const QWidget* parent = c->parentWidget();
        if (!parent)
            return false;
        shown.translate(c->pos());
        shown &= parent->rect();
        if (shown.isEmpty())
            return false;
    }
    return true;
}

void nameIn(QWidget* container, const QWidget* window) {
    for (QWidget* child : childControls(container)) {
        if (needsName(child)) {
            if (!hasOwnName(child))
                child->setAccessibleName(nameFor(child, window));
            // A picture box is a container too; the others are single controls.
            if (!qobject_cast<PictureBox*>(child))
                continue;
        }
        nameIn(child, window);
    }
}

// What a screen reader reads of a one-line text box: the text interface
// Qt gives a line edit, but with its text as one run of attributes (a line
// edit shows all its text in one font and colour), where Qt reports a run of
// no length at each offset.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        QString text = which == QAccessible::Value ? shown() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(which);
        if (text.isEmpty() && which == QAccessible::Description)
            text = box()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text which, const QString& text) override {
        if (which == QAccessible::Value)
            box()->setText(text);
        else
            QAccessibleWidget::setText(which, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !box()->hasSelectedText())
            return;
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return startOffset > endOffset ? QString() : shown().mid(startOffset, endOffset - startOffset);
    }
    // A hidden text gives no words or lines away; -2 is the cursor's offset.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        if (hidden(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(at(offset), type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        if (hidden(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAfterOffset(at(offset), type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        if (hidden(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAtOffset(at(offset), type, startOffset, endOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    // Measured from the cursor, the one place in the text the box tells.
    QRect characterRect(int offset) const override {
        const QString text = box()->displayText();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(box()->font());
        const QRect cursor = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = cursor.x() + metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(box()->cursorPosition()));
        const QRect r(x, cursor.y(), metrics.horizontalAdvance(text.mid(offset, 1)), cursor.height());
        return QRect(box()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }
    // One run: the whole text, of the box's one look.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override {
        box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        box()->setText(box()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    // The text as a reader may have it: a password box's only as its stars.
    QString shown() const {
        return box()->echoMode() == QLineEdit::Normal ? box()->text() : box()->displayText();
    }
    bool hidden(int* startOffset, int* endOffset) const {
        if (box()->echoMode() == QLineEdit::Normal)
            return false;
        *startOffset = *endOffset = -1;
        return true;
    }
    int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

QAccessibleInterface* textBoxAccessible(const QString& className, QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    if (!box || className != QLatin1String("QLineEdit"))
        return nullptr;
    return new TextBoxAccessible(box);
}

// Tabbing into a one-line box selects its text, and leaving it takes the
// selection away, both before the screen reader hears of the focus. It reads
// each of those changes as news ("Johnny Blaze selected", "Text unselected")
// besides reading the focused box, name, role and text, as the focus comes:
// so the selection changes a box makes as it takes or loses the focus are
// not reported. A selection the user makes in the focused box still is.
class FocusSelections : public QObject {
public:
    static void install() {
        static FocusSelections* filter = nullptr;
        if (filter)
            return;
        filter = new FocusSelections(qApp);
        qApp->installEventFilter(filter);
        next_ = QAccessible::installUpdateHandler(&FocusSelections::update);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
            qobject_cast<QLineEdit*>(watched)) {
            quiet_.append(watched);
            // The box changes its selection as it handles this very event.
            QTimer::singleShot(0, this, [] { quiet_.clear(); });
        }
        return false;
    }

private:
    using QObject::QObject;

    static void update(QAccessibleEvent* event) {
        if (event->type() == QAccessible::TextSelectionChanged && quiet_.contains(event->object()))
            return;
        if (next_) {
            next_(event);
            return;
        }
        // On to the screen reader, as Qt does when no handler is installed.
        const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(self);
    }

    static inline QAccessible::UpdateHandler next_ = nullptr;
    static inline QList<QPointer<QObject>> quiet_;
};

} // namespace

void installAccessibleTextBoxes() {
    QAccessible::installFactory(textBoxAccessible);
    FocusSelections::install();
}

void orderTabsByLayout(QWidget* window) {
    QList<QWidget*> chain;
    appendInLayoutOrder(window, chain);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool isTabStop(const QWidget* control) {
    if (!control || control->isWindow() || control->focusProxy() || !control->isEnabled() ||
        (control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return false;
    return control->isVisibleTo(control->window()) && showsInsideWindow(control);
}

void nameUnnamedControls(QWidget* window) { nameIn(window, window); }

void nameAfterFields(std::initializer_list<QWidget*> boxes, const QStringList& fields) {
    qsizetype i = 0;
    for (QWidget* box : boxes) {
        QString name = fields.value(i++);
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        box->setAccessibleName(name);
    }
}

} // namespace ui
