// SPDX-License-Identifier: GPL-3.0-or-later
#include "pageserver.h"

#include <QSslServer>
#include <QTcpSocket>

namespace {

// Answers HTTP requests on the loopback address for as long as the PageServer lives. Both
// constructors end in listen, which hooks up accept; accept hands each socket's incoming data to
// answer. That method waits for a full request head, logs the path, picks a reply and closes the
// connection. Pages added through serve are looked up at request time, so they can be added after
// the server has started.
struct Reply {
    QByteArray status;
    QByteArray headers;
    QByteArray body;
    QByteArray type = "text/html; charset=utf-8";
};

QByteArray page(const QByteArray& title, const QByteArray& body) {
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

Reply replyTo(const QByteArray& path) {
    if (path == "/" || path == "/one")
        return {"200 OK", "", page("Page One", "<h1>Page One</h1><a href=\"/two\">to page two</a>")};
    if (path == "/two")
        return {"200 OK", "", page("Page Two", "<h1>Page Two</h1>")};
    if (path == "/moved")
        return {"302 Found", "Location: /two\r\n", ""};
    if (path == "/framed")
        return {"200 OK", "",
                page("Framed Page",
                     "<h1>Framed</h1><iframe src=\"/inner\" width=\"300\" height=\"100\"></iframe>")};
    if (path == "/inner")
        return {"200 OK", "", page("Inner Frame", "<p>inside the frame</p>")};
    return {"404 Not Found", "", page("Not Found", "no such page")};
}

} // namespace

PageServer::PageServer() : server_(std::make_unique<QTcpServer>()) { listen(); }

PageServer::PageServer(const QSslConfiguration& tls) : scheme_("https") {
    // Configured through its own type, since QTcpServer has no setSslConfiguration, and handed to
    // server_ before listening starts.
    auto* server = new QSslServer;
    server->setSslConfiguration(tls);
    server_.reset(server);
    listen();
}

void PageServer::listen() {
    // Port 0 below lets the system pick a free port, so hostPort has the real number only after
    // this method.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &PageServer::accept);
    if (!server_->listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on 127.0.0.1: %s", qPrintable(server_->errorString()));
}

QString PageServer::hostPort() const { return QString("127.0.0.1:%1").arg(server_->serverPort()); }

QString PageServer::url(const QString& path) const { return scheme_ + "://" + hostPort() + path; }

void PageServer::serve(const QString& path, const QByteArray& body, const QByteArray& type,
                       const QByteArray& headers) {
    added_.insert(path, {body, type, headers});
}

void PageServer::accept() {
    // One signal may stand for several queued connections, so the queue is emptied.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void PageServer::answer(QTcpSocket* socket) {
    // Waits for the whole head of the request; bodies are not expected.
    if (!socket->property("head").toByteArray().isEmpty() || !socket->canReadLine())
        return;
    // Peeking leaves the bytes buffered, so a head that arrives in pieces is seen from its start
    // next time.
    QByteArray head = socket->peek(64 * 1024);
    if (!head.contains("\r\n\r\n"))
        return;
    socket->setProperty("head", head);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // "GET /two HTTP/1.1" gives "/two"; a line without a second word gives an empty path and so a
    // 404.
    const QByteArray path = requestLine.value(1);
    requests_.append(QString::fromLatin1(path));
    Reply reply = replyTo(path);
    const auto added = added_.constFind(QString::fromLatin1(path));
    if (added != added_.cend())
        reply = {"200 OK", added->headers, added->body, added->type};
    socket->write("HTTP/1.1 " + reply.status + "\r\n" + reply.headers + "Content-Type: " + reply.type +
                  "\r\nCache-Control: no-store\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                  "\r\nConnection: close\r\n\r\n" + reply.body);
    // Closes only after the pending reply bytes are written.
    socket->disconnectFromHost();
}
