// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

#include <cmath>

namespace ui {

namespace {

// A message box whose text wraps anywhere when it must (a long path has no
// blank to break at) and scrolls when it is taller than the screen allows, so
// the box always fits on the screen. The box's own label is kept, hidden, so
// text() still gives the text as it was passed.
class FittingMessageBox : public QMessageBox {
public:
    explicit FittingMessageBox(QWidget* parent) : QMessageBox(parent) {}

    void setFittingText(const QString& text) {
        setText(text);
        setTextFormat(Qt::PlainText);
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!grid || !label || grid->indexOf(label) < 0)
            return; // not the layout this was written for: keep the plain box
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);

        auto* edit = new QTextEdit(this);
        edit->setObjectName(QStringLiteral("MessageText"));
        edit->setReadOnly(true);
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->viewport()->setAutoFillBackground(false);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit->document()->setDocumentMargin(0);
        edit->setPlainText(text);

        // Natural width up to about half the screen, then wrapped; at most the
        // height that leaves room for the caption, the button and the margins.
        const QRect screen = availableScreen();
        const QFontMetrics metrics(edit->font());
        int natural = 0;
        for (const QString& line : text.split(u'\n'))
            natural = qMax(natural, metrics.horizontalAdvance(line));
        const int softLimit = qMax(200, qMin(screen.width() / 2, 500));
        const int width = qMin(natural + 1, softLimit);
        QTextDocument measure;
        measure.setDefaultFont(edit->font());
        measure.setDocumentMargin(0);
        measure.setDefaultTextOption(edit->document()->defaultTextOption());
        measure.setPlainText(text);
        measure.setTextWidth(width);
        const int height = int(std::ceil(measure.size().height()));
        const int maxHeight = qMax(fontMetrics().lineSpacing() * 3, screen.height() - 200);
        if (height > maxHeight) {
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setFixedSize(width + edit->verticalScrollBar()->sizeHint().width(), maxHeight);
        } else {
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setFixedSize(width, height);
        }
        label->hide();
        grid->addWidget(edit, row, column, rows, columns);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // Keep the whole frame on the screen.
        const QRect screen = availableScreen();
        const QRect frame = frameGeometry();
        const QPoint inside(
            qBound(screen.left(), frame.left(), qMax(screen.left(), screen.right() - frame.width())),
            qBound(screen.top(), frame.top(), qMax(screen.top(), screen.bottom() - frame.height())));
        if (inside != frame.topLeft())
            move(pos() + inside - frame.topLeft());
    }

private:
    QRect availableScreen() const {
        const QWidget* anchor = parentWidget() ? parentWidget() : this;
        const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    }
};

class QtDialogs : public DialogBackend {
public:
    QString inputBox(const QString& question) override {
        QInputDialog box(QApplication::activeWindow());
        box.setObjectName("InputBox");
        box.setWindowTitle(applicationTitle());
        box.setWindowModality(Qt::ApplicationModal);
        box.setInputMode(QInputDialog::TextInput);
        box.setLabelText(question);
        box.setTextValue(QString());
        if (box.exec() != QDialog::Accepted)
            return QString();
        return box.textValue();
    }

    void messageBox(const QString& text) override {
        FittingMessageBox box(QApplication::activeWindow());
        box.setObjectName("MessageBox");
        box.setWindowTitle(applicationTitle());
        box.setWindowModality(Qt::ApplicationModal);
        box.setStandardButtons(QMessageBox::Ok);
        box.setFittingText(text);
        box.exec();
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

DialogBackend* setDialogBackend(DialogBackend* b) {
    DialogBackend* previous = current;
    current = b;
    return previous;
}

} // namespace ui
