// SPDX-License-Identifier: GPL-3.0-or-later
// The browser window on the real engine, against pages served on 127.0.0.1:
// the first state, loads, redirects, history, frames, the status line during
// a load, refused addresses, closing and reopening, and a page that stays a
// page: new windows open here, downloads and permission requests are refused,
// a local page reads no other local file, and a page whose process ends can
// be loaded again.

#include "browser/engineloader.h"
#include "browser/form19.h"
#include "pageserver.h"
#include "support/program.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/timer.h"
#include "ui/window.h"
#include "waituntil.h"

#include <QLineEdit>
#include <QOpenGLContext>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using browser::Form19;

// Stands between the real engine and the window: passes every page event on
// and notes it, with what the status line shows right after it.
class Recorder : public browser::Engine, public browser::PageEvents {
public:
    QString unavailableReason() const override { return real->unavailableReason(); }
    // The window's own event sink is kept in `window` and the engine gets this recorder in its
    // place, so page events pass through here on their way to the window. Both lists start empty
    // with each new page, which is why a reopened window shows nothing of the page before it.
    browser::Page* createPage(QWidget* parent, browser::PageEvents* events) override {
        window = events;
        this->events.clear();
        shown.clear();
        return real->createPage(parent, this);
    }

    // As in the handlers below, the event is forwarded first and noted second. note() reads the
    // status line, so the window must already have reacted for `shown` to hold the result of this
    // very event.
    void StatusTextChange(const QString& text) override {
        window->StatusTextChange(text);
        note("StatusTextChange " + text);
    }
    void ProgressChange(int progress, int maximum) override {
        window->ProgressChange(progress, maximum);
        // Only the progress value goes into the note; the maximum reaches the window but leaves no
        // trace in `events`.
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

    // Must be set before the first window is made, as both calls of the engine interface go
    // through it unchecked.
    browser::Engine* real = nullptr;
    // The sink of the page made last. It is null until createPage runs, and the handlers use it
    // without a check, so no page event may come before that.
    browser::PageEvents* window = nullptr;
    // Set once the Form19 constructor has returned. The QPointer turns null when its label is
    // deleted, and note() then records an empty string instead of reading a dead widget.
    QPointer<QLabel> statusLine;
    // Each entry is the event's name, a space and its argument, in order of arrival. The waits
    // below look for such strings exactly. Entry i here belongs to entry i of `shown` only until a
    // test clears this list alone, as several do.
    QStringList events;
    // The status line's text after each event.
    QStringList shown;

private:
    void note(const QString& event) {
        events.append(event);
        shown.append(statusLine ? statusLine->text() : QString());
    }
};

// One recorder serves the whole run: each Form19 is built on it and the cases read it directly.
// Its lists are emptied when a page is made, not between cases.
Recorder recorder;

// Filled only while keepWarning is installed, which is the time of the engine's load.
QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Debug and info messages are dropped; what is graver is kept for the check in initTestCase.
    // Nothing is printed while this handler is in place.
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings.append(text);
}

// Opens the window and waits for its timer to clear the status line, so that
// the clearing does not fall into the events of a load.
Form19* openBrowser() {
    // Goes by way of the main window's button, as a user does, so the main window stays open
    // behind the browser and counts among the open windows in later checks.
    QWidget* main = ui::openForm("Form1");
    clickButton(main, "Command12");
    auto* w = static_cast<Form19*>(ui::findForm("Form19"));
    // Failures are only warned about, because QVERIFY returns without a value and cannot be used
    // in a function that returns one. The caller gets the pointer in any case, and it may be null.
    if (!w || !QTest::qWaitForWindowExposed(w))
        qWarning("Form19 was not shown");
    else if (!QTest::qWaitFor([w] { return !w->Timer1->isActive(); }, 5000))
        qWarning("Timer1 did not stop");
    return w;
}

// Takes the path of a typed address: text into the box, then the button. It does not wait for the
// load, so a caller follows it with a wait of its own.
void go(Form19* w, const QString& address) {
    w->Text1->setText(address);
    clickButton(w, "Command1");
}

