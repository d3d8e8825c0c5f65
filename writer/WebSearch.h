#pragma once

#include "platform/Failure.h"
#include "platform/Http.h"

#include <QString>
#include <QStringList>

// The client of the web search API: one authenticated request per search, and the result
// addresses cut out of the answer's text. Its address and account key are settings.

// The search got no usable answer: no connection, a refused account key, a service error.
// The text says which, in words for the user.
class SearchError : public Failure {
public:
    using Failure::Failure;
};

// Letters and digits stay, a space becomes "+", every other character becomes "%" and the two
// upper-case hexadecimal digits of its Windows-1252 code. A character that code page lacks
// becomes the escapes of its UTF-8 bytes.
QString UrlEncodeQuery(const QString& text);

// Every "&amp;" becomes "&", again and again while one is left: "&amp;amp;" gives "&".
QString withAmpersandsDecoded(QStringView value);

// An answer beyond this many bytes is refused, as a page is: a real one is a small fraction.
constexpr qint64 AnswerByteCap = 1024 * 1024;

// The API's answer to `query` (encoded here). Throws SearchError.
QString SearchWeb(const QString& query, int timeoutMs = 30000);
// The two halves of SearchWeb, for a caller that waits for the reply itself: the request
// (throws SearchError when it would send the account key in clear), and the answer's text
// (throws SearchError, saying why, when the reply holds none).
Http::Request SearchRequest(const QString& query, int timeoutMs);
QString SearchAnswer(const Http::Reply& reply);

// The contents of the answer's "<d:Url" elements in answer order, "&amp;" decoded. An
// element left open ends the list; the addresses before it stay. Linear in the answer's length.
QStringList ExtractResultUrls(const QString& answer);
