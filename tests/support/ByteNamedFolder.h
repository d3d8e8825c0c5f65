#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>

#include <unistd.h>

// A folder named with a byte of a legacy encoding, "caf" and 0xE9, as an old archive or a FAT
// stick gives it: that byte is not UTF-8, so no QString names the folder. A test makes the
// folder under a plain name, gives it this name by its bytes, and reaches it through links.
// The folder takes back its plain name when this object goes, so that a temporary folder
// holding it can be removed.
class ByteNamedFolder final {
public:
    // Renames the folder `plain` to "caf" and 0xE9 beside it.
    explicit ByteNamedFolder(const QString& plain)
        : m_plain(QFile::encodeName(QDir::cleanPath(plain)))
        , m_path(QFile::encodeName(QFileInfo(plain).absolutePath()) + "/caf\xE9")
    {
        if (std::rename(m_plain.constData(), m_path.constData()) != 0)
            m_path.clear();
    }
    ~ByteNamedFolder()
    {
        if (!m_path.isEmpty())
            std::rename(m_path.constData(), m_plain.constData());
    }
    ByteNamedFolder(const ByteNamedFolder&) = delete;
    ByteNamedFolder& operator=(const ByteNamedFolder&) = delete;

    // Its path's bytes; empty when it could not be renamed.
    QByteArray path() const { return m_path; }

    // Makes `link`, a plain name, lead to the folder.
    bool linkAs(const QString& link) const
    {
        return ::symlink(m_path.constData(), QFile::encodeName(link).constData()) == 0;
    }

    // How the programs show its name to the user.
    static inline const QString shown = QStringLiteral("caf\\xE9");

private:
    QByteArray m_plain;
    QByteArray m_path;
};

// The command that starts `program` with the environment variable `variable` set to `value`,
// bytes that QProcessEnvironment cannot carry: the shell's printf makes them.
inline QStringList withRawVariable(const char* variable, const QByteArray& value, const QString& program)
{
    QString octal;
    for (const char byte : value)
        octal += QStringLiteral("\\0%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    return { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("export %1=\"$(printf '%b' \"$1\")\"; exec \"$0\"").arg(QLatin1String(variable)), program,
        octal };
}