// Lets the engine run for `ms` milliseconds, in an event loop of its own.
void runFor(int ms) {
    // There is no early exit. The cases use this where nothing is expected to happen, or where
    // something late might still overwrite a result, and check the state afterwards.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits until the top document at `url` has finished loading.
bool waitForLoad(const QString& url) {
    // Searches the whole list, not just new entries, so an earlier load of the same address
    // satisfies it at once; a test that returns to a page clears `events` first. The address must
    // be spelled as the engine reports it: a page typed as host and port is awaited with "/" at
    // its end.
    return waitUntil([&] { return recorder.events.contains("DocumentComplete " + url); });
}

// Matches the full text, and only says that it was reported at some time. A later text may have
// replaced it by now, so tests that care also compare Label1.
bool waitForStatus(const QString& text) {
    return waitUntil([&] { return recorder.events.contains("StatusTextChange " + text); });
}

// A page whose one element, `it`, fills it: a click anywhere lands on it. Its
// title becomes "Drawn" once it has been drawn, and "Clicked" at a press of
// the mouse.
QByteArray wholePage(const QByteArray& title, const QByteArray& element, const QByteArray& script = {}) {
    // `element` must carry the id `it`, or the style does not stretch it over the page. The second
    // animation frame is asked for from within the first, so "Drawn" is not set before one frame
    // has gone by. The press is heard on the window and comes before the click, so "Clicked" is
    // set before an onclick handler or a link acts. `script` runs last, in the same script
    // element.
    return "<!DOCTYPE html><html><head><title>" + title +
           "</title><style>html, body { margin: 0; height: 100%; } #it { display: block; width: 100%; "
           "height: 100%; }</style></head><body>" +
           element +
           "<script>requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'Drawn'; "
           "}));\n"
           "addEventListener('mousedown', () => { document.title = 'Clicked'; });\n" +
           script + "</script></body></html>";
}

// Clicks the middle of a wholePage, as the user does, once it has been drawn
// (the engine drops input before that), again should the press not arrive.
bool clickPage(Form19* w) {
    // Both waits here search the full event list, so this works for one wholePage per cleared
    // list: with a second page, the first one's "Drawn" and "Clicked" would be taken for its own.
    if (!waitUntil([] { return recorder.events.contains("TitleChange Drawn"); }, 10000))
        return false;
    // Qt WebEngine takes mouse input in an inner widget, which the view names as its focus proxy.
    // Should there be none, the view itself gets the events.
    QWidget* area = w->WebBrowser1->focusProxy();
    // Five tries of up to 2000 ms each, so about ten seconds before giving up. Another click is
    // sent only if no press was noted; a needless one could start a download or a navigation
    // twice.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QTest::mouseMove(area ? area : w->WebBrowser1, w->WebBrowser1->rect().center());
        QTest::mouseClick(area ? area : w->WebBrowser1, Qt::LeftButton, {}, w->WebBrowser1->rect().center());
        if (waitUntil([] { return recorder.events.contains("TitleChange Clicked"); }, 2000))
            return true;
    }
    return false;
}

