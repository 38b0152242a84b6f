// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/webengine/reportingpage.h"

#include <QRandomGenerator>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace browser {

namespace {

// Runs in every frame but the top one, in a world of its own that the page's
// scripts cannot see: reports the frame's address once its document exists,
// and again once it has loaded.
const char* const kFrameReporter = R"(
(function () {
    if (window === window.top) return;
    console.debug('%1 commit ' + location.href);
    window.addEventListener('load', function () { console.debug('%1 complete ' + location.href); });
})();
)";

} // namespace

ReportingPage::ReportingPage(QWebEngineProfile* profile, QObject* parent, PageEvents* events)
    : QWebEnginePage(profile, parent), events_(events),
      marker_(QString::number(QRandomGenerator::system()->generate64(), 36)) {
    QWebEngineScript reporter;
    reporter.setName("grx-frame-reporter");
    reporter.setSourceCode(QString::fromLatin1(kFrameReporter).arg(marker_));
    reporter.setInjectionPoint(QWebEngineScript::DocumentCreation);
    reporter.setWorldId(QWebEngineScript::ApplicationWorld);
    reporter.setRunsOnSubFrames(true);
    scripts().insert(reporter);
}

bool ReportingPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    events_->BeforeNavigate2(url.toString());
    return true;
}

void ReportingPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                             int lineNumber, const QString& sourceID) {
    const QString prefix = marker_ + ' ';
    if (!message.startsWith(prefix)) {
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
        return;
    }
    const QString report = message.mid(prefix.size());
    const qsizetype blank = report.indexOf(' ');
    const QString what = report.left(blank);
    const QString address = report.mid(blank + 1);
    if (what == "commit")
        events_->NavigateComplete2(address);
    else if (what == "complete")
        events_->DocumentComplete(address);
}

} // namespace browser
