// SPDX-License-Identifier: GPL-3.0-or-later
// The browser window on the real engine, against pages served on 127.0.0.1:
// the first state, loads, redirects, history, frames, the status line during
// a load, refused addresses, and closing and reopening.

#include "browser/engineloader.h"
#include "browser/form19.h"
#include "pageserver.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QLineEdit>
#include <QOpenGLContext>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

using browser::Form19;

// Stands between the real engine and the window: passes every page event on
// and notes it, with what the status line shows right after it.
class Recorder : public browser::Engine, public browser::PageEvents {
public:
    QString unavailableReason() const override { return real->unavailableReason(); }
    browser::Page* createPage(QWidget* parent, browser::PageEvents* events) override {
        window = events;
        this->events.clear();
        shown.clear();
        return real->createPage(parent, this);
    }

    void StatusTextChange(const QString& text) override {
        window->StatusTextChange(text);
        note("StatusTextChange " + text);
    }
    void ProgressChange(int progress, int maximum) override {
        window->ProgressChange(progress, maximum);
        note(QString("ProgressChange %1").arg(progress));
    }
    void TitleChange(const QString& text) override {
        window->TitleChange(text);
        note("TitleChange " + text);
    }
    void BeforeNavigate2(const QString& address) override {
        window->BeforeNavigate2(address);
        note("BeforeNavigate2 " + address);
    }
    void NavigateComplete2(const QString& address) override {
        window->NavigateComplete2(address);
        note("NavigateComplete2 " + address);
    }
    void DocumentComplete(const QString& address) override {
        window->DocumentComplete(address);
        note("DocumentComplete " + address);
    }

    browser::Engine* real = nullptr;
    browser::PageEvents* window = nullptr;
    QPointer<QLabel> statusLine;
    QStringList events;
    // The status line's text after each event.
    QStringList shown;

private:
    void note(const QString& event) {
        events.append(event);
        shown.append(statusLine ? statusLine->text() : QString());
    }
};

Recorder recorder;

QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings.append(text);
}

// Long enough for a first start of the engine on a loaded machine.
constexpr int kLoadTimeoutMs = 30000;

Form19* openBrowser() {
    QWidget* main = ui::openForm("Form1");
    clickButton(main, "Command12");
    auto* w = static_cast<Form19*>(ui::findForm("Form19"));
    if (!w || !QTest::qWaitForWindowExposed(w))
        qWarning("Form19 was not shown");
    return w;
}

void go(Form19* w, const QString& address) {
    w->Text1->setText(address);
    clickButton(w, "Command1");
}

