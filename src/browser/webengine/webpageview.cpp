// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/webengine/webpageview.h"

#include "browser/webengine/reportingpage.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace browser {

namespace {

// What the page asked for, as the status line tells it.
QString requestText(QWebEnginePage::Feature feature) {
    switch (feature) {
    case QWebEnginePage::Notifications:
        return "to show notifications";
    case QWebEnginePage::Geolocation:
        return "for your location";
    case QWebEnginePage::MediaAudioCapture:
        return "to use the microphone";
    case QWebEnginePage::MediaVideoCapture:
        return "to use the camera";
    case QWebEnginePage::MediaAudioVideoCapture:
        return "to use the camera and the microphone";
    case QWebEnginePage::MouseLock:
        return "to hold the mouse pointer";
    case QWebEnginePage::DesktopVideoCapture:
        return "to record the screen";
    case QWebEnginePage::DesktopAudioVideoCapture:
        return "to record the screen and its sound";
    }
    return "for a permission";
}

bool isWebAddress(const QUrl& url) { return url.scheme() == "http" || url.scheme() == "https"; }

} // namespace

WebPageView::WebPageView(QWidget* parent, PageEvents* events)
    : QWebEngineView(parent), events_(events), profile_(new QWebEngineProfile),
      page_(new ReportingPage(profile_, this, events)) {
    // The profile must outlive its page, which goes with the view: it goes
    // with the page, once the page is gone.
    profile_->setParent(page_);
    // A local page reads no other local file; one the user opens still shows.
    profile_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // Screen capture is refused by the engine itself, without asking.
    profile_->settings()->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    setPage(page_);
    connect(page_, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { events_->StatusTextChange(url); });
    connect(page_, &QWebEnginePage::loadProgress, this,
            [this](int progress) { events_->ProgressChange(progress, 100); });
    connect(page_, &QWebEnginePage::titleChanged, this,
            [this](const QString& title) { events_->TitleChange(title); });
    connect(page_, &QWebEnginePage::urlChanged, this,
            [this](const QUrl& url) { events_->NavigateComplete2(url.toString()); });
    connect(page_, &QWebEnginePage::loadFinished, this, &WebPageView::reportFinished);
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && !info.errorString().isEmpty())
            events_->StatusTextChange(info.errorString());
    });
    connect(page_, &QWebEnginePage::featurePermissionRequested, this, &WebPageView::refusePermission);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, &WebPageView::refuseDownload);
    connect(page_, &QWebEnginePage::newWindowRequested, this, &WebPageView::openNewWindowHere);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &WebPageView::reportProcessEnded);
}

WebPageView::~WebPageView() {
    // No page event reaches the window while the page is torn down.
    disconnect(page_, nullptr, this, nullptr);
    disconnect(profile_, nullptr, this, nullptr);
}

QString WebPageView::Navigate(const QString& address) {
    if (address.trimmed().isEmpty())
        return "No address to go to.";
    // As a browser's address bar takes it: a bare host name gets a scheme.
    const QUrl url = QUrl::fromUserInput(address);
    const bool web = url.scheme() == "http" || url.scheme() == "https";
    if (!url.isValid() || (web && url.host().isEmpty()))
        return "Not a web address: " + address;
    if (url.scheme() == "javascript")
        return "Not opened: a javascript: address runs a script in the page.";
    load(url);
    return QString();
}

QString WebPageView::Stop() {
    stop();
    return QString();
}

void WebPageView::GoBack() { back(); }

void WebPageView::GoForward() { forward(); }

void WebPageView::reportFinished(bool) { events_->DocumentComplete(url().toString()); }

// Answered at once: a request left open would wait for an answer nobody gives.
void WebPageView::refusePermission(const QUrl& origin, QWebEnginePage::Feature feature) {
    page_->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
    events_->StatusTextChange("Refused the page's request " + requestText(feature) + ".");
}

void WebPageView::refuseDownload(QWebEngineDownloadRequest* download) {
    download->cancel();
    const QString name = download->suggestedFileName();
    events_->StatusTextChange("Download refused: " + (name.isEmpty() ? download->url().toString() : name));
}

// The address loads here as a link would: a web page, or a local one from a
// local page. Anything else (a script, a local file from a web page) the
// page could not have opened by a link either.
void WebPageView::openNewWindowHere(QWebEngineNewWindowRequest& request) {
    const QUrl target = request.requestedUrl();
    if (isWebAddress(target) || (target.isLocalFile() && page_->url().isLocalFile()))
        load(target);
    else
        events_->StatusTextChange("New window refused: " + target.toString());
}

void WebPageView::reportProcessEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
    QString how;
    switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
        how = "crashed";
        break;
    case QWebEnginePage::KilledTerminationStatus:
        how = "was killed";
        break;
    case QWebEnginePage::AbnormalTerminationStatus:
        how = QString("ended with status %1").arg(exitCode);
        break;
    case QWebEnginePage::NormalTerminationStatus:
        how = "ended";
        break;
    }
    events_->StatusTextChange("The page's process " + how + "; GO! loads the page again.");
}

} // namespace browser
