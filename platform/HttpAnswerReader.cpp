/*
 * Parses an HTTP/1.x answer piece by piece as bytes arrive. feed() appends to a buffer and calls
 * step() until no step makes progress, each step acting on the current phase. The head gives the
 * status and lower-cased headers, and startBody() then picks the body's framing: a Content-Length,
 * chunks, or the end of the connection, which endOfStream() marks. Body bytes pass through keep(),
 * which holds them under the cap. fail() drops the body and buffer and keeps one phrase that Fetch
 * puts after "The answer from …"; Complete and Failed are final.
 */
#include "platform/HttpAnswerReader.h"

#include <algorithm>

namespace Http {

namespace {

    // The head counts up to the end of its last line; the trailers have their own count against
    // the same limit.
    constexpr qsizetype MaxHeadBytes = 64 * 1024; // the headers, and the trailers apart
    constexpr qsizetype MaxChunkSizeLine = 4096; // the size and its extensions

    bool allDigits(const QByteArray& text, int base)
    {
        // No sign, space or prefix passes: "+5" and "0x1f" fail. "1F" passes in base 16 and fails
        // in base 10.
        return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [base](char c) {
            return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        });
    }

    // The line at the front of `buffer`, without its CR LF (a bare LF is taken too); removed
    // from the buffer. False while no line end has come.
    bool takeLine(QByteArray& buffer, QByteArray& line)
    {
        // "5\r\nhello" gives the line "5" and leaves "hello" in the buffer.
        const qsizetype end = buffer.indexOf('\n');
        if (end < 0)
            return false;
        line = buffer.left(end);
        buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        return true;
    }

} // namespace

AnswerReader::AnswerReader(qint64 maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes)
{
}

void AnswerReader::feed(const QByteArray& bytes)
{
    // An empty read leaves m_anythingReceived unset, so a close with no bytes at all reads "did
    // not come".
    if (bytes.isEmpty() || m_phase == Phase::Complete || m_phase == Phase::Failed)
        return;
    m_anythingReceived = true;
    m_buffer += bytes;
    // A step returns true when it moved on and the next phase may use what is left, so one read
    // can hold the head and the whole body.
    while (step()) { }
}

void AnswerReader::endOfStream()
{
    // Only a body that runs to the close is completed by it. Any other unfinished phase is an
    // error naming where it stopped.
    if (m_phase == Phase::CloseBody)
        m_phase = Phase::Complete;
    else if (m_phase != Phase::Complete && m_phase != Phase::Failed)
        fail(brokenOff());
}

QByteArray AnswerReader::header(const QByteArray& name) const
{
    // Stored names are lower case and the lookup lowers `name`. Two Content-Length headers "5"
    // give "5, 5".
    return headerValues(name).join(", ");
}

QByteArrayList AnswerReader::headerValues(const QByteArray& name) const
{
    const QByteArray key = name.toLower();
    QByteArrayList values;
    for (const auto& [headerName, value] : m_headers)
        if (headerName == key)
            values.append(value);
    return values;
}

bool AnswerReader::step()
{
    switch (m_phase) {
    case Phase::Head:
        return readHead();
    case Phase::LengthBody:
        return readLengthBody();
    case Phase::CloseBody:
        // Everything is body until the close; the cap in keep() can still fail it.
        keep(m_buffer);
        m_buffer.clear();
        return false;
    case Phase::ChunkSize:
        return readChunkSize();
    case Phase::ChunkData:
        return readChunkData();
    case Phase::ChunkEnd:
        return readChunkEnd();
    case Phase::Trailers:
        return readTrailers();
    case Phase::Complete:
    case Phase::Failed:
        break;
    }
    return false;
}

bool AnswerReader::readHead()
{
    // The head ends at its first empty line; empty lines before the status line are skipped.
    for (qsizetype from = 0;;) {
        const qsizetype end = m_buffer.indexOf('\n', from);
        // Stops waiting when no line end has come yet or the next one lies beyond the limit.
        if (end < 0 || end > MaxHeadBytes)
            break;
        // A line end with CR LF or a bare LF both count.
        const bool emptyLine = end == from || (end == from + 1 && m_buffer.at(from) == '\r');
        // Leading blank lines are dropped and the scan starts over, so the head always begins with
        // the status line.
        if (emptyLine && from == 0) {
            m_buffer.remove(0, end + 1);
            continue;
        }
        if (emptyLine) {
            // The head keeps its last line's line end but not the empty line.
            const QByteArray head = m_buffer.left(from);
            m_buffer.remove(0, end + 1);
            return parseHead(head);
        }
        from = end + 1;
    }
    // Without an end within 64 KiB the answer fails; below that, the reader waits for more bytes.
    if (m_buffer.size() > MaxHeadBytes)
        return fail(QStringLiteral("has headers larger than %1 bytes").arg(MaxHeadBytes));
    return false;
}

