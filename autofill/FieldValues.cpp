/*
 * Turns a field key, as the field-name matchers give it, into the text that fills the field, and
 * into words that name the box that text comes from. GetFieldValue reads the article, login or
 * account part of FieldSources through a table of accessors that is built once. It builds the two
 * name keys from their parts. fieldInWords looks the key up in a table of names and falls back to
 * the key itself.
 */
#include "autofill/FieldMatching.h"

#include <QHash>

#include <functional>

namespace Autofill {

// The table is a function-local static, built on the first call and shared by every later one.
// Both "Password" and "confirmpassword" read strPwd, so a confirmation field gets the same text as
// the password field. Keys with no entry, such as "Country" or an empty key, give an empty string.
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
    // These two keys have no accessor and are built before the table lookup: the first name, one
    // blank, then the last name. For example, "Ann" and "Lee" give "Ann Lee", and two empty names
    // give " " rather than an empty string.
    if (key == QLatin1String("authorfullname") || key == QLatin1String("Penname"))
        return sources.article.strAuthorFname + QLatin1Char(' ') + sources.article.strAuthorLname;
    // constFind leaves the static table unchanged. A missing key and a field with an empty value
    // both give an empty QString, so the caller cannot tell them apart.
    const auto found = values.constFind(key);
    return found == values.constEnd() ? QString() : (*found)(sources);
}

// Gives the words that messages use for a key. "UserName", "Password" and "confirmpassword" have
// no entry, so they come back unchanged.
QString fieldInWords(const QString& key)
{
    // The names of the article editor's and the account's boxes the values come from. The
    // login's keys never name a field of the article.
    static const QHash<QString, QString> names {
        { QStringLiteral("Title"), QStringLiteral("title") },
        { QStringLiteral("SUBTITLE"), QStringLiteral("subtitle") },
        { QStringLiteral("Content"), QStringLiteral("body") },
        { QStringLiteral("Articlesummary"), QStringLiteral("description") },
        { QStringLiteral("Category"), QStringLiteral("category") },
        { QStringLiteral("Keywords"), QStringLiteral("keywords") },
        { QStringLiteral("URL"), QStringLiteral("article URL") },
        { QStringLiteral("BioInfo"), QStringLiteral("bio info") },
        { QStringLiteral("ResourceBox"), QStringLiteral("resource box") },
        { QStringLiteral("Email"), QStringLiteral("e-mail") },
        { QStringLiteral("ArtEmail"), QStringLiteral("article e-mail") },
        { QStringLiteral("FirstName"), QStringLiteral("author's first name") },
        { QStringLiteral("LastName"), QStringLiteral("author's last name") },
        { QStringLiteral("authorfullname"), QStringLiteral("author's name") },
        { QStringLiteral("Penname"), QStringLiteral("pen name") },
        { QStringLiteral("Address"), QStringLiteral("address") },
        { QStringLiteral("Zip"), QStringLiteral("zip") },
        { QStringLiteral("City"), QStringLiteral("city") },
        { QStringLiteral("State"), QStringLiteral("state") },
        { QStringLiteral("Country"), QStringLiteral("country") },
    };
    // The key is its own fallback. For example, "UserName" gives "UserName", and an empty key
    // gives an empty string.
    return names.value(key, key);
}

} // namespace Autofill
