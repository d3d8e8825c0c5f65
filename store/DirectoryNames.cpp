#include "store/DirectoryNames.h"

#include <QRegularExpression>
#include <QUrl>

namespace Store::DirectoryNames {

namespace {

    QString hostOf(const QString& address)
    {
        const QString host = QUrl(address).host();
        return host.isEmpty() ? address : host;
    }

    // The address as a person reads it: without its scheme.
    QString withoutScheme(const QString& address)
    {
        return QUrl(address).toString(QUrl::RemoveScheme).remove(QRegularExpression(QStringLiteral("^//")));
    }

} // namespace

QStringList shown(const QList<IdName>& directories, const QHash<DirectoryId, QString>& addresses)
{
    QHash<QString, int> names;
    for (const IdName& directory : directories)
        ++names[directory.name];
    // Only a name that repeats needs its host, and parsing an address is what costs.
    QHash<QString, int> namesOnAHost;
    const auto onHost = [&addresses](const IdName& directory) {
        return directory.name + QChar(0) + hostOf(addresses.value(directory.id));
    };
    for (const IdName& directory : directories) {
        if (names.value(directory.name) > 1)
            ++namesOnAHost[onHost(directory)];
    }
    QStringList texts;
    texts.reserve(directories.size());
    for (const IdName& directory : directories) {
        const QString address = addresses.value(directory.id);
        if (names.value(directory.name) < 2 || address.isEmpty())
            texts.append(directory.name);
        else if (namesOnAHost.value(onHost(directory)) < 2)
            texts.append(QStringLiteral("%1 (%2)").arg(directory.name, hostOf(address)));
        else // the same name on the same site: the page tells them apart
            texts.append(QStringLiteral("%1 (%2)").arg(directory.name, withoutScheme(address)));
    }
    return texts;
}

} // namespace Store::DirectoryNames
