// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browserengine.h"

#include <QWebEnginePage>

namespace browser {

// A web page that reports the start of every navigation, and the commit and
// end of every load of a frame inside it, which Qt WebEngine has no signals for.
class ReportingPage : public QWebEnginePage {
    Q_OBJECT
public:
    ReportingPage(QWebEngineProfile* profile, QObject* parent, PageEvents* events);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    PageEvents* events_;
    // Marks the frames' reports, so that a page cannot pass for one of them.
    QString marker_;
};

} // namespace browser