bool AnswerReader::parseHead(const QByteArray& head)
{
    // "HTTP/1.1 200 OK\r\nA: b\r\n" splits into "HTTP/1.1 200 OK\r", "A: b\r" and an empty last
    // entry.
    QByteArrayList lines = head.split('\n');
    lines.removeLast(); // empty: `head` ends with its last line's end
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // At least one line is here, since leading empty lines were removed, so takeFirst always finds
    // one.
    const QByteArrayList statusLine = lines.takeFirst().split(' ');
    const QByteArray code = statusLine.value(1);
    // "HTTP/1.1 200 OK" gives code "200"; "HTTP/2 200" fails, as does a status line with no code.
    if (!statusLine.first().startsWith("HTTP/1.") || code.size() != 3 || !allDigits(code, 10))
        return fail(QStringLiteral("is not an HTTP answer"));
    m_status = code.toInt();
    m_headers.clear();
    for (const QByteArray& line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        // A continuation line joins the header above it with one space.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !m_headers.isEmpty())
            m_headers.last().second += ' ' + line.trimmed(); // a folded line goes on the header above
        else if (colon > 0)
            m_headers.append({ line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed() });
        else
            return fail(QStringLiteral("has a broken header line"));
    }
    // A switched protocol carries no HTTP body to read.
    if (m_status == 101)
        return fail(QStringLiteral("switches to another protocol"));
    // Returning true with the phase still Head makes step() read the next head from the rest of
    // the buffer.
    if (m_status >= 100 && m_status < 200) { // an interim answer: the real one follows
        m_status = 0;
        m_headers.clear();
        return true;
    }
    startBody();
    return true;
}

void AnswerReader::startBody()
{
    // These statuses carry no body, whatever their headers say.
    if (m_status == 204 || m_status == 304) {
        m_phase = Phase::Complete;
        return;
    }
    QByteArrayList transferCodings;
    // "Chunked, identity" becomes just "chunked". Transfer-Encoding is checked before
    // Content-Length, so chunking wins when both are present.
    for (const QByteArray& coding : header("transfer-encoding").toLower().split(','))
        if (!coding.trimmed().isEmpty() && coding.trimmed() != "identity")
            transferCodings.append(coding.trimmed());
    // Only chunked alone is accepted: "gzip, chunked" fails below.
    if (transferCodings == QByteArrayList { "chunked" }) {
        m_phase = Phase::ChunkSize;
        return;
    }
    if (!transferCodings.isEmpty()) {
        fail(QStringLiteral("uses the transfer encoding \"%1\", which is not read")
                 .arg(QString::fromLatin1(transferCodings.join(", "))));
        return;
    }
    QByteArrayList lengths;
    // Values split on commas, within one header or across several: "5, 5" passes, "5, 6" fails.
    for (const QByteArray& value : headerValues("content-length"))
        for (const QByteArray& length : value.split(','))
            lengths.append(length.trimmed());
    if (lengths.isEmpty()) {
        m_phase = Phase::CloseBody;
        return;
    }
    // At most 15 digits, so the number fits in qint64 before it meets the cap.
    if (!allDigits(lengths.first(), 10) || lengths.first().size() > 15
        || lengths.count(lengths.first()) != lengths.size()) {
        fail(QStringLiteral("has an unreadable Content-Length"));
        return;
    }
    m_length = lengths.first().toLongLong();
    if (m_length > m_maxBodyBytes) {
        fail(QStringLiteral("is larger than %1 bytes").arg(m_maxBodyBytes));
        return;
    }
    m_remaining = m_length;
    // A zero length completes at once, with no body phase.
    m_phase = m_length == 0 ? Phase::Complete : Phase::LengthBody;
}

bool AnswerReader::keepCounted()
{
    // Takes at most what is still owed. Bytes beyond it stay in the buffer for the chunk's line
    // end.
    const qsizetype taken = qsizetype(std::min<qint64>(m_remaining, m_buffer.size()));
    keep(m_buffer.left(taken));
    // keep() may have failed on the cap and cleared the buffer, so nothing more is taken.
    if (m_phase == Phase::Failed)
        return false;
    m_buffer.remove(0, taken);
    m_remaining -= taken;
    return m_remaining == 0;
}

