/*
 * Builds the addresses of the maker's site and opens them or the help page, keeping no state
 * between calls. ReadInstallLog scans "install.log" for installer names, GetInstallSourceTag cuts
 * the campaign tag out of the last one, and BuildSiteLink joins the configured site, the encoded
 * tag and a known page word. openSitePage and openHelp pass the result to the shell and report a
 * failure in a message box.
 */
#include "shell/SiteLinks.h"

#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Shell.h"

#include <QFile>
#include <QTextStream>
#include <QUrl>

namespace {

const QString kDefaultTag = QStringLiteral("default");
const QString kExe = QStringLiteral(".exe");

// The installer name a log line names: after its last backslash, up to its last ".exe".
QString installerNameIn(const QString& lowerLine)
{
    if (!lowerLine.contains(QLatin1String("source:")))
        return {};
    const qsizetype backslash = lowerLine.lastIndexOf(QLatin1Char('\\'));
    const qsizetype exe = lowerLine.lastIndexOf(kExe);
    // A backslash after the last ".exe", or a missing one, means the line names no installer file,
    // and the line is ignored.
    if (backslash < 0 || exe < 0 || backslash > exe)
        return {};
    // The length runs through the end of ".exe": for "source: c:\dl\app_abc.exe" the result is
    // "app_abc.exe".
    return lowerLine.mid(backslash + 1, exe + kExe.size() - backslash - 1);
}

QString encoded(const QString& value)
{
    // Percent-encoding leaves only ASCII, so Latin-1 decoding keeps it as is, and a tag holding
    // "&" or "=" cannot split the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

namespace SiteLinks {

QString ReadInstallLog()
{
    QFile log(ProgramFolder::filePath(QStringLiteral("install.log")));
    // A missing or unreadable log gives "", which GetInstallSourceTag turns into "default".
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&log);
    QString name;
    while (!in.atEnd()) {
        const QString found = installerNameIn(in.readLine().toLower());
        // Empty results do not overwrite, so the last line that names an installer wins.
        if (!found.isEmpty())
            name = found;
    }
    return name;
}

QString GetInstallSourceTag()
{
    const QString name = ReadInstallLog();
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return kDefaultTag;
    const qsizetype exe = name.lastIndexOf(kExe);
    // The name always ends in that ".exe", so for "app_abc.exe" the underscore is at 3 and ".exe"
    // at 7, giving mid(4, 3) = "abc"; "app_.exe" gives "".
    return name.mid(underscore + 1, qMax<qsizetype>(0, exe - underscore - 1));
}

QString BuildSiteLink(const QString& pageKey)
{
    static const QStringList known { QStringLiteral("contactus"), QStringLiteral("aboutus"), QStringLiteral("support"),
        QStringLiteral("feedback"), QStringLiteral("help"), QStringLiteral("suggestdirectory") };
    const QString lower = pageKey.toLower();
    const QString page = known.contains(lower) ? lower : QStringLiteral("homepage");
    const QString tag = encoded(GetInstallSourceTag());

    QString site = Settings::value(Settings::Key::MakerSite);
    // Trailing slashes are dropped so exactly one "/" comes before "appdirect.asp", whatever the
    // setting ends with.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // The same encoded tag fills both utm_source and utm_campaign; the page needs no encoding,
    // being one of the listed words or "homepage".
    return site + QStringLiteral("/appdirect.asp?utm_source=") + tag + QStringLiteral("&utm_medium=PPD&utm_campaign=")
        + tag + QStringLiteral("&gotopg=") + page;
}

void openSitePage(const QString& pageKey)
{
    const QString link = BuildSiteLink(pageKey);
    if (!Shell::openWebAddress(QUrl(link)))
        Messages::showOk(QStringLiteral("Unable to open %1. Please check that a web browser is installed.").arg(link));
}

QString helpFileName()
{
    return QStringLiteral("Velloric.html");
}

void openHelp()
{
    // The message names the full path, so the user can see where the page was expected.
    const QString help = ProgramFolder::filePath(helpFileName());
    if (!Shell::openDocument(help))
        Messages::showOk(QStringLiteral("Unable to open the help file %1.").arg(help));
}

} // namespace SiteLinks