// The engine's page object, read through its properties (the test does not
// link the engine).
QObject* enginePage(Form19* w) {
    // Looks at direct children only. inherits() compares class names at run time, so neither a
    // header nor a symbol of the engine is needed. The result is null if no such child exists.
    for (QObject* child : w->WebBrowser1->children())
        if (child->inherits("QWebEnginePage"))
            return child;
    return nullptr;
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
        QVERIFY2(loaded, qPrintable(loaded.error));
        QVERIFY(QOpenGLContext::globalShareContext());
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        recorder.real = loaded.value;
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
        // Half a second in which a load begun without the user would show up as an event.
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
        // value() gives an empty string for a missing entry, so a server that was never asked
        // fails the comparison instead of ending the run.
        QCOMPARE(server.requests().value(0), QString("/"));

        // The status line during the load: "Loading....", the engine's texts
        // and bare progress numbers, and "Document Done".
        const QStringList& shown = recorder.shown;
        // This is what the status line showed right after the first event, which is checked
        // further down to be the BeforeNavigate2.
        QCOMPARE(shown.value(0), QString("Loading...."));
        QVERIFY2(shown.contains("Document Done"), qPrintable(shown.join('|')));
        QVERIFY2(shown.contains("100"), qPrintable(shown.join('|')));
        // The whole text must match. "7" and "100" pass as progress, and "Loading...." passes with
        // exactly four dots, while "Loading..." or "100%" would fail. The last alternative is
        // empty and admits a cleared line.
        const QRegularExpression known("^(Loading\\.\\.\\.\\.|Document Done|\\d{1,3}|https?://.*|)$");
        for (const QString& text : shown)
            QVERIFY2(known.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(recorder.events.value(0), "BeforeNavigate2 " + server.url("/"));
        // The line still reads as it did after the last event, so nothing but page events has
        // written to it since.
        QCOMPARE(w->Label1->text(), shown.last());
    }

    void redirectShowsWhereItLanded() {
        PageServer server;
        Form19* w = openBrowser();
        go(w, server.url("/moved"));
        // The wait is for /two although /moved was typed, because completion is reported for the
        // address where the redirect ended.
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

        // Both addresses have completed once by now. Without this, the wait for /one would find
        // the old entry and return before the page had gone back.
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
        // Emptied after the load, so that the comparison below speaks only of the two buttons.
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
        // A document finishes after the frames in it, so once the outer page is complete the
        // frame's three events are already in the list and need no wait.
        QVERIFY2(waitForLoad(server.url("/framed")), qPrintable(recorder.events.join('\n')));
        QVERIFY(recorder.events.contains("BeforeNavigate2 " + server.url("/inner")));
        QVERIFY(recorder.events.contains("NavigateComplete2 " + server.url("/inner")));
        QVERIFY(recorder.events.contains("DocumentComplete " + server.url("/inner")));
        // The page commits before its frame does, so the frame writes last.
        QCOMPARE(w->Text1->text(), server.url("/inner"));
        // The frame changes the address box but not the title, which stays that of the outer page.
        QCOMPARE(w->windowTitle(), QString("Framed Page"));
    }

    void refusedAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("status");
        // An empty box and one holding only blanks get the same answer, as there is nothing left
        // to go to in either.
        QTest::newRow("empty") << ""
                               << "No address to go to.";
        QTest::newRow("blanks") << "   "
                                << "No address to go to.";
        QTest::newRow("blank inside") << "a b"
                                      << "Not a web address: a b";
        QTest::newRow("no host") << "http://"
                                 << "Not a web address: http://";
        // Shared by three rows: the scheme is recognised in any mix of capitals and behind leading
        // blanks.
        const QString script = "Not opened: a javascript: address runs a script in the page.";
        QTest::newRow("javascript") << "javascript:document.title='ran'" << script;
        QTest::newRow("javascript in capitals") << "JavaScript:document.title='ran'" << script;
        QTest::newRow("javascript after blanks") << "  javascript:document.title='ran'" << script;
    }
    void refusedAddresses() {
        QFETCH(QString, address);
        QFETCH(QString, status);
        ScriptedDialogs dialogs;
        Form19* w = openBrowser();
        go(w, address);
        // Read without a wait, so the refusal must stand on the status line by the time the button
        // press returns.
        QCOMPARE(w->Label1->text(), status);
        runFor(300);
        // A script that ran would have set the title to "ran" and so left a TitleChange; the empty
        // list rules that out along with a navigation.
        QCOMPARE(recorder.events, QStringList());
        // The box keeps the text exactly as typed, leading blanks included.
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
        // Closing takes effect at once: the window is gone from the list with no wait in between.
        QCOMPARE(openWindowNames(), QStringList{"Form1"});

        // The old pointer must not be used after close(), so `w` is taken anew.
        w = openBrowser();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("GRX Webbrowser"));
        QCOMPARE(w->Text1->text(), browser::kDefaultAddress);
        QCOMPARE(w->Label1->text(), QString());
        // The history went with the old page. The old page's icon may still be
        // asked for late; a page would be asked for again (it is not stored).
        const qsizetype asked = server.requests().size();
        clickButton(w, "Command3");
        runFor(500);
        // The list was emptied when the new page was made, so an entry here could come only after
        // the reopening, for instance from a step back into the old history.
        QCOMPARE(recorder.events, QStringList());
        // Leaves just the requests made since the count was taken: with 5 then and 6 now, mid(5)
        // holds one.
        QStringList askedSince = server.requests().mid(asked);
        askedSince.removeAll("/favicon.ico");
        QCOMPARE(askedSince, QStringList());
        QCOMPARE(w->windowTitle(), QString("GRX Webbrowser"));
    }

    void newWindowsOpenHere_data() {
        QTest::addColumn<QByteArray>("element");
        // One row opens the window by a link's target and the other by script; both must end in
        // the same place.
        QTest::newRow("target=_blank") << QByteArray("<a id=\"it\" target=\"_blank\" href=\"/two\">two</a>");
        QTest::newRow("window.open") << QByteArray(
            "<button id=\"it\" onclick=\"window.open('/two')\">open</button>");
    }
    void newWindowsOpenHere() {
        QFETCH(QByteArray, element);
        PageServer server;
        server.serve("/opener", wholePage("Opener", element));
        Form19* w = openBrowser();
        go(w, server.url("/opener"));
        QVERIFY(waitForLoad(server.url("/opener")));
        QVERIFY(clickPage(w));
        // A second browser window would have made a page of its own and emptied the event list.
        // That this load arrives, and shows in `w`, means the page already open took it.
        QVERIFY2(waitForLoad(server.url("/two")), qPrintable(recorder.events.join('\n')));
        QCOMPARE(w->windowTitle(), QString("Page Two"));
        QCOMPARE(w->Text1->text(), server.url("/two"));
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form19"}));
        // In this window's own history.
        clickButton(w, "Command3");
        // waitForLoad would be satisfied at once by the first load of /opener, as the list was not
        // cleared, so the title is watched instead.
        QVERIFY(waitUntil([w] { return w->windowTitle() == "Opener"; }));
    }

    // What a web page could not open by a link, it cannot open in a new
    // window either: the page stays as it was.
    void newWindowsAPageCouldNotOpen_data() {
        QTest::addColumn<QByteArray>("element");
        const QByteArray secret = QUrl::fromLocalFile(QDir::currentPath() + "/secret.txt").toEncoded();
        QTest::newRow("a local file, target=_blank")
            << "<a id=\"it\" target=\"_blank\" href=\"" + secret + "\">secret</a>";
        QTest::newRow("a local file, window.open")
            << "<button id=\"it\" onclick=\"window.open('" + secret + "')\">secret</button>";
        // The plain link is the measure for the rows above it: the same address, without a new
        // window.
        QTest::newRow("a local file, a link") << "<a id=\"it\" href=\"" + secret + "\">secret</a>";
        QTest::newRow("a data: address") << QByteArray(
            "<button id=\"it\" onclick=\"window.open('data:text/html,<title>data</title>')\">data</button>");
    }
    void newWindowsAPageCouldNotOpen() {
        QFETCH(QByteArray, element);
        dir_->write("secret.txt", "the secret\n");
        PageServer server;
        server.serve("/opener", wholePage("Opener", element));
        Form19* w = openBrowser();
        go(w, server.url("/opener"));
        QVERIFY(waitForLoad(server.url("/opener")));
        // The opener's own load has left navigation events behind; only those after this point can
        // come from the click.
        const qsizetype loaded = recorder.events.size();
        QVERIFY(clickPage(w));
        runFor(500);
        // Titles, progress and status texts are allowed to arrive, and "Clicked" has to. Only the
        // two navigation events would mean that the page was left.
        for (const QString& event : recorder.events.mid(loaded))
            QVERIFY2(!event.startsWith("BeforeNavigate2") && !event.startsWith("NavigateComplete2"),
                     qPrintable(recorder.events.join('\n')));
        // Shows both that the press reached the page and that the same page is still there.
        QCOMPARE(w->windowTitle(), QString("Clicked"));
        QCOMPARE(w->Text1->text(), server.url("/opener"));
        QCOMPARE(openWindowNames(), (QStringList{"Form1", "Form19"}));
    }

    void downloadsAreRefused_data() {
        QTest::addColumn<bool>("byLink");
        QTest::newRow("typed") << false;
        QTest::newRow("a link") << true;
    }
    void downloadsAreRefused() {
        QFETCH(bool, byLink);
        PageServer server;
        // The last argument is a raw header line and so brings its own line end. The file name in
        // it is the one the refusal has to show.
        server.serve("/report", "PK\x05\x06 not much of a zip", "application/zip",
                     "Content-Disposition: attachment; filename=\"report.zip\"\r\n");
        server.serve("/links", wholePage("Links", "<a id=\"it\" href=\"/report\">the report</a>"));
        Form19* w = openBrowser();
        if (byLink) {
            go(w, server.url("/links"));
            QVERIFY(waitForLoad(server.url("/links")));
            QVERIFY(clickPage(w));
        } else {
            go(w, server.url("/report"));
        }
        QVERIFY2(waitForStatus("Download refused: report.zip"), qPrintable(recorder.events.join('\n')));
        // Leaves time for events that follow the refusal, such as the end of the broken-off
        // navigation, which could overwrite the status line.
        runFor(500);
        QCOMPARE(w->Label1->text(), QString("Download refused: report.zip"));
        // A typed download never shows a page, so the window keeps its first title. After a link,
        // the page with the link stays, and its title was changed by the press.
        QCOMPARE(w->windowTitle(), QString(byLink ? "Clicked" : "GRX Webbrowser"));
        // A single request: the refusal does not lead to the file being asked for again.
        QCOMPARE(server.requests().count("/report"), 1);
    }

    void permissionRequestsAreRefusedAtOnce_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("status");
        // Appended to a promise: success gives "granted" and a rejection gives the error's name,
        // so a refusal sets the title to "answer: NotAllowedError".
        const QByteArray denied = ".then(() => answer('granted'), e => answer(e.name))";
        // Geolocation answers through callbacks. Code 1 is its "permission denied"; 2 (no
        // position) or 3 (timed out) would fail the row, since neither is a refusal.
        QTest::newRow("location") << QByteArray(
                                         "navigator.geolocation.getCurrentPosition(() => answer('granted'), "
                                         "e => answer('error ' + e.code));")
                                  << "error 1"
                                  << "Refused the page's request for your location.";
        // This promise resolves even on a refusal, with the permission as its value, so answer()
        // can take it directly.
        QTest::newRow("notifications")
            << QByteArray("Notification.requestPermission().then(answer);") << "denied"
            << "Refused the page's request to show notifications.";
        QTest::newRow("camera") << "navigator.mediaDevices.getUserMedia({video: true})" + denied
                                << "NotAllowedError"
                                << "Refused the page's request to use the camera.";
        QTest::newRow("microphone") << "navigator.mediaDevices.getUserMedia({audio: true})" + denied
                                    << "NotAllowedError"
                                    << "Refused the page's request to use the microphone.";
        // Refused by the engine without asking.
        QTest::newRow("screen") << "navigator.mediaDevices.getDisplayMedia({video: true})" + denied
                                << "NotAllowedError" << QString();
        QTest::newRow("screen, the older way")
            << "navigator.mediaDevices.getUserMedia({video: {mandatory: {chromeMediaSource: 'desktop'}}})" +
                   denied
            << "NotAllowedError" << QString();
    }
    void permissionRequestsAreRefusedAtOnce() {
        QFETCH(QByteArray, script);
        QFETCH(QString, answer);
        QFETCH(QString, status);
        PageServer server;
        // The request stands inside ask() and is made only when the button is clicked. Both
        // functions are global, which lets the onclick attribute and the row's script find them.
        server.serve("/ask", wholePage("Asking", "<button id=\"it\" onclick=\"ask()\">ask</button>",
                                       "function answer(a) { document.title = 'answer: ' + a; }\n"
                                       "function ask() { " +
                                           script + " }"));
        Form19* w = openBrowser();
        go(w, server.url("/ask"));
        QVERIFY(waitForLoad(server.url("/ask")));
        // Asked by a click, as some requests must be.
        QVERIFY(clickPage(w));
        // The title goes from "Drawn" to "Clicked" to "answer: ...". A request left waiting for
        // someone to decide would never reach the last one and would run into the ten seconds.
        QVERIFY2(waitUntil([w] { return w->windowTitle().startsWith("answer: "); }, 10000),
                 qPrintable(recorder.events.join('\n')));
        QCOMPARE(w->windowTitle(), "answer: " + answer);
        // For a row with no status the text is not looked at, so such a row proves only what the
        // page was told.
        if (!status.isEmpty())
            QVERIFY2(recorder.events.contains("StatusTextChange " + status),
                     qPrintable(recorder.events.join('\n')));
    }

    // A local page the user opens shows, but reads no other local file.
    void localPageReadsNoOtherLocalFile() {
        dir_->write("secret.txt", "the secret\n");
        // tell() waits for two results and sorts them, so the title does not depend on which
        // request ends first. The request may fail by an exception or by onerror, and both count
        // as "xhr failed".
        dir_->write("page.html",
                    "<!DOCTYPE html><html><head><title>Reading</title></head><body><script>\n"
                    "let results = [];\n"
                    "function tell(r) { results.push(r); if (results.length == 2) "
                    "document.title = results.sort().join(', '); }\n"
                    "fetch('secret.txt').then(r => r.text()).then(t => tell('fetch read ' + t.trim()),"
                    " () => tell('fetch failed'));\n"
                    "let x = new XMLHttpRequest();\n"
                    "x.onload = () => tell('xhr read ' + x.responseText.trim());\n"
                    "x.onerror = () => tell('xhr failed');\n"
                    "try { x.open('GET', 'secret.txt'); x.send(); } catch (e) { tell('xhr failed'); }\n"
                    "</script></body></html>");
        Form19* w = openBrowser();
        // Later compared as text with the reported address and with the address box, so it must be
        // spelled as the engine spells it.
        const QString page = QUrl::fromLocalFile(QDir::currentPath() + "/page.html").toString();
        go(w, page);
        QVERIFY2(waitForLoad(page), qPrintable(recorder.events.join('\n')));
        // The title leaves "Reading" only when both results are in. A read that worked would show
        // as "fetch read the secret".
        QVERIFY2(waitUntil([w] { return w->windowTitle() != "Reading"; }, 10000),
                 qPrintable(recorder.events.join('\n')));
        QCOMPARE(w->windowTitle(), QString("fetch failed, xhr failed"));
        QCOMPARE(w->Text1->text(), page);
    }

    void pageWhoseProcessEndsLoadsAgain_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("status");
        // The two signals must lead to different texts: SIGSEGV is what a crash of the process
        // raises, while SIGKILL ends it from outside and cannot be caught.
        QTest::newRow("crashed") << int(SIGSEGV) << "The page's process crashed; GO! loads the page again.";
        QTest::newRow("killed") << int(SIGKILL) << "The page's process was killed; GO! loads the page again.";
    }
    void pageWhoseProcessEndsLoadsAgain() {
        QFETCH(int, signal);
        QFETCH(QString, status);
        PageServer server;
        Form19* w = openBrowser();
        go(w, server.url("/one"));
        QVERIFY(waitForLoad(server.url("/one")));
        QObject* page = enginePage(w);
        QVERIFY(page);
        // Read by name through the meta-object. A page without this property would give an invalid
        // value, which converts to 0.
        const qint64 pid = page->property("renderProcessPid").toLongLong();
        // Must hold before kill() is called: a pid of 0 would send the signal to the test's own
        // process group.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), signal), 0);
        QVERIFY2(waitForStatus(status), qPrintable(recorder.events.join('\n')));
        runFor(500);
        // The message must still stand after half a second, not give way to a later event of the
        // dead page.
        QCOMPARE(w->Label1->text(), status);

        recorder.events.clear();
        // A different address from the first, so the title and the box can only come from a load
        // made after the process ended, in the same window.
        go(w, server.url("/two"));
        QVERIFY2(waitForLoad(server.url("/two")), qPrintable(recorder.events.join('\n')));
        QCOMPARE(w->windowTitle(), QString("Page Two"));
        QCOMPARE(w->Text1->text(), server.url("/two"));
    }

private:
    // Held by pointer so that each case can make and drop its own; null between cases.
    std::unique_ptr<WorkDir> dir_;
};

// The macro creates the application before initTestCase runs, which is why the shared graphics
// context can only be made afterwards.
QTEST_MAIN(TestWebEngine)
#include "test_webengine.moc"
