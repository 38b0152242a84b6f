// SPDX-License-Identifier: GPL-3.0-or-later
// The real input and message boxes: their answers, Enter for OK, what a
// screen reader finds in a message box as it opens, fitting on the screen,
// opening over the window whose handler shows them, and a caption never cut.

#include "support/program.h"
#include "support/realboxes.h"
#include "ui/dialogs.h"
#include "ui/window.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

namespace {

// What a screen reader reads of a box as it opens: its name, the names of its
// showing labels, and its description.
struct Heard {
    QString name;
    QStringList labels;
    QString description;
};

void collectLabels(QAccessibleInterface* node, QStringList& labels) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        const QString name = child->text(QAccessible::Name);
        if (child->role() == QAccessible::StaticText && !name.isEmpty())
            labels.append(name);
        collectLabels(child, labels);
    }
}

Heard heard(QWidget* box) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
    Heard h;
    h.name = node->text(QAccessible::Name);
    h.description = node->text(QAccessible::Description);
    collectLabels(node, h.labels);
    return h;
}

QString describe(QRect r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A window of the program with one button whose handler shows boxes.
class Owner : public ui::Window {
public:
    Owner(const QString& name, ui::Twips at) : ui::Window(name, name, ui::BorderStyle::FixedSingle, at) {
        button = new QPushButton("Show", this);
        button->setObjectName("Command1");
        button->setGeometry(10, 10, 80, 24);
    }
    QPushButton* button;
};

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    // OK, Return and keypad Enter give the typed text; Cancel and Escape the
    // empty text.
    void inputBoxAnswers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK button") << "ok"
                                   << "Sting ";
        QTest::newRow("Return") << "return"
                                << "Sting ";
        QTest::newRow("keypad Enter") << "enter"
                                      << "Sting ";
        QTest::newRow("Cancel button") << "cancel" << QString();
        QTest::newRow("Escape") << "escape" << QString();
    }
    void inputBoxAnswers() {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        QString title, question;
        RealBoxes boxes;
        boxes.then([&](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            question = box->labelText();
            auto* field = box->findChild<QLineEdit*>();
            QVERIFY(field);
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClicks(field, "Sting ");
            auto* buttons = box->findChild<QDialogButtonBox*>();
            if (how == "ok")
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else if (how == "cancel")
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else if (how == "return")
                QTest::keyClick(field, Qt::Key_Return);
            else if (how == "enter")
                QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
            else
                QTest::keyClick(field, Qt::Key_Escape);
        });
        QCOMPARE(ui::inputBox("Match Filename:"), expected);
        VERIFY_BOXES_DONE(boxes);
        QCOMPARE(title, QString("GRX 4.0"));
        QCOMPARE(question, QString("Match Filename:"));
    }

    // Every message is read as its box opens, once and word for word: from a
    // showing label where the text fits, else from the box's description
    // while the text scrolls in a named view. Either way every line fits the
    // width of the box and the box stays on the screen.
    void messageBoxIsReadAndFits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("leading blank") << " Please make sure you selected a person from each box!" << false;
        QTest::newRow("career") << "This Career is not operational yet,it is just a showcase demo." << false;
        QTest::newRow("ampersand and markup")
            << "Cannot write file \"R&B <b>x</b>.wre\": Permission denied" << false;
        QTest::newRow("two lines") << "Cannot delete file \"a.ref\"\nPermission denied" << false;
        QTest::newRow("2000-character path")
            << "Cannot write file \"" + QString(2000, 'x') + "\": File name too long" << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("50000-character path") << QString(50000, 'y') << true;
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines.append(QString("Cannot delete file \"%1.ref\": Permission denied").arg(i));
        QTest::newRow("300 lines") << lines.join('\n') << true;
    }
    void messageBoxIsReadAndFits() {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        QRect box, screen;
        QString boxText;
        Heard h;
        RealBoxes boxes;
        boxes.then([&](QWidget* modal) {
            auto* messageBox = qobject_cast<QMessageBox*>(modal);
            QVERIFY(messageBox);
            QTRY_VERIFY(messageBox->isVisible());
            QCOMPARE(messageBox->buttons().size(), 1);
            box = messageBox->frameGeometry();
            screen = messageBox->screen()->availableGeometry();
            boxText = messageBox->text();
            h = heard(messageBox);
            if (scrolls) {
                auto* view = messageBox->findChild<QTextEdit*>();
                QVERIFY(view && view->isVisible());
                QVERIFY(!view->accessibleName().isEmpty());
                QCOMPARE(view->toPlainText(), text);
                QVERIFY(view->verticalScrollBar()->maximum() > 0);
                QVERIFY(view->document()->idealWidth() <= view->viewport()->width());
                QVERIFY(messageBox->rect().contains(view->geometry()));
            } else {
                QVERIFY(!messageBox->findChild<QTextEdit*>());
                QLabel* shown = nullptr;
                for (auto* label : messageBox->findChildren<QLabel*>())
                    if (label->isVisible() && label->text() == text)
                        shown = label;
                QVERIFY(shown);
                // Nothing is cut off: the text, wrapped at the label's width,
                // needs no more room than the label has.
                QTextDocument measure;
                measure.setDefaultFont(shown->font());
                measure.setDocumentMargin(0);
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                measure.setDefaultTextOption(option);
                measure.setPlainText(text);
                measure.setTextWidth(shown->width());
                QVERIFY2(measure.idealWidth() <= shown->width() && measure.size().height() <= shown->height(),
                         qPrintable(QString("text %1x%2 in a label of %3x%4")
                                        .arg(measure.idealWidth())
                                        .arg(measure.size().height())
                                        .arg(shown->width())
                                        .arg(shown->height())));
                QVERIFY(messageBox->rect().contains(shown->geometry()));
            }
            QTest::keyClick(messageBox, Qt::Key_Return);
        });
        ui::messageBox(text);
        VERIFY_BOXES_DONE(boxes);
        QCOMPARE(boxText, text);
        QCOMPARE(h.name, QString("GRX 4.0"));
        if (scrolls) {
            QCOMPARE(h.description, text);
            QCOMPARE(h.labels, QStringList());
        } else {
            QCOMPARE(h.labels, text.isEmpty() ? QStringList() : QStringList{text});
            QCOMPARE(h.description, QString());
        }
        QVERIFY2(screen.contains(box),
                 qPrintable("box " + describe(box) + " on a screen of " + describe(screen)));
    }

    // Return and keypad Enter answer either box as the key comes up, so that
    // the handler's next box never opens while the key is still down; the
    // release of the key that opened the box, whose press the box never saw,
    // and a held key's repeats, do not answer it. On a focused Cancel, Enter
    // presses Cancel.
    void enterAnswersOnRelease_data() {
        QTest::addColumn<bool>("input");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("onCancel");
        QTest::newRow("input box, Return") << true << int(Qt::Key_Return) << 0 << false;
        QTest::newRow("input box, keypad Enter")
            << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("input box, Return on Cancel") << true << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("message box, Return") << false << int(Qt::Key_Return) << 0 << false;
        QTest::newRow("message box, keypad Enter")
            << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
    }
    void enterAnswersOnRelease() {
        QFETCH(bool, input);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, onCancel);
        const auto k = Qt::Key(key);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        RealBoxes boxes;
        boxes.then([&](QWidget* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box))
                QCOMPARE(message->defaultButton(), message->button(QMessageBox::Ok));
            QTRY_VERIFY(QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget()));
            QWidget* focused = QApplication::focusWidget();
            if (input)
                QTest::keyClicks(focused, "Sting");
            if (onCancel) {
                auto* buttons = box->findChild<QDialogButtonBox*>();
                QVERIFY(buttons);
                focused = buttons->button(QDialogButtonBox::Cancel);
                focused->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(focused->hasFocus());
            }
            QTest::keyRelease(focused, k, mods); // the key that opened the box
            QVERIFY(box->isVisible());
            QTest::keyPress(focused, k, mods);
            QKeyEvent repeat(QEvent::KeyPress, k, mods, QString("\r"), true);
            QApplication::sendEvent(focused, &repeat);
            QVERIFY2(box->isVisible(), "answered as the key went down");
            QTest::keyRelease(focused, k, mods);
        });
        if (input)
            QCOMPARE(ui::inputBox("Arena Filename:"), onCancel ? QString() : QString("Sting"));
        else
            ui::messageBox("Your Match is saved");
        VERIFY_BOXES_DONE(boxes);
    }

    // A box opens over the window whose handler shows it, belongs to it, and
    // so does every further box of that handler.
    void boxesOpenOverTheirWindow() {
        // Apart, and each far enough inside the screen for its boxes.
        Owner left("Left", {300, 300, 4500, 3600});
        Owner right("Right", {6900, 4500, 4500, 3600});
        for (Owner* w : {&left, &right}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        struct Seen {
            QWidget* parent;
            QWindow* transientParent;
            QPoint centre;
        };
        QList<Seen> seen;
        auto record = [&seen](QWidget* box) {
            seen.append(
                {box->parentWidget(), box->windowHandle()->transientParent(), box->frameGeometry().center()});
        };
        for (Owner* w : {&right, &left}) {
            connect(w->button, &QPushButton::clicked, w, [] {
                ui::messageBox("Your Arena is saved");
                ui::inputBox("Arena Filename:");
                ui::messageBox("Your Arena is saved");
            });
        }
        for (Owner* w : {&right, &left}) {
            seen.clear();
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            RealBoxes boxes;
            boxes.then([&](QWidget* b) { record(b), RealBoxes::pressReturn()(b); })
                .then([&](QWidget* b) { record(b), RealBoxes::type("x")(b); })
                .then([&](QWidget* b) { record(b), RealBoxes::pressReturn()(b); });
            QTest::mouseClick(w->button, Qt::LeftButton);
            VERIFY_BOXES_DONE(boxes);
            QCOMPARE(seen.size(), 3);
            for (const Seen& s : seen) {
                QCOMPARE(s.parent, w);
                QCOMPARE(s.transientParent, w->windowHandle());
                const QPoint off = s.centre - w->frameGeometry().center();
                QVERIFY2(off.manhattanLength() <= 4,
                         qPrintable(QString("box centre %1 px off the centre of %2")
                                        .arg(off.manhattanLength())
                                        .arg(w->objectName())));
            }
        }
    }

    // The box is wide enough for its caption in the bold title font, with
    // room beside it for the window's icon and close button.
    void captionIsNotCut_data() {
        QTest::addColumn<bool>("input");
        QTest::newRow("input box") << true;
        QTest::newRow("message box") << false;
    }
    void captionIsNotCut() {
        QFETCH(bool, input);
        int width = 0, needed = 0;
        RealBoxes boxes;
        boxes.then([&](QWidget* box) {
            QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
            titleFont.setBold(true);
            const int bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            needed = QFontMetrics(titleFont).horizontalAdvance("GRX 4.0") + 2 * qMax(bar, 16);
            width = box->width();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        if (input)
            ui::inputBox("?");
        else
            ui::messageBox("!");
        VERIFY_BOXES_DONE(boxes);
        QVERIFY2(width >= needed,
                 qPrintable(QString("%1 px wide, the caption needs %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
