#pragma once

#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Another process that holds the lock of a file, as the programs take it (a flock, its number
// written into the file), and is stopped there: a signal STOP, a debugger or a suspended session
// leave it so. It lets go only when it ends, with this object.
class StoppedHolder final {
public:
    explicit StoppedHolder(const QString& lockFile)
    {
        const QByteArray path = QFile::encodeName(lockFile);
        m_pid = ::fork();
        if (m_pid == 0)
            holdAndStop(path.constData()); // only calls a forked child may make
        int status = 0;
        m_stopped = m_pid > 0 && ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
    }
    ~StoppedHolder()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    StoppedHolder(const StoppedHolder&) = delete;
    StoppedHolder& operator=(const StoppedHolder&) = delete;

    bool stopped() const { return m_stopped; }
    qint64 pid() const { return m_pid; }

private:
    [[noreturn]] static void holdAndStop(const char* path)
    {
        const int descriptor = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0 || ::flock(descriptor, LOCK_EX) != 0 || ::ftruncate(descriptor, 0) != 0)
            ::_exit(1);
        char digits[24];
        int length = 0;
        for (pid_t pid = ::getpid(); pid > 0; pid /= 10)
            digits[length++] = char('0' + pid % 10);
        char text[25];
        for (int n = 0; n < length; ++n)
            text[n] = digits[length - 1 - n];
        text[length] = '\n';
        if (::write(descriptor, text, length + 1) != length + 1)
            ::_exit(1);
        ::kill(::getpid(), SIGSTOP);
        ::_exit(0);
    }

    pid_t m_pid = -1;
    bool m_stopped = false;
};
