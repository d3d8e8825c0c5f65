#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// A blocking HTTP GET: it runs a local event loop, so the window stays alive while it waits,
// and every request is bounded by a time-out and a size cap. Only http and https addresses.
namespace Http {

struct Request {
    QUrl url;
    QString user; // HTTP Basic credentials; sent only when `user` is not empty
    QString password; // never logged
    int timeoutMs = 30000;
    qint64 maxBytes = 16 * 1024 * 1024;
};

struct Reply {
    int status = 0; // the HTTP status; 0 when no answer came
    QByteArray body;
    QString error; // empty when the exchange itself worked
    QByteArray contentType;

    // The body decoded by the character set that the content type or the page's own head
    // declares; UTF-8 when neither names one that is known.
    QString text() const;

    // An answer came in full and its status is 2xx.
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

Reply get(const Request& request);

} // namespace Http
