#include "autofill/FieldMatching.h"

#include <QHash>

#include <functional>

namespace Autofill {

QString GetFieldValue(const QString& key, const FieldSources& sources)
{
    using Source = std::function<QString(const FieldSources&)>;
    // The HTML forms of body, description and resource box are never handed out.
    static const QHash<QString, Source> values {
        { QStringLiteral("Title"), [](const FieldSources& s) { return s.article.strArticleTitle; } },
        { QStringLiteral("SUBTITLE"), [](const FieldSources& s) { return s.article.strArtSubTitle; } },
        { QStringLiteral("Content"), [](const FieldSources& s) { return s.article.strArtBody; } },
        { QStringLiteral("Articlesummary"), [](const FieldSources& s) { return s.article.strDescription; } },
        { QStringLiteral("Category"), [](const FieldSources& s) { return s.article.strArticleCategory; } },
        { QStringLiteral("Keywords"), [](const FieldSources& s) { return s.article.strKeywords; } },
        { QStringLiteral("URL"), [](const FieldSources& s) { return s.article.strArtUrl; } },
        { QStringLiteral("BioInfo"), [](const FieldSources& s) { return s.article.strBioInfo; } },
        { QStringLiteral("ResourceBox"), [](const FieldSources& s) { return s.article.strResourceInfo; } },
        { QStringLiteral("Email"), [](const FieldSources& s) { return s.article.strEmail; } },
        { QStringLiteral("ArtEmail"), [](const FieldSources& s) { return s.article.strArtEmail; } },
        { QStringLiteral("FirstName"), [](const FieldSources& s) { return s.article.strAuthorFname; } },
        { QStringLiteral("LastName"), [](const FieldSources& s) { return s.article.strAuthorLname; } },
        { QStringLiteral("UserName"), [](const FieldSources& s) { return s.login.strUName; } },
        { QStringLiteral("Password"), [](const FieldSources& s) { return s.login.strPwd; } },
        { QStringLiteral("confirmpassword"), [](const FieldSources& s) { return s.login.strPwd; } },
        { QStringLiteral("Address"), [](const FieldSources& s) { return s.account.strAddress; } },
        { QStringLiteral("Zip"), [](const FieldSources& s) { return s.account.strZip; } },
        { QStringLiteral("City"), [](const FieldSources& s) { return s.account.strCity; } },
        { QStringLiteral("State"), [](const FieldSources& s) { return s.account.strState; } },
    };
    if (key == QLatin1String("authorfullname") || key == QLatin1String("Penname"))
        return sources.article.strAuthorFname + QLatin1Char(' ') + sources.article.strAuthorLname;
    const auto found = values.constFind(key);
    return found == values.constEnd() ? QString() : (*found)(sources);
}

} // namespace Autofill
