#include "autofill/FieldMatching.h"

#include "store/Class1.h"
#include "store/Class2.h"
#include "store/Shared.h"

#include <QHash>

#include <functional>

QString GetFieldValue(const QString& key)
{
    using Source = std::function<QString()>;
    // The HTML forms of body, description and resource box are never handed out.
    static const QHash<QString, Source> sources {
        { QStringLiteral("Title"), [] { return objShared().strArticleTitle; } },
        { QStringLiteral("SUBTITLE"), [] { return objShared().strArtSubTitle; } },
        { QStringLiteral("Content"), [] { return objShared().strArtBody; } },
        { QStringLiteral("Articlesummary"), [] { return objShared().strDescription; } },
        { QStringLiteral("Category"), [] { return objShared().strArticleCategory; } },
        { QStringLiteral("Keywords"), [] { return objShared().strKeywords; } },
        { QStringLiteral("URL"), [] { return objShared().strArtUrl; } },
        { QStringLiteral("BioInfo"), [] { return objShared().strBioInfo; } },
        { QStringLiteral("ResourceBox"), [] { return objShared().strResourceInfo; } },
        { QStringLiteral("Email"), [] { return objShared().strEmail; } },
        { QStringLiteral("ArtEmail"), [] { return objShared().strArtEmail; } },
        { QStringLiteral("FirstName"), [] { return objShared().strAuthorFname; } },
        { QStringLiteral("LastName"), [] { return objShared().strAuthorLname; } },
        { QStringLiteral("UserName"), [] { return objShared().strUName; } },
        { QStringLiteral("Password"), [] { return objShared().strPwd; } },
        { QStringLiteral("confirmpassword"), [] { return objShared().strPwd; } },
        { QStringLiteral("Address"), [] { return objSharedAcc().strAddress; } },
        { QStringLiteral("Zip"), [] { return objSharedAcc().strZip; } },
        { QStringLiteral("City"), [] { return objSharedAcc().strCity; } },
        { QStringLiteral("State"), [] { return objSharedAcc().strState; } },
    };
    if (key == QLatin1String("authorfullname") || key == QLatin1String("Penname"))
        return objShared().strAuthorFname + QLatin1Char(' ') + objShared().strAuthorLname;
    const auto found = sources.constFind(key);
    return found == sources.constEnd() ? QString() : (*found)();
}
