/*
 * Builds and sends the web search request and reads result addresses out of its answer.
 * SearchRequest encodes the query with UrlEncodeQuery and refuses plain http before the account
 * key goes into the request. SearchAnswer turns a failed reply into a SearchError with the message
 * serviceFailure chooses, and SearchWeb chains the two around Http::get. ExtractResultUrls then
 * scans the answer text for Url elements and decodes each one with withAmpersandsDecoded.
 */
#include "writer/WebSearch.h"

#include "platform/Http.h"
#include "platform/Settings.h"
#include "platform/Windows1252.h"

#include <QUrl>

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    // Only the ASCII ranges are tested; a general QChar letter test would also let accented
    // letters through unescaped.
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

QString escapeBytes(const QByteArray& bytes)
{
    QString out;
    for (const char byte : bytes)
        out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

} // namespace

// One pass: an "&amp;" can only appear anew where a decoded "&" meets a following "amp;".
QString withAmpersandsDecoded(QStringView value)
{
    static const QString escaped = QStringLiteral("&amp;");
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        out.append(c);
        // Example: "a&amp;b" reaches ";" as "a&amp;", and chopping four characters keeps the "&",
        // so the result is "a&b".
        if (c == QLatin1Char(';') && out.endsWith(escaped))
            out.chop(escaped.size() - 1);
    }
    return out;
}

namespace {

QString serviceFailure(const Http::Reply& reply)
{
    // A transport error is checked first, ahead of any HTTP status.
    if (!reply.error.isEmpty())
        return QStringLiteral("The web search service could not be reached: %1 Please check the internet "
                              "connection, and SearchApiUrl in %2.")
            .arg(reply.error, Settings::fileName());
    if (reply.status == 401 || reply.status == 403)
        return QStringLiteral("The web search service did not accept the account key (HTTP %1). "
                              "Please check SearchApiKey in %2.")
            .arg(reply.status)
            .arg(Settings::fileName());
    return QStringLiteral("The web search service reported an error (HTTP %1). Please try again later.")
        .arg(reply.status);
}

} // namespace

QString UrlEncodeQuery(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The cases are tried in order: ASCII letter or digit, space, a Windows-1252 code, a
        // surrogate pair, anything else. For example, "a b?" gives "a+b%3F".
        const int code = Windows1252::codeOf(c);
        if (isAsciiLetterOrDigit(c))
            out += c;
        else if (c == QLatin1Char(' '))
            out += QLatin1Char('+');
        else if (code >= 0)
            out += escapeBytes(QByteArray(1, char(code)));
        else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            out += escapeBytes(text.mid(i++, 2).toUtf8());
        else
            out += escapeBytes(QString(c).toUtf8());
    }
    return out;
}

Http::Request SearchRequest(const QString& query, int timeoutMs)
{
    // %27 is an escaped apostrophe, so the query is sent quoted: Query='…'.
    const QString address = Settings::value(Settings::Key::SearchApiUrl) + QStringLiteral("?Query=%27")
        + UrlEncodeQuery(query) + QStringLiteral("%27");
    Http::Request request;
    request.url = QUrl(address, QUrl::StrictMode);
    // The check runs before the key is copied into the request, so a refused request never carries
    // it.
    if (Http::sendsInClear(request.url))
        throw SearchError(QStringLiteral("The account key is not sent over plain http. Please give SearchApiUrl in %1 "
                                         "an https address.")
                              .arg(Settings::fileName()));
    request.user = Settings::value(Settings::Key::SearchApiKey);
    // The account key serves as both the user name and the password.
    request.password = request.user;
    request.timeoutMs = timeoutMs;
    request.maxBytes = AnswerByteCap;
    return request;
}

QString SearchAnswer(const Http::Reply& reply)
{
    if (!reply.ok())
        throw SearchError(serviceFailure(reply));
    return reply.text();
}

QString SearchWeb(const QString& query, int timeoutMs)
{
    return SearchAnswer(Http::get(SearchRequest(query, timeoutMs)));
}

QStringList ExtractResultUrls(const QString& answer)
{
    static const QString open = QStringLiteral("<d:Url");
    static const QString close = QStringLiteral("</d:Url>");
    QStringList urls;
    // `rest` begins at `from`: positions are kept, the answer is never copied, so the walk is
    // linear in its length.
    for (qsizetype from = 0; from < answer.size();) {
        const qsizetype tag = answer.indexOf(open, from);
        if (tag < 0)
            break;
        const qsizetype tagEnd = answer.indexOf(QLatin1Char('>'), tag + 5);
        const qsizetype start = tagEnd + 1;
        // A negative tagEnd means the opening tag has no closing ">", which ends the walk.
        if (tagEnd < 0 || start - from == 13)
            break;
        const qsizetype end = answer.indexOf(close, start);
        if (end < 0)
            break;
        urls.append(withAmpersandsDecoded(QStringView(answer).mid(start, end - start)));
        // The next search resumes just past the closing tag's "<", after the address just taken.
        from = end + 1;
    }
    return urls;
}