// Waits until the top document at `url` has finished loading, or the time is
// up. In an event loop of its own: QTest's waits sleep between their turns,
// which holds the engine up.
bool waitForLoad(const QString& url) {
    const auto loaded = [&] { return recorder.events.contains("DocumentComplete " + url); };
    QEventLoop loop;
    QTimer poll;
    QDeadlineTimer deadline(kLoadTimeoutMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (loaded() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return loaded();
}

// Lets the engine run for `ms` milliseconds, as waitForLoad does.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestWebEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        browser::setEngineDirectories({GRX_PLUGIN_DIR});
        // The engine finds the shared graphics context it needs, though the
        // program only makes it now.
        const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        const browser::LoadedEngine loaded = browser::loadEngine();
        qInstallMessageHandler(previous);
        QVERIFY2(loaded.engine, qPrintable(loaded.error));
        QVERIFY(QOpenGLContext::globalShareContext());
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        recorder.real = loaded.engine;
        ui::WindowRegistry::instance().registerForm("Form19", [] {
            auto* w = new Form19(recorder);
            recorder.statusLine = w->Label1;
            return w;
        });
    }
    // Each case in a fresh folder, as the main window keeps its counter there.
    void init() { dir_ = std::make_unique<WorkDir>(); }
    void cleanup() {
        resetProgram();
        dir_.reset();
        // Lets the engine finish tearing the last page down.
        runFor(50);
    }

    void firstStateLoadsNothing() {
        PageServer server;
        ScriptedDialogs dialogs;
        Form19* w = openBrowser();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("GRX Webbrowser"));
        QCOMPARE(w->Text1->text(), browser::kDefaultAddress);
        QCOMPARE(w->Label1->text(), QString());
        runFor(500);
        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(w->Label1->text(), QString());
        QCOMPARE(dialogs.log(), QStringList());
    }

    void goToABareHostAndPort() {
        PageServer server;
        Form19* w = openBrowser();
        go(w, server.hostPort());
        QVERIFY2(waitForLoad(server.url("/")), qPrintable(recorder.events.join('\n')));
        QCOMPARE(w->windowTitle(), QString("Page One"));
        // The address as the engine reports it, with the scheme it added.
        QCOMPARE(w->Text1->text(), server.url("/"));
        QCOMPARE(server.requests().value(0), QString("/"));

        // The status line during the load: "Loading....", the engine's texts
        // and bare progress numbers, and "Document Done".
        const QStringList& shown = recorder.shown;
        QCOMPARE(shown.value(0), QString("Loading...."));
        QVERIFY2(shown.contains("Document Done"), qPrintable(shown.join('|')));
        QVERIFY2(shown.contains("100"), qPrintable(shown.join('|')));
        const QRegularExpression known("^(Loading\\.\\.\\.\\.|Document Done|\\d{1,3}|https?://.*|)$");
        for (const QString& text : shown)
            QVERIFY2(known.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(recorder.events.value(0), "BeforeNavigate2 " + server.url("/"));
        QCOMPARE(w->Label1->text(), shown.last());
    }

    void redirectShowsWhereItLanded() {
        PageServer server;
        Form19* w = openBrowser();
        go(w, server.url("/moved"));
        QVERIFY2(waitForLoad(server.url("/two")), qPrintable(recorder.events.join('\n')));
        QCOMPARE(w->windowTitle(), QString("Page Two"));
        QCOMPARE(w->Text1->text(), server.url("/two"));
        // Both the first navigation and the redirected one start with "Loading....".
        QVERIFY(recorder.events.contains("BeforeNavigate2 " + server.url("/moved")));
        QVERIFY(recorder.events.contains("BeforeNavigate2 " + server.url("/two")));
    }

    void backThenForward() {
        PageServer server;
        Form19* w = openBrowser();
        go(w, server.url("/one"));
        QVERIFY(waitForLoad(server.url("/one")));
        go(w, server.url("/two"));
        QVERIFY(waitForLoad(server.url("/two")));

        recorder.events.clear();
        clickButton(w, "Command3");
        QVERIFY2(waitForLoad(server.url("/one")), qPrintable(recorder.events.join('\n')));
        QCOMPARE(w->windowTitle(), QString("Page One"));
        QCOMPARE(w->Text1->text(), server.url("/one"));

        recorder.events.clear();
        clickButton(w, "Command4");
        QVERIFY2(waitForLoad(server.url("/two")), qPrintable(recorder.events.join('\n')));
        QCOMPARE(w->windowTitle(), QString("Page Two"));
        QCOMPARE(w->Text1->text(), server.url("/two"));
    }

    void backAndForwardWithNothingToGoTo() {
        PageServer server;
        ScriptedDialogs dialogs;
        Form19* w = openBrowser();
        clickButton(w, "Command3");
        clickButton(w, "Command4");
        runFor(500);
        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(w->windowTitle(), QString("GRX Webbrowser"));
        QCOMPARE(w->Text1->text(), browser::kDefaultAddress);
        QCOMPARE(dialogs.log(), QStringList());

        // With one page loaded there is still nothing behind it.
        go(w, server.url("/one"));
        QVERIFY(waitForLoad(server.url("/one")));
        recorder.events.clear();
        clickButton(w, "Command3");
        clickButton(w, "Command4");
        runFor(500);
        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(w->windowTitle(), QString("Page One"));
        QCOMPARE(dialogs.log(), QStringList());
    }

    void aFrameWritesTheAddressBoxToo() {
        PageServer server;
        Form19* w = openBrowser();
        go(w, server.url("/framed"));
        QVERIFY2(waitForLoad(server.url("/framed")), qPrintable(recorder.events.join('\n')));
        QVERIFY(recorder.events.contains("BeforeNavigate2 " + server.url("/inner")));
        QVERIFY(recorder.events.contains("NavigateComplete2 " + server.url("/inner")));
        QVERIFY(recorder.events.contains("DocumentComplete " + server.url("/inner")));
        // The page commits before its frame does, so the frame writes last.
        QCOMPARE(w->Text1->text(), server.url("/inner"));
        QCOMPARE(w->windowTitle(), QString("Framed Page"));
    }

    void refusedAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty") << ""
                               << "No address to go to.";
        QTest::newRow("blanks") << "   "
                                << "No address to go to.";
        QTest::newRow("blank inside") << "a b"
                                      << "Not a web address: a b";
        QTest::newRow("no host") << "http://"
                                 << "Not a web address: http://";
    }
    void refusedAddresses() {
        QFETCH(QString, address);
        QFETCH(QString, status);
        ScriptedDialogs dialogs;
        Form19* w = openBrowser();
        go(w, address);
        QCOMPARE(w->Label1->text(), status);
        runFor(300);
        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(w->Text1->text(), address);
        QCOMPARE(dialogs.log(), QStringList());
    }

    void closeAndReopenGivesTheFirstState() {
        PageServer server;
        Form19* w = openBrowser();
        go(w, server.url("/one"));
        QVERIFY(waitForLoad(server.url("/one")));
        go(w, server.url("/two"));
        QVERIFY(waitForLoad(server.url("/two")));
        w->close();
        QCOMPARE(openWindowNames(), QStringList{"Form1"});

        w = openBrowser();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("GRX Webbrowser"));
        QCOMPARE(w->Text1->text(), browser::kDefaultAddress);
        QCOMPARE(w->Label1->text(), QString());
        // The history went with the old page.
        const qsizetype asked = server.requests().size();
        clickButton(w, "Command3");
        runFor(500);
        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(server.requests().size(), asked);
        QCOMPARE(w->windowTitle(), QString("GRX Webbrowser"));
    }

private:
    std::unique_ptr<WorkDir> dir_;
};

QTEST_MAIN(TestWebEngine)
#include "test_webengine.moc"
