#pragma once

#include <QByteArray>
#include <QLocale>

// Guards for the process-wide state tests change: each puts back what was there before when
// it goes, so guards nest and a failing test leaves nothing behind for the next one.

// Installs `object` in one of the program's seams (Messages::setPresenter, Shell::setBackend,
// ConnectionState::setProbe, ...), whose setter returns what it replaces.
template <typename Interface> class Installed final {
public:
    using Setter = Interface* (*)(Interface*);

    Installed(Setter set, Interface* object)
        : m_set(set)
        , m_previous(set(object))
    {
    }
    ~Installed() { m_set(m_previous); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    Setter m_set;
    Interface* m_previous;
};

// Sets an environment variable; an unset variable is unset again.
class ScopedEnvironment final {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

// Makes `locale` the default locale (number formatting of the program's texts).
class ScopedDefaultLocale final {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(m_previous); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    QLocale m_previous; // the default when made
};
