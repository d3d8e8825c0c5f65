#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A display on a loopback port that speaks just enough X11 for a client to read the session bus
// it publishes, `busAddress`, as D-Bus's X11 autolaunch does, and answers as a slow or broken
// desktop does. It serves one client at a time, in a thread of its own.
class SlowDisplay final {
public:
    enum class Answers {
        never, // takes the connection and answers nothing
        closing, // closes the connection at once
        connectionOnly, // answers the connection, and no request after it
        late, // answers the connection at once, the first request after `delay`, the others at once
    };

    SlowDisplay(Answers answers, std::chrono::milliseconds delay, const QByteArray& busAddress)
        : m_answers(answers)
        , m_delay(delay)
        , m_busAddress(busAddress)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The display numbered `number` listens on the port 6000 + `number`.
        for (int number = 50; number < 400 && display.isEmpty(); ++number) {
            address.sin_port = htons(quint16(6000 + number));
            if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                && ::listen(m_listener, 4) == 0)
                display = QStringLiteral("127.0.0.1:%1").arg(number);
        }
        if (!display.isEmpty())
            m_thread = std::thread([this] { serveClients(); });
    }
    ~SlowDisplay()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_endedChanged.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    SlowDisplay(const SlowDisplay&) = delete;
    SlowDisplay& operator=(const SlowDisplay&) = delete;

    QString display; // DISPLAY for it; empty when no port was free

private:
    bool ended()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_ended;
    }
    // Waits `time`; false when the display ended meanwhile.
    bool pause(std::chrono::milliseconds time)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return !m_endedChanged.wait_for(lock, time, [this] { return m_ended; });
    }
    // Whether `socket` has something to read within a moment; false also once the display ended.
    bool readable(int socket)
    {
        pollfd waiting { socket, POLLIN, 0 };
        return ::poll(&waiting, 1, 100) > 0 && !ended();
    }
    // `size` bytes of the client; false when it left or the display ended first.
    bool receive(int client, char* into, std::size_t size)
    {
        while (size > 0) {
            if (ended())
                return false;
            if (!readable(client))
                continue;
            const ssize_t got = ::read(client, into, size);
            if (got <= 0)
                return false;
            into += got;
            size -= std::size_t(got);
        }
        return true;
    }
    static void put(QByteArray& message, int at, quint32 value) { qToLittleEndian(value, message.data() + at); }
    static void put16(QByteArray& message, int at, quint16 value) { qToLittleEndian(value, message.data() + at); }
    static int padded(int size) { return (size + 3) & ~3; }

    void serveClients()
    {
        while (!ended()) {
            if (!readable(m_listener))
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            if (m_answers != Answers::closing)
                serve(client);
            ::close(client);
        }
    }

    void serve(int client)
    {
        // The client's opening: its byte order ('l', as on this machine), the protocol's version
        // and the lengths of the authorization it sends after.
        char opening[12];
        if (!receive(client, opening, sizeof opening) || opening[0] != 'l')
            return;
        QByteArray authorization(
            padded(qFromLittleEndian<quint16>(opening + 6)) + padded(qFromLittleEndian<quint16>(opening + 8)), '\0');
        if (!receive(client, authorization.data(), std::size_t(authorization.size())))
            return;
        if (m_answers == Answers::never) {
            while (receive(client, opening, 1)) { }
            return;
        }
        reply(client, accepted());
        for (quint16 sequence = 1;; ++sequence) {
            char head[4];
            if (!receive(client, head, sizeof head))
                return;
            QByteArray request(qFromLittleEndian<quint16>(head + 2) * 4, '\0');
            std::memcpy(request.data(), head, sizeof head);
            if (!receive(client, request.data() + 4, std::size_t(request.size() - 4)))
                return;
            if (m_answers == Answers::connectionOnly || (sequence == 1 && !pause(m_delay)))
                continue;
            reply(client, answer(request, sequence));
        }
    }
    static void reply(int client, const QByteArray& message)
    {
        for (qsizetype written = 0; written < message.size();) {
            const ssize_t part = ::write(client, message.constData() + written, std::size_t(message.size() - written));
            if (part <= 0)
                return;
            written += part;
        }
    }
    // A display of no screens that accepts the connection.
    static QByteArray accepted()
    {
        QByteArray setup(40, '\0');
        setup[0] = 1;
        put16(setup, 2, 11); // the protocol's version
        put16(setup, 6, 8); // the words after this head
        put(setup, 12, 0x00200000); // the first id the client may make, and the mask of its ids
        put(setup, 16, 0x001fffff);
        put16(setup, 26, 0xffff); // the longest request
        setup[32] = 32; // scan-line unit and padding
        setup[33] = 32;
        setup[34] = 8; // keycodes
        setup[35] = char(255);
        return setup;
    }
    // The answer to InternAtom, GetSelectionOwner and GetProperty, the requests that read the
    // published bus; an error to any other.
    QByteArray answer(const QByteArray& request, quint16 sequence) const
    {
        QByteArray message(32, '\0');
        message[0] = 1;
        put16(message, 2, sequence);
        switch (quint8(request[0])) {
        case 16: { // InternAtom
            const QByteArray name = request.mid(8, qFromLittleEndian<quint16>(request.constData() + 4));
            put(message, 8,
                name.startsWith("_DBUS_SESSION_BUS_SELECTION_") ? 1001
                    : name == "_DBUS_SESSION_BUS_ADDRESS"       ? 1002
                                                                : 0);
            break;
        }
        case 23: // GetSelectionOwner
            put(message, 8, 0x00400001);
            break;
        case 20: { // GetProperty: the address, as a text of 8-bit characters
            message[1] = 8;
            put(message, 4, quint32(padded(int(m_busAddress.size())) / 4));
            put(message, 8, 31); // STRING
            put(message, 16, quint32(m_busAddress.size()));
            message += m_busAddress;
            message += QByteArray(padded(int(m_busAddress.size())) - m_busAddress.size(), '\0');
            break;
        }
        default: // BadRequest
            message[0] = 0;
            message[1] = 1;
        }
        return message;
    }

    const Answers m_answers;
    const std::chrono::milliseconds m_delay;
    const QByteArray m_busAddress;
    int m_listener = -1;
    std::mutex m_mutex;
    std::condition_variable m_endedChanged;
    bool m_ended = false;
    std::thread m_thread;
};
