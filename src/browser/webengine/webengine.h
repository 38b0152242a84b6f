// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browserengine.h"

#include <QObject>

namespace browser {

// The browser engine module on Qt WebEngine.
class WebEngine : public QObject, public Engine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID GRX_BROWSER_ENGINE_IID)
    Q_INTERFACES(browser::Engine)
public:
    QString unavailableReason() const override;
    Page* createPage(QWidget* parent, PageEvents* events) override;
};

} // namespace browser
