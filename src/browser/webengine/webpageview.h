// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browserengine.h"

#include <QWebEngineView>

class QWebEngineProfile;

namespace browser {

class ReportingPage;

// The page area on Qt WebEngine: one private profile per window, so that
// closing the window discards its pages, history and cookies, and nothing is
// written to disk. The engine's signals become the page events.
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

private:
    void reportFinished(bool ok);

    PageEvents* events_;
    QWebEngineProfile* profile_;
    ReportingPage* page_;
};

} // namespace browser
