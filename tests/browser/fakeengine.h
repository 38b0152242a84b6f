// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browserengine.h"

#include <QStringList>
#include <QWidget>

// A browser engine that loads nothing: its page records the calls made to it,
// refuses them when told to, and lets the test raise the page events.
class FakePage : public QWidget, public browser::Page {
public:
    FakePage(QWidget* parent, browser::PageEvents* events) : QWidget(parent), events(events) {}

    QWidget* widget() override { return this; }
    QString Navigate(const QString& address) override {
        calls.append("Navigate " + address);
        return refusal;
    }
    QString Stop() override {
        calls.append("Stop");
        return refusal;
    }
    void GoBack() override { calls.append("GoBack"); }
    void GoForward() override { calls.append("GoForward"); }

    browser::PageEvents* events;
    QStringList calls;
    // What Navigate and Stop answer: empty takes the call.
    QString refusal;
};

class FakeEngine : public browser::Engine {
public:
    QString unavailableReason() const override { return QString(); }
    browser::Page* createPage(QWidget* parent, browser::PageEvents* events) override {
        page = new FakePage(parent, events);
        return page;
    }
    // The page of the last window made.
    FakePage* page = nullptr;
};
