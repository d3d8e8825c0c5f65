#include "platform/ErrorLog.h"

#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <stdexcept>

namespace ErrorLog {

namespace {

    const QString crlf = QStringLiteral("\r\n");

    // The system's general date format: the short date, a blank and the long time.
    QString generalDate(const QDateTime& when)
    {
        const QLocale locale = QLocale::system();
        return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + locale.toString(when.time(), QLocale::LongFormat);
    }

    // A blank may stand between an address and its query (an address decoded for display, a
    // blank in its path): a name=value pair later on the line of an address is taken for part
    // of its query, and goes too.
    QString withoutPairsAfterAddresses(const QString& text)
    {
        static const QRegularExpression address(QStringLiteral("\\b[A-Za-z][A-Za-z0-9+.-]*://"));
        static const QRegularExpression pair(QStringLiteral(
            "\\s*[?#&;]?\\s*\\b[\\w.%~+-]+=[^\\s&#;\\x{2069}]*?(?=[.,:!)\\]]*(?:[\\s\\x{2069}]|$)|[&#;])"));
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            const QRegularExpressionMatch found = address.match(line);
            if (found.hasMatch())
                line = line.left(found.capturedEnd()) + line.mid(found.capturedEnd()).remove(pair);
        }
        return lines.join(QLatin1Char('\n'));
    }

    // Page addresses keep their scheme, host and path: a query, a fragment or a login in an
    // address may hold session ids and tokens, which the log must not keep. An address in a name
    // from outside ends with the name, at the isolate that sets it apart (U+2069).
    QString withoutAddressSecrets(QString text)
    {
        static const QRegularExpression query(
            QStringLiteral("(\\b[A-Za-z][A-Za-z0-9+.-]*://"
                           "[^\\s?#\\x{2069}]*)[?#][^\\s\\x{2069}]*?(?=[.,;:!)\\]]*(?:[\\s\\x{2069}]|$))"));
        static const QRegularExpression login(QStringLiteral("(\\b[A-Za-z][A-Za-z0-9+.-]*://)[^\\s/@\\x{2069}]*@"));
        return withoutPairsAfterAddresses(
            text.replace(query, QStringLiteral("\\1")).replace(login, QStringLiteral("\\1")));
    }

} // namespace

QString fileName()
{
    return QStringLiteral("errorLog.txt");
}

QString entryText(int number, const QString& description, const QString& source)
{
    return QString::number(number) + crlf + description + crlf + QStringLiteral("date: ")
        + generalDate(QDateTime::currentDateTime()) + crlf + QStringLiteral("Source: ") + source + crlf + crlf;
}

void ExceptionHandle(int number, const QString& description, const QString& source)
{
    if (description.isEmpty())
        return;
    WriteLog(entryText(number, description, source));
}

void WriteLog(const QString& strError)
{
    const QByteArray entry = (crlf + withoutAddressSecrets(strError) + crlf).toLocal8Bit();
    // The entries name accounts, addresses and pages: the log is its owner's alone.
    const QString path = ProgramFolder::filePath(fileName());
    ProgramFolder::keepPrivate(path);
    QFile file(path);
    // Unbuffered append: the entry reaches the file in one write at its current end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, ProgramFolder::privateMode)
        || file.write(entry) != entry.size()) {
        throw std::runtime_error(
            QStringLiteral("Cannot write the error log %1: %2").arg(file.fileName(), file.errorString()).toStdString());
    }
}

} // namespace ErrorLog