bool AnswerReader::readLengthBody()
{
    // A length body is the last phase. Bytes after it stay unread, and false ends the step loop.
    if (keepCounted())
        m_phase = Phase::Complete;
    return false;
}

bool AnswerReader::readChunkSize()
{
    QByteArray line;
    if (!takeLine(m_buffer, line)) {
        if (m_buffer.size() > MaxChunkSizeLine)
            fail(QStringLiteral("has a chunk-size line that does not end"));
        return false;
    }
    // Extensions are dropped: "1a;name=x" gives 0x1a = 26 bytes.
    const qsizetype extensions = line.indexOf(';');
    if (extensions >= 0)
        line.truncate(extensions);
    line = line.trimmed();
    // 15 hex digits stay below 2^60, so the size cannot overflow. The message shows at most 40
    // characters of the line.
    if (!allDigits(line, 16) || line.size() > 15)
        return fail(QStringLiteral("has a broken chunk size \"%1\"").arg(QString::fromLatin1(line.left(40))));
    m_remaining = line.toLongLong(nullptr, 16);
    // A size of 0 is the last chunk, and trailers follow.
    m_phase = m_remaining == 0 ? Phase::Trailers : Phase::ChunkData;
    return true;
}

bool AnswerReader::readChunkData()
{
    if (!keepCounted())
        return false;
    m_phase = Phase::ChunkEnd;
    return true;
}

bool AnswerReader::readChunkEnd()
{
    // Exactly one line end must follow the chunk's data.
    const qsizetype lineEnd = m_buffer.startsWith("\r\n") ? 2 : m_buffer.startsWith('\n') ? 1 : 0;
    if (lineEnd > 0) {
        m_buffer.remove(0, lineEnd);
        m_phase = Phase::ChunkSize;
        return true;
    }
    // A lone CR waits for its LF. Any other byte means the chunk ran past its size.
    if (m_buffer.isEmpty() || m_buffer == "\r")
        return false;
    return fail(QStringLiteral("has a chunk longer than its size says"));
}

bool AnswerReader::readTrailers()
{
    QByteArray line;
    while (takeLine(m_buffer, line)) {
        // Trailers are counted, as if each ended in CR LF, but not kept.
        m_trailerBytes += line.size() + 2;
        // The empty line ends the answer.
        if (line.isEmpty()) {
            m_phase = Phase::Complete;
            return false;
        }
    }
    // Counts the unfinished line in the buffer too, so an endless trailer line also fails.
    if (m_trailerBytes + m_buffer.size() > MaxHeadBytes)
        return fail(QStringLiteral("has trailers larger than %1 bytes").arg(MaxHeadBytes));
    return false;
}

void AnswerReader::keep(const QByteArray& bytes)
{
    // The cap is on the total: with a cap of 10 and 8 bytes kept, 3 more fail the answer.
    if (m_body.size() + bytes.size() > m_maxBodyBytes)
        fail(QStringLiteral("is larger than %1 bytes").arg(m_maxBodyBytes));
    else
        m_body += bytes;
}

bool AnswerReader::fail(const QString& error)
{
    m_phase = Phase::Failed;
    m_error = error;
    // Nothing partial stays readable after an error. Returning false lets callers `return fail(…)`
    // to stop the step loop.
    m_body.clear();
    m_buffer.clear();
    return false;
}

QString AnswerReader::brokenOff() const
{
    const auto inChunkedBody = [this](const char* where) {
        return QStringLiteral("broke off %1 of its chunked body, after %2 bytes")
            .arg(QLatin1String(where))
            .arg(m_body.size());
    };
    switch (m_phase) {
    case Phase::Head:
        return m_anythingReceived ? QStringLiteral("broke off inside its headers")
                                  : QStringLiteral("did not come: the server closed the connection");
    case Phase::LengthBody:
        return QStringLiteral("broke off after %1 of its %2 bytes").arg(m_body.size()).arg(m_length);
    case Phase::ChunkSize:
        // An empty buffer in ChunkSize means the close fell between chunks rather than inside a
        // size line.
        return inChunkedBody(m_buffer.isEmpty() ? "between the chunks" : "inside a chunk-size line");
    case Phase::ChunkData:
        return inChunkedBody("inside a chunk");
    case Phase::ChunkEnd:
        return inChunkedBody("at the end of a chunk");
    case Phase::Trailers:
        return inChunkedBody("before the end");
    case Phase::CloseBody:
    case Phase::Complete:
    case Phase::Failed:
        break;
    }
    return {};
}

} // namespace Http
