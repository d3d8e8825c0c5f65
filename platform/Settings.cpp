#include "platform/Settings.h"

#include "platform/ProgramFolder.h"

#include <QSettings>
#include <QUrl>

#include <array>

namespace Settings {

namespace {

    struct Entry {
        Key key;
        const char* name;
        const char* fallback;
    };

    constexpr std::array entries {
        Entry { Key::MakerSite, "MakerSite", "https://www.velloric.example" },
        Entry { Key::HomePage, "HomePage", "start.html" },
        Entry { Key::ConnectAccessA1, "ConnectAccessA1", "" },
        Entry { Key::ConnectAccessB2, "ConnectAccessB2", "" },
        Entry { Key::ConnectAccessC3, "ConnectAccessC3", "" },
        Entry { Key::SearchApiUrl, "SearchApiUrl", "https://api.search.velloric.example/Bing/Search/Web" },
        Entry { Key::SearchApiKey, "SearchApiKey", "" },
        Entry { Key::SkippedHost, "SkippedHost", "velloric.example" },
        Entry { Key::RemoteHosts, "RemoteHosts", "" },
        Entry { Key::RemoteSslMode, "RemoteSslMode", "prefer" },
        Entry { Key::RemoteSslRootCert, "RemoteSslRootCert", "" },
    };

    const Entry& entry(Key key)
    {
        for (const Entry& e : entries) {
            if (e.key == key)
                return e;
        }
        Q_UNREACHABLE();
    }

} // namespace

QString fileName()
{
    return QStringLiteral("Velloric.ini");
}

QString defaultValue(Key key)
{
    return QString::fromUtf8(entry(key).fallback);
}

QString value(Key key)
{
    QSettings file(ProgramFolder::filePath(fileName()), QSettings::IniFormat);
    return file.value(QString::fromUtf8(entry(key).name), defaultValue(key)).toString();
}

QString homePageUrl()
{
    const QString page = value(Key::HomePage);
    const QUrl url(page);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("file"))
        return page;
    return QUrl::fromLocalFile(ProgramFolder::filePath(page)).toString();
}

} // namespace Settings
