/*
 * Maps each Key to its spelling in the settings file and its fallback through one table, and reads
 * a value afresh from the file at each call. The wait, home-page and unset checks all build on
 * value(); each unset check returns "" when its values are set, else a message that whereToSet
 * ends with the file's full path and a README section.
 */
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

    // Must hold a row for every Key: entry() searches it in order, and a key without a row reaches
    // Q_UNREACHABLE.
    constexpr std::array entries {
        Entry { Key::MakerSite, "MakerSite", "https://www.velloric.example" },
        Entry { Key::HomePage, "HomePage", "start.html" },
        Entry { Key::ConnectAccessA1, "ConnectAccessA1", "" },
        Entry { Key::ConnectAccessB2, "ConnectAccessB2", "" },
        Entry { Key::ConnectAccessC3, "ConnectAccessC3", "" },
        Entry { Key::SearchApiUrl, "SearchApiUrl", "https://api.search.velloric.example/Bing/Search/Web" },
        Entry { Key::SearchApiKey, "SearchApiKey", "" },
        Entry { Key::SkippedHost, "SkippedHost", "velloric.example" },
        Entry { Key::BrowserWaitSeconds, "BrowserWaitSeconds", "60" },
        Entry { Key::ConnectStringWaitSeconds, "ConnectStringWaitSeconds", "30" },
        Entry { Key::KeyringWaitSeconds, "KeyringWaitSeconds", "60" },
        Entry { Key::LateResultWaitSeconds, "LateResultWaitSeconds", "5" },
        Entry { Key::ScheduleRunLimitSeconds, "ScheduleRunLimitSeconds", "900" },
        Entry { Key::DatabaseWaitSeconds, "DatabaseWaitSeconds", "120" },
        Entry { Key::SiteHostA, "SiteHostA", "" },
        Entry { Key::SiteHostB, "SiteHostB", "" },
        Entry { Key::SiteHostC, "SiteHostC", "" },
        Entry { Key::SiteHostD, "SiteHostD", "" },
        Entry { Key::SiteHostE, "SiteHostE", "" },
        Entry { Key::SiteHostG, "SiteHostG", "" },
        Entry { Key::SiteHostH, "SiteHostH", "" },
        Entry { Key::SiteHostI, "SiteHostI", "" },
        Entry { Key::StrictSubmitPage, "StrictSubmitPage", "" },
        Entry { Key::RemoteHosts, "RemoteHosts", "" },
        Entry { Key::RemoteSslMode, "RemoteSslMode", "verify-full" },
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

    // Where the user sets a value: the file itself, by its full path, and the README's section.
    QString whereToSet(const QString& keys, const QString& section)
    {
        return QStringLiteral("Please give %1 in %2 (the program folder's settings); the README's section \"%3\" "
                              "says how.")
            .arg(keys, ProgramFolder::filePath(fileName()), section);
    }

} // namespace

QString fileName()
{
    return QStringLiteral("Velloric.ini");
}

QString keyName(Key key)
{
    return QString::fromUtf8(entry(key).name);
}

QString defaultValue(Key key)
{
    return QString::fromUtf8(entry(key).fallback);
}

QString value(Key key)
{
    ProgramFolder::keepPrivate(ProgramFolder::filePath(fileName())); // it holds the account key
    QSettings file(ProgramFolder::filePath(fileName()), QSettings::IniFormat);
    // A key absent from the file gives the table's fallback; a key present but empty gives "", not
    // the fallback.
    return file.value(keyName(key), defaultValue(key)).toString();
}

int waitMs(Key key)
{
    bool number = false;
    const int seconds = value(key).trimmed().toInt(&number);
    // Accepts 1 to 86400 seconds, which keeps the product within int: " 45 " gives 45000, while
    // "0", "-5", "1m" or "90000" fall back to the table's default, e.g. 60000 for
    // KeyringWaitSeconds.
    if (number && seconds > 0 && seconds <= 24 * 3600)
        return seconds * 1000;
    return defaultValue(key).toInt() * 1000;
}

QString homePageUrl()
{
    const QString page = value(Key::HomePage);
    const QUrl url(page);
    // A value with an http, https or file scheme is taken as an address; anything else, such as
    // "start.html", is a name in the program folder and becomes a file URL of its full path.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("file"))
        return page;
    return QUrl::fromLocalFile(ProgramFolder::filePath(page)).toString();
}

QString makerSiteUnset()
{
    const QString host = QUrl(value(Key::MakerSite).trimmed()).host();
    // Hosts are compared without regard to case, so a MakerSite that only changes the path under
    // the placeholder's host, or has no host at all (e.g. "velloric" without a scheme), still
    // counts as unset.
    if (!host.isEmpty() && host.compare(QUrl(defaultValue(Key::MakerSite)).host(), Qt::CaseInsensitive) != 0)
        return {};
    return QStringLiteral("No maker's site is set up. ")
        + whereToSet(QStringLiteral("MakerSite"), QStringLiteral("The directory catalogue"));
}

QString catalogueUnset()
{
    // Access values count as given when not empty; unlike the search key, they are not trimmed.
    const bool accessGiven = !value(Key::ConnectAccessA1).isEmpty() || !value(Key::ConnectAccessB2).isEmpty()
        || !value(Key::ConnectAccessC3).isEmpty();
    if (makerSiteUnset().isEmpty() && accessGiven)
        return {};
    return QStringLiteral("No directory catalogue is set up. ")
        + whereToSet(QStringLiteral("the maker's site (MakerSite) and its access values (ConnectAccessA1, "
                                    "ConnectAccessB2, ConnectAccessC3)"),
            QStringLiteral("The directory catalogue"));
}

QString searchKeyUnset()
{
    // A key of blanks only counts as none.
    if (!value(Key::SearchApiKey).trimmed().isEmpty())
        return {};
    return QStringLiteral("No search account key is set. ")
        + whereToSet(QStringLiteral("the web search account's key (SearchApiKey) and the search service's address "
                                    "(SearchApiUrl)"),
            QStringLiteral("Settings"));
}

} // namespace Settings
