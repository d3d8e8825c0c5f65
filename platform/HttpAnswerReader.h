#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QPair>
#include <QString>

namespace Http {

// Reads one HTTP/1.x answer from its bytes as they arrive, in any pieces. The body is framed
// by Content-Length, by chunks or by the end of the connection; an answer is complete only
// when its framing says so, so a stream that stops early is an error, never a short body.
// The body is kept as it came, content encodings and all.
class AnswerReader {
public:
    explicit AnswerReader(qint64 maxBodyBytes = 16 * 1024 * 1024);

    void feed(const QByteArray& bytes);
    void endOfStream(); // the peer closed the connection

    bool headRead() const { return m_phase > Phase::Head; }
    bool isComplete() const { return m_phase == Phase::Complete; }
    bool hasFailed() const { return m_phase == Phase::Failed; }
    // What went wrong, worded to follow "The answer from <address> ".
    const QString& error() const { return m_error; }

    int status() const { return m_status; } // 0 until the head is read
    QByteArray header(const QByteArray& name) const; // the values of `name` joined by ", "
    QByteArrayList headerValues(const QByteArray& name) const;
    const QByteArray& body() const { return m_body; }

private:
    enum class Phase { Head, LengthBody, CloseBody, ChunkSize, ChunkData, ChunkEnd, Trailers, Complete, Failed };

    bool step(); // one step through the buffer; false when it needs more bytes
    bool readHead();
    bool parseHead(const QByteArray& head);
    void startBody();
    bool readLengthBody();
    bool readChunkSize();
    bool readChunkData();
    bool readChunkEnd();
    bool readTrailers();
    // Keeps what has come of the bytes the Content-Length or the chunk still owes; true when
    // all of them have.
    bool keepCounted();
    void keep(const QByteArray& bytes);
    bool fail(const QString& error);
    QString brokenOff() const;

    qint64 m_maxBodyBytes;
    Phase m_phase = Phase::Head;
    QByteArray m_buffer; // bytes received and not read yet
    bool m_anythingReceived = false;
    int m_status = 0;
    QList<QPair<QByteArray, QByteArray>> m_headers; // names in lower case
    qint64 m_remaining = 0; // of the Content-Length or of the current chunk
    qint64 m_length = 0; // the Content-Length
    qsizetype m_trailerBytes = 0;
    QByteArray m_body;
    QString m_error;
};

} // namespace Http
