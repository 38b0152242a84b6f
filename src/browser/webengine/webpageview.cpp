// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/webengine/webpageview.h"

#include "browser/webengine/reportingpage.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

namespace browser {

WebPageView::WebPageView(QWidget* parent, PageEvents* events)
    : QWebEngineView(parent), events_(events), profile_(new QWebEngineProfile),
      page_(new ReportingPage(profile_, this, events)) {
    // The profile must outlive its page, which goes with the view: it goes
    // with the page, once the page is gone.
    profile_->setParent(page_);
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
}

WebPageView::~WebPageView() {
    // No page event reaches the window while the page is torn down.
    disconnect(page_, nullptr, this, nullptr);
}

QString WebPageView::Navigate(const QString& address) {
    if (address.trimmed().isEmpty())
        return "No address to go to.";
    // As a browser's address bar takes it: a bare host name gets a scheme.
    const QUrl url = QUrl::fromUserInput(address);
    const bool web = url.scheme() == "http" || url.scheme() == "https";
    if (!url.isValid() || (web && url.host().isEmpty()))
        return "Not a web address: " + address;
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

} // namespace browser
