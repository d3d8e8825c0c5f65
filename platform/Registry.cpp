#include "platform/Registry.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdint>
#include <optional>

namespace {

bool isRunKey(const QString& subKey)
{
    return subKey.compare(Registry::kRunKey, Qt::CaseInsensitive) == 0;
}

// An entry's name becomes a file name: no separators, no hidden or relative names.
bool isValidValueName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return pattern.match(name).hasMatch();
}

// The value as the words it is stored as (a command: the program, then its arguments); none
// when it cannot be converted.
std::optional<QStringList> valueText(const QVariant& value, int type)
{
    if (type == Registry::REG_SZ)
        return value.metaType().id() == QMetaType::QStringList ? value.toStringList()
                                                               : QStringList { value.toString() };
    if (type == Registry::REG_DWORD) {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok || number < INT32_MIN || number > UINT32_MAX)
            return std::nullopt;
        return QStringList { QString::number(quint32(number)) };
    }
    return std::nullopt;
}

int WriteRegValue(const QString& entryPath, const QStringList& command)
{
    // A line break would end the Exec= line and let the value write lines of its own.
    if (!Registry::execCanCarry(command))
        return Registry::InvalidParameter;
    // The value's name names the entry's file; the user sees the name of the program it starts.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(QFileInfo(command.last()).fileName(), Registry::execLine(command));
    if (RegularFile::replace(entryPath, entry.toUtf8()))
        return Registry::AccessDenied;
    return Registry::Success;
}

} // namespace

namespace Registry {

QString autostartFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart"));
}

QString autostartEntryPath(const QString& valueName)
{
    return QDir(autostartFolder()).filePath(valueName + QStringLiteral(".desktop"));
}

bool execCanCarry(const QStringList& command)
{
    for (const QString& word : command) {
        for (QChar c : word) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
        }
    }
    return true;
}

QString execLine(const QStringList& command)
{
    // Each word quoted: inside quotes the launcher wants " ` $ \ escaped; the value as a whole
    // is a string whose own escape doubles every backslash; "%" introduces field codes.
    QStringList words;
    for (const QString& word : command) {
        QString quoted;
        for (QChar c : word) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
                quoted += QStringLiteral("\\\\") + c;
            else if (c == QLatin1Char('\\'))
                quoted += QStringLiteral("\\\\\\\\");
            else if (c == QLatin1Char('%'))
                quoted += QStringLiteral("%%");
            else
                quoted += c;
        }
        words.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
    }
    return words.join(QLatin1Char(' '));
}

int SetRegistryValue(RootKey, const QString& subKey, const QString& valueName, const QVariant& value, int type)
{
    if (!isRunKey(subKey))
        return KeyNotFound;
    const std::optional<QStringList> text = valueText(value, type);
    if (!text || text->isEmpty() || !isValidValueName(valueName))
        return InvalidParameter;
    if (!QDir().mkpath(autostartFolder()))
        return AccessDenied;
    return WriteRegValue(autostartEntryPath(valueName), *text);
}

} // namespace Registry
