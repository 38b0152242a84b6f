// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>

#include <memory>

// A tiny web server on 127.0.0.1 for the browser tests: a few fixed pages, a
// redirect, a page with a frame, and the pages a test adds. Serves one
// request per connection. Given a TLS configuration (a certificate and its
// key), it speaks https instead.
class PageServer : public QObject {
    Q_OBJECT
public:
    PageServer();
    explicit PageServer(const QSslConfiguration& tls);

    // "127.0.0.1:<port>", an address without a scheme.
    QString hostPort() const;
    // The full address of `path` ("/one"), as an engine reports it.
    QString url(const QString& path) const;
    // Serves `body` at `path` (which takes the place of a fixed page there),
    // with the given content type and further header lines ("Name: value\r\n").
    void serve(const QString& path, const QByteArray& body,
               const QByteArray& type = "text/html; charset=utf-8", const QByteArray& headers = {});
    // The paths asked for so far, in order.
    const QStringList& requests() const { return requests_; }

private:
    void listen();
    void accept();
    void answer(QTcpSocket* socket);

    struct Added {
        QByteArray body, type, headers;
    };
    QHash<QString, Added> added_;
    std::unique_ptr<QTcpServer> server_;
    QString scheme_ = "http";
    QStringList requests_;
};
