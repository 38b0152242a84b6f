// SPDX-License-Identifier: GPL-3.0-or-later
// The browser window on an engine that loads nothing: the layout and first
// state, what each button asks of the engine, how each page event shows, the
// one-shot status timer, and "Web Browser" without the engine module.

#include "browser/engineloader.h"
#include "browser/form19.h"
#include "fakeengine.h"
#include "support/layout.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QFile>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

using browser::Form19;

// Drives Form19 through a single fake engine shared by all the cases. Opening the window makes the
// engine create a new page, and engine.page then points to it, so a case must open the browser
// before it reads calls, sets refusal or raises events. Button cases go from the window to the
// page's call list; event cases go the other way, from the page's events to the window's box,
// caption and status line.
FakeEngine engine;

// Waits by handling events, so the form's timer may already have ticked when this returns. A
// window that is not exposed in time gives only a warning, and the pointer is returned all the
// same.
Form19* openBrowser() {
    auto* w = static_cast<Form19*>(ui::openForm("Form19"));
    if (!w || !QTest::qWaitForWindowExposed(w))
        qWarning("Form19 was not shown");
    return w;
}

// The events of the page, as the engine raises them.
browser::PageEvents* events() { return engine.page->events; }

} // namespace

// Qt Test runs initTestCase once, and init and cleanup around each case. A slot with a twin ending
// in _data runs once for each row of that twin, with a new folder and a new window each time.
class TestForm19 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        // The factory captures nothing because the engine is a global; it outlives every window
        // built on it.
        ui::WindowRegistry::instance().registerForm("Form19", [] { return new Form19(engine); });
    }
    // Each case in a fresh folder, as the main window keeps its counter there.
    void init() { dir_ = std::make_unique<WorkDir>(); }
    void cleanup() {
        // The program is reset while the case's folder still exists; only then is the folder
        // dropped.
        resetProgram();
        dir_.reset();
    }

    void firstState() {
        Form19* w = openBrowser();
        QVERIFY(w);
        verifyWindow(w, "GRX Webbrowser", QRect(615, 1395, 8820, 6345), false);
        // A host name without a scheme.
        QVERIFY2(QRegularExpression("^[a-z0-9-]+(\\.[a-z0-9-]+)+$").match(w->Text1->text()).hasMatch(),
                 qPrintable(w->Text1->text()));
        QCOMPARE(w->Label1->text(), QString());
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(w->Timer1->intervalMs(), 100);
        // Nothing is loaded until a button asks for it.
        QCOMPARE(engine.page->calls, QStringList());
    }

    void layout_data() {
        addControlColumns();
        // clang-format off
        addControlRows("Form19", {
            {"Text1", "", {}, {0, 0, 3975, 285}}, // its default address: firstState
            {"Command1", "", "GO!", {4080, 0, 855, 255}},
            {"Command2", "", "STOP!", {5040, 0, 855, 255}},
            {"Command3", "", "BACK!", {6000, 0, 855, 255}},
            {"Command4", "", "FOWARD", {6960, 0, 855, 255}},
            {"Command5", "", "SEARCH!", {7920, 0, 855, 255}},
            {"WebBrowser1", "", {}, {0, 360, 8775, 5655}},
            {"Label1", "", {}, {0, 6000, 8775, 375}},
        });
        // clang-format on
    }
    void layout() {
        QFETCH(ControlRow, row);
        Form19* w = openBrowser();
        verifyControl(w, row);
        auto* c = control<QWidget>(w, row.name);
        QVERIFY(c);
        // A widget counts as visible only when its parents are shown too, so this needs the window
        // that openBrowser has shown.
        QVERIFY(c->isVisible());
    }

    void buttonsDriveTheEngine_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("call");
        // GO! passes the box's text exactly as it is, blanks included.
        QTest::newRow("GO!") << "Command1"
                             << "Navigate  127.0.0.1:8080/a b ";
        QTest::newRow("STOP!") << "Command2"
                               << "Stop";
        QTest::newRow("BACK!") << "Command3"
                               << "GoBack";
        QTest::newRow("FOWARD") << "Command4"
                                << "GoForward";
        // SEARCH! ignores the box: the address it must pass is the constant, not the typed text.
        QTest::newRow("SEARCH!") << "Command5"
                                 << "Navigate " + browser::kSearchPage;
    }
    void buttonsDriveTheEngine() {
        QFETCH(QString, button);
        QFETCH(QString, call);
        ScriptedDialogs dialogs;
        Form19* w = openBrowser();
        // The leading blank matters: FakePage logs "Navigate " and then the address, so the
        // expected call has two blanks after the word. Trimming the text anywhere on the way would
        // fail the GO! row.
        w->Text1->setText(" 127.0.0.1:8080/a b ");
        clickButton(w, button);
        // Compares the whole list, so an extra call fails as surely as a wrong one.
        QCOMPARE(engine.page->calls, QStringList{call});
        // Only the engine's events change the box, the caption and the status line.
        QCOMPARE(w->Text1->text(), QString(" 127.0.0.1:8080/a b "));
        QCOMPARE(w->windowTitle(), QString("GRX Webbrowser"));
        QCOMPARE(w->Label1->text(), QString());
        QCOMPARE(dialogs.log(), QStringList());
    }

    void searchPageIsAFullAddress() {
        // Strict mode makes a malformed address invalid instead of letting QUrl repair it.
        const QUrl search(browser::kSearchPage, QUrl::StrictMode);
        QVERIFY(search.isValid());
        QVERIFY(search.scheme() == "https" || search.scheme() == "http");
        QVERIFY(!search.host().isEmpty());
    }

    void enterInTheAddressBoxDoesNotNavigate() {
        Form19* w = openBrowser();
        w->Text1->setFocus();
        QTest::keyClick(w->Text1, Qt::Key_Return);
        // Return and the keypad's Enter are different key codes, so both are tried.
        QTest::keyClick(w->Text1, Qt::Key_Enter);
        QCOMPARE(engine.page->calls, QStringList());
    }

    // BACK! and FOWARD have no rows because GoBack and GoForward return nothing and so cannot
    // refuse.
    void refusedCallsSayWhyInTheStatusLine_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("GO!") << "Command1";
        QTest::newRow("STOP!") << "Command2";
        QTest::newRow("SEARCH!") << "Command5";
    }
    void refusedCallsSayWhyInTheStatusLine() {
        QFETCH(QString, button);
        ScriptedDialogs dialogs;
        Form19* w = openBrowser();
        // Must follow openBrowser, since the refusal belongs to the page made with the window.
        engine.page->refusal = "No address to go to.";
        w->Text1->setText("");
        clickButton(w, button);
        QCOMPARE(w->Label1->text(), QString("No address to go to."));
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(dialogs.log(), QStringList());
    }

    // The event number picks the case in the switch of eventsShow, so the two lists must be kept
    // in step. A column that still holds "typed.example", "was here" or the first caption states
    // that the event leaves that part alone.
    void eventsShow_data() {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("caption");
        const QString typed = "typed.example";
        QTest::newRow("StatusTextChange") << 0 << "http://127.0.0.1/link" << typed << "GRX Webbrowser";
        QTest::newRow("StatusTextChange empty") << 1 << "" << typed << "GRX Webbrowser";
        // The status is the bare progress number: 42 of 100 shows as "42", with no percent sign.
        QTest::newRow("ProgressChange") << 2 << "42" << typed << "GRX Webbrowser";
        QTest::newRow("TitleChange") << 3 << "was here" << typed << "A Page Title";
        QTest::newRow("BeforeNavigate2") << 4 << "Loading...." << typed << "GRX Webbrowser";
        // The one row where the address box changes; BeforeNavigate2 and DocumentComplete are
        // given an address too but must leave the typed text.
        QTest::newRow("NavigateComplete2") << 5 << "Document Done"
                                           << "http://127.0.0.1:9/frame"
                                           << "GRX Webbrowser";
        QTest::newRow("DocumentComplete") << 6 << "Document Done" << typed << "GRX Webbrowser";
    }
    void eventsShow() {
        QFETCH(int, event);
        QFETCH(QString, status);
        QFETCH(QString, address);
        QFETCH(QString, caption);
        Form19* w = openBrowser();
        w->Text1->setText("typed.example");
        // From here to the checks nothing returns to the event loop, so the form's timer cannot
        // clear this text in between.
        w->Label1->setText("was here");
        browser::PageEvents* page = events();
        switch (event) {
        case 0:
            page->StatusTextChange("http://127.0.0.1/link");
            break;
        case 1:
            page->StatusTextChange("");
            break;
        case 2:
            page->ProgressChange(42, 100);
            break;
        case 3:
            page->TitleChange("A Page Title");
            break;
        case 4:
            page->BeforeNavigate2("http://127.0.0.1:9/");
            break;
        case 5:
            page->NavigateComplete2("http://127.0.0.1:9/frame");
            break;
        case 6:
            page->DocumentComplete("http://127.0.0.1:9/");
            break;
        }
        QCOMPARE(w->Label1->text(), status);
        QCOMPARE(w->Text1->text(), address);
        QCOMPARE(w->windowTitle(), caption);
        // Showing an event must not make the window call back into the page.
        QCOMPARE(engine.page->calls, QStringList());
    }

    void lastWriterWinsInTheStatusLine() {
        Form19* w = openBrowser();
        browser::PageEvents* page = events();
        page->BeforeNavigate2("http://127.0.0.1:9/");
        page->NavigateComplete2("http://127.0.0.1:9/");
        page->DocumentComplete("http://127.0.0.1:9/");
        // Arrives after the document is done and still replaces "Document Done" with "100"; the
        // status line ranks no event above another.
        page->ProgressChange(100, 100);
        QCOMPARE(w->Label1->text(), QString("100"));
        // A later navigation, as from a frame, takes over both the status line and the box even
        // though the document had completed.
        page->NavigateComplete2("http://127.0.0.1:9/inner");
        QCOMPARE(w->Label1->text(), QString("Document Done"));
        QCOMPARE(w->Text1->text(), QString("http://127.0.0.1:9/inner"));
    }

    // Calls openForm directly because openBrowser handles events while it waits, which would let
    // the timer tick too soon.
    void timerClearsTheStatusLineOnceThenStops() {
        // No event is handled between the opening and the first status text,
        // so the timer cannot have ticked yet.
        auto* w = static_cast<Form19*>(ui::openForm("Form19"));
        events()->StatusTextChange("early");
        QCOMPARE(w->Label1->text(), QString("early"));
        // Handles events while it polls, so the 100 ms timer can fire; 2000 ms is only the upper
        // limit.
        QTRY_COMPARE_WITH_TIMEOUT(w->Label1->text(), QString(), 2000);
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(w->Timer1->intervalMs(), 0);
        events()->StatusTextChange("late");
        // Three times the first interval of 100 ms: a timer that still repeated would have cleared
        // "late" by now.
        QTest::qWait(300);
        QCOMPARE(w->Label1->text(), QString("late"));
    }

    void closeAndReopenGivesTheFirstState() {
        Form19* w = openBrowser();
        FakePage* first = engine.page;
        // Caption, box and status line are all changed first, so any state carried over to the
        // second window would show in the checks below.
        events()->TitleChange("Page Two");
        events()->NavigateComplete2("http://127.0.0.1:9/two");
        w->close();
        QCOMPARE(openWindowNames(), QStringList());
        w = openBrowser();
        QVERIFY(engine.page != first);
        QCOMPARE(w->windowTitle(), QString("GRX Webbrowser"));
        QCOMPARE(w->Text1->text(), browser::kDefaultAddress);
        QCOMPARE(w->Label1->text(), QString());
        QVERIFY(w->Timer1->isActive());
    }

    void webBrowserWithoutAWorkingEngineModuleSaysSo_data() {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<QString>("says");
        // A null array stands for no module file at all; the test tells it apart with isNull,
        // which is false for the text in the next row.
        QTest::newRow("missing") << QByteArray() << "is not installed";
        QTest::newRow("not a library") << QByteArray("not a library") << "cannot be loaded";
    }
    void webBrowserWithoutAWorkingEngineModuleSaysSo() {
        QFETCH(QByteArray, module);
        QFETCH(QString, says);
        ScriptedDialogs dialogs;
        if (!module.isNull())
            dir_->write("../grx-webengine.so", module);
        browser::setEngineDirectories({dir_->path()});
        auto& registry = ui::WindowRegistry::instance();
        // Swaps in the real factory, so that the button goes through the engine loader rather than
        // the fake engine.
        registry.registerForm("Form19", [] { return browser::makeForm19(); });
        QWidget* main = ui::openForm("Form1");
        clickButton(main, "Command12");
        // The fake engine and the empty directory list are put back before the first check,
        // because a failing check leaves the function at once and later cases would otherwise run
        // with the real factory.
        registry.registerForm("Form19", [] { return new Form19(engine); });
        browser::setEngineDirectories({});

        // Checked first, so that first() is not called on an empty list.
        QCOMPARE(dialogs.messages().size(), 1);
        const QString message = dialogs.messages().first();
        QVERIFY2(message.contains("grx-webengine") && message.contains(dir_->path()), qPrintable(message));
        QVERIFY2(message.contains(says), qPrintable(message));
        // The failed browser window must not stay behind as an open form.
        QCOMPARE(openWindowNames(), QStringList{"Form1"});
        // The rest of the program goes on.
        clickButton(main, "Command9");
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form11"}));
    }

    // A run that never opens the browser must not pay for its engine.
    void programDoesNotLinkTheEngine() {
        QProcess ldd;
        ldd.start("ldd", {GRX_PROGRAM});
        QVERIFY2(ldd.waitForFinished(30000), "ldd did not finish");
        const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        // Shows that ldd really listed the program's libraries; with empty output the check for a
        // missing name would pass without proving anything.
        QVERIFY2(ldd.exitCode() == 0 && libraries.contains("libQt6Widgets"), qPrintable(libraries));
        QVERIFY2(!libraries.contains("WebEngine", Qt::CaseInsensitive), qPrintable(libraries));
    }

    void openingOtherWindowsDoesNotLoadTheEngine() {
        ui::openForm("Form1");
        ui::openForm("Form11");
        // Linux lists here each file mapped into this process, including libraries loaded at run
        // time, which ldd cannot show. A library left loaded by an earlier case would be found as
        // well.
        QFile maps("/proc/self/maps");
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("WebEngine"));
        // Nor the graphics context the engine needs, which loads the OpenGL driver.
        QVERIFY(!QOpenGLContext::globalShareContext());
        // When this is set before the application is built, Qt creates the shared context at
        // startup, even in a run that never opens the browser.
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    }

private:
    // Null between cases: init makes the folder and cleanup drops it.
    std::unique_ptr<WorkDir> dir_;
};

QTEST_MAIN(TestForm19)
#include "test_form19.moc"
