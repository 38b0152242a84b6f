// SPDX-License-Identifier: GPL-3.0-or-later
// The windowing layer: windows that exist at most once, border styles and
// twips, the real input and message boxes, and timers.

#include "support/program.h"
#include "support/scripteddialogs.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

int loads = 0;

// A window with an editable box, to tell a kept window from a fresh one.
class Probe : public ui::Window {
public:
    Probe() : ui::Window("Probe", "Probe", ui::BorderStyle::FixedSingle, {1500, 1500, 3000, 1500}) {
        box = new QLineEdit(this);
        box->setObjectName("Text1");
    }
    void load() override { ++loads; }
    QLineEdit* box;
};

// Answers the next modal box from inside its own event loop.
template <class F> void whenModal(F&& act) {
    QTimer::singleShot(0, qApp, [act = std::forward<F>(act)]() mutable {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        act(QApplication::activeModalWidget());
    });
}

} // namespace

class TestWindowing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        ui::WindowRegistry::instance().registerForm("Probe", [] { return new Probe; });
    }
    void cleanup() { resetProgram(); }

    void aMissingControlFailsTheTest() {
        ui::Window* w = ui::openForm("Probe");
        CONTROL(QLineEdit, found, w, "Text1");
        QCOMPARE(found, static_cast<Probe*>(w)->box);
        QEXPECT_FAIL("", "Probe has no Command9", Abort);
        CONTROL(QPushButton, missing, w, "Command9");
        QFAIL("a missing control went unnoticed");
    }

    void openingTwiceKeepsOneWindow() {
        loads = 0;
        auto* first = static_cast<Probe*>(ui::openForm("Probe"));
        QVERIFY(first && first->isVisible());
        first->box->setText("typed");
        first->showMinimized();
        auto* again = static_cast<Probe*>(ui::openForm("Probe"));
        QCOMPARE(again, first);
        QCOMPARE(again->box->text(), QString("typed"));
        QVERIFY(!again->isMinimized());
        QCOMPARE(loads, 1);
        QCOMPARE(openWindowNames(), QStringList{"Probe"});
    }

    void closingDiscardsTheWindow() {
        loads = 0;
        auto* first = static_cast<Probe*>(ui::openForm("Probe"));
        first->box->setText("typed");
        first->unload();
        QVERIFY(!ui::findForm("Probe"));
        // Opened again before the closed one is even deleted: a fresh window.
        auto* fresh = static_cast<Probe*>(ui::openForm("Probe"));
        QVERIFY(fresh != first);
        QCOMPARE(fresh->box->text(), QString());
        QCOMPARE(loads, 2);
        // Closing windows never ends the program.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
    }

    void unknownWindowOpensNothing() {
        QVERIFY(!ui::openForm("Form99"));
        QVERIFY(openWindowNames().isEmpty());
    }

    // A frame one pixel thick shows as a thin line, caption or not.
    void aOnePixelFrameIsAThinLine() {
        QWidget window;
        window.resize(100, 40);
        ui::Frame* across = ui::frame(&window, "Frame3", "Frame3", {0, 150, 855, 15});
        ui::Frame* down = ui::frame(&window, "Frame2", "Frame2", {900, 0, 15, 300});
        const QColor line = across->palette().color(QPalette::Dark);
        for (ui::Frame* f : {across, down}) {
            const QImage shown = f->grab().toImage();
            QCOMPARE(shown.size(), f->size());
            QCOMPARE(shown.pixel(0, 0), line.rgb());
            QCOMPARE(shown.pixel(shown.width() - 1, shown.height() - 1), line.rgb());
        }
    }

    void borderStylesAndTwips() {
        ui::Window none("A", "A", ui::BorderStyle::None, {2115, 1680, 4065, 4320});
        QCOMPARE(none.geometry(), QRect(141, 112, 271, 288));
        QVERIFY(none.windowFlags() & Qt::FramelessWindowHint);

        ui::Window fixed("B", "Caption B", ui::BorderStyle::FixedSingle, {1125, 2040, 5355, 2805});
        QCOMPARE(fixed.geometry(), QRect(75, 136, 357, 187));
        QCOMPARE(fixed.minimumSize(), fixed.maximumSize());
        QVERIFY(!(fixed.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(fixed.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(fixed.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(fixed.windowTitle(), QString("Caption B"));

        ui::Window sizable("C", "C", ui::BorderStyle::Sizable, {2625, 1890, 4560, 5460});
        QCOMPARE(sizable.geometry(), QRect(175, 126, 304, 364));
        QVERIFY(sizable.windowFlags() & Qt::WindowMinMaxButtonsHint);
        QVERIFY(sizable.minimumSize() != sizable.maximumSize());
    }

    void realInputBoxGivesTypedTextOrEmpty_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << true << "Sting "
                            << "Sting ";
        QTest::newRow("Cancel") << false << "Sting"
                                << "";
    }
    void realInputBoxGivesTypedTextOrEmpty() {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QString title, question;
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            question = box->labelText();
            QLineEdit* edit = box->findChild<QLineEdit*>();
            QTest::keyClicks(edit, typed);
            auto* buttons = box->findChild<QDialogButtonBox*>();
            QTest::mouseClick(buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        QCOMPARE(ui::inputBox("Match Filename:"), expected);
        QCOMPARE(title, QString("GRX 4.0"));
        QCOMPARE(question, QString("Match Filename:"));
    }

    void realMessageBoxShowsItsText() {
        QString title, text;
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            QCOMPARE(box->buttons().size(), 1);
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        ui::messageBox(" Please make sure you selected a person from each box!");
        QCOMPARE(title, QString("GRX 4.0"));
        QCOMPARE(text, QString(" Please make sure you selected a person from each box!"));
    }

    // A long text with no blank to break at (a deep path) wraps, a text too
    // tall for the screen scrolls, and the box stays on the screen.
    void realMessageBoxFitsTheScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("2000-character path")
            << "Cannot write file \"" + QString(2000, 'x') + "\": File name too long" << false;
        QTest::newRow("50000-character path") << QString(50000, 'y') << true;
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines.append(QString("Cannot delete file \"%1.ref\": Permission denied").arg(i));
        QTest::newRow("300 lines") << lines.join('\n') << true;
        QTest::newRow("short text") << QString("Your Match is saved") << false;
    }

    void realMessageBoxFitsTheScreen() {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        QRect box, screen;
        QString shown, boxText;
        bool wrapped = false, scrolled = false;
        whenModal([&](QWidget* modal) {
            auto* messageBox = qobject_cast<QMessageBox*>(modal);
            QVERIFY(messageBox);
            QTRY_VERIFY(messageBox->isVisible());
            box = messageBox->frameGeometry();
            screen = messageBox->screen()->availableGeometry();
            boxText = messageBox->text();
            auto* edit = messageBox->findChild<QTextEdit*>("MessageText");
            QVERIFY(edit && edit->isVisible());
            shown = edit->toPlainText();
            // Every line fits the width of the box: nothing is cut off at the side.
            wrapped = edit->document()->idealWidth() <= edit->viewport()->width() &&
                      messageBox->rect().contains(edit->geometry());
            scrolled = edit->verticalScrollBar()->maximum() > 0;
            QTest::mouseClick(messageBox->buttons().first(), Qt::LeftButton);
        });
        ui::messageBox(text);
        QCOMPARE(boxText, text);
        QCOMPARE(shown, text);
        QVERIFY(wrapped);
        QCOMPARE(scrolled, scrolls);
        QVERIFY2(screen.contains(box), qPrintable(QString("box %1,%2 %3x%4 on a screen of %5x%6")
                                                      .arg(box.x())
                                                      .arg(box.y())
                                                      .arg(box.width())
                                                      .arg(box.height())
                                                      .arg(screen.width())
                                                      .arg(screen.height())));
    }

    void scriptedDialogsRecordTheConversation() {
        ScriptedDialogs dialogs;
        dialogs.answer("first");
        QCOMPARE(ui::inputBox("Q1"), QString("first"));
        ui::messageBox("M1");
        QCOMPARE(ui::inputBox("Q2"), QString()); // no answer left: a fault
        QCOMPARE(dialogs.log(), (QStringList{"input: Q1", "message: M1", "input: Q2"}));
        QVERIFY(dialogs.faults().contains("Q2"));
    }

    void timerIntervalZeroStops() {
        QObject owner;
        ui::Timer timer(&owner, "Timer1", 1);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.objectName(), QString("Timer1"));
        int ticks = 0;
        connect(&timer, &QTimer::timeout, &owner, [&ticks] { ++ticks; });
        QTRY_VERIFY(ticks >= 2);
        timer.setIntervalMs(0);
        QVERIFY(!timer.isActive());
        timer.setIntervalMs(1000);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 1000);
    }
};

QTEST_MAIN(TestWindowing)
#include "test_windowing.moc"
