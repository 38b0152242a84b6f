// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browserengine.h"

#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineDownloadRequest;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;

namespace browser {

class ReportingPage;

// The page area on Qt WebEngine: one private profile per window, so that
// closing the window discards its pages, history and cookies, and nothing is
// written to disk. The engine's signals become the page events.
//
// A page stays a page: it cannot read local files from a local page, every
// permission it asks for is refused at once, nothing is downloaded, a new
// window it opens loads in this one, and when its process ends the status
// line says so and the next address loads in a new one.
class WebPageView : public QWebEngineView, public Page {
    Q_OBJECT
public:
    WebPageView(QWidget* parent, PageEvents* events);
    ~WebPageView() override;

    QWidget* widget() override { return this; }
    QString Navigate(const QString& address) override;
    QString Stop() override;
    void GoBack() override;
    void GoForward() override;

private slots:
    void reportFinished(bool ok);
    void refusePermission(const QUrl& origin, QWebEnginePage::Feature feature);
    void refuseDownload(QWebEngineDownloadRequest* download);
    void openNewWindowHere(QWebEngineNewWindowRequest& request);
    void reportProcessEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

private:
    PageEvents* events_;
    QWebEngineProfile* profile_;
    ReportingPage* page_;
};

} // namespace browser
