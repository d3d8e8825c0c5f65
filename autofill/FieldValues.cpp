#include "autofill/FieldMatching.h"

#include "store/Class1.h"
#include "store/Class2.h"
#include "store/Shared.h"

#include <QHash>

#include <functional>

namespace Autofill {

QString GetFieldValue(const QString& key)
{
    using Source = std::function<QString()>;
    // The HTML forms of body, description and resource box are never handed out.
    static const QHash<QString, Source> sources {
        { QStringLiteral("Title"), [] { return Store::objShared().strArticleTitle; } },
        { QStringLiteral("SUBTITLE"), [] { return Store::objShared().strArtSubTitle; } },
        { QStringLiteral("Content"), [] { return Store::objShared().strArtBody; } },
        { QStringLiteral("Articlesummary"), [] { return Store::objShared().strDescription; } },
        { QStringLiteral("Category"), [] { return Store::objShared().strArticleCategory; } },
        { QStringLiteral("Keywords"), [] { return Store::objShared().strKeywords; } },
        { QStringLiteral("URL"), [] { return Store::objShared().strArtUrl; } },
        { QStringLiteral("BioInfo"), [] { return Store::objShared().strBioInfo; } },
        { QStringLiteral("ResourceBox"), [] { return Store::objShared().strResourceInfo; } },
        { QStringLiteral("Email"), [] { return Store::objShared().strEmail; } },
        { QStringLiteral("ArtEmail"), [] { return Store::objShared().strArtEmail; } },
        { QStringLiteral("FirstName"), [] { return Store::objShared().strAuthorFname; } },
        { QStringLiteral("LastName"), [] { return Store::objShared().strAuthorLname; } },
        { QStringLiteral("UserName"), [] { return Store::objShared().strUName; } },
        { QStringLiteral("Password"), [] { return Store::objShared().strPwd; } },
        { QStringLiteral("confirmpassword"), [] { return Store::objShared().strPwd; } },
        { QStringLiteral("Address"), [] { return Store::objSharedAcc().strAddress; } },
        { QStringLiteral("Zip"), [] { return Store::objSharedAcc().strZip; } },
        { QStringLiteral("City"), [] { return Store::objSharedAcc().strCity; } },
        { QStringLiteral("State"), [] { return Store::objSharedAcc().strState; } },
    };
    if (key == QLatin1String("authorfullname") || key == QLatin1String("Penname"))
        return Store::objShared().strAuthorFname + QLatin1Char(' ') + Store::objShared().strAuthorLname;
    const auto found = sources.constFind(key);
    return found == sources.constEnd() ? QString() : (*found)();
}

} // namespace Autofill
