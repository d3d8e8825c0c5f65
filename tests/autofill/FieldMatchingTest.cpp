#include "autofill/FieldMatching.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldMatching, NamesGiveTheKeyOfTheFirstEntryWhoseFirstMatchCoversThem)
{
    struct Case {
        const char* name;
        const char* insensitive;
        const char* strict;
    };
    const Case cases[] = {
        { "", "", "" },
        { "topic", "Category", "Category" }, // the category entry comes before the title entry
        { "keywords", "Keywords", "" }, // "keyword" is tried first in the strict list
        { "address", "Address", "" },
        { "author", "BioInfo", "authorfullname" },
        { "resource", "BioInfo", "" },
        { "description", "Articlesummary", "Content" },
        { "Description", "Articlesummary", "" },
        { "Title", "Title", "" },
        { "t", "", "Title" },
        { "T", "", "" },
        { "password2", "confirmpassword", "" },
        { "PASSWORD2", "confirmpassword", "confirmpassword" },
        { "artt", "Category", "" }, // "art[category]" is a class of one character
        { "art[title]", "", "" },
        { "field_about_author0v", "BioInfo", "" },
        { "avachars_", "", "" },
        { "name", "authorfullname", "authorfullname" },
        { "lname", "LastName", "LastName" },
        { "my_lname", "", "" }, // "\b" needs the name to start at a word
        { "d", "", "Articlesummary" },
        { "em", "UserName", "UserName" },
        { "f_penname", "Penname", "Penname" },
        { "EMAIL", "Email", "" },
        { "/title", "Title", "Title" }, // an alternative may start with its optional "/"
        { "country", "Country", "Country" },
        { "submit_category", "Category", "Category" },
        { "categories", "Category", "" },
        // "ARTICLE" matches first and hides the longer alternative after it in the same entry
        { "article_summary_temp", "", "Content" },
        { "\u212Aeywords", "Keywords", "" }, // the Kelvin sign is a "k" when case is ignored
        { "_title", "", "" }, // no alternative starts with "_"
        { "/ARTICLE", "Content", "" },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(Autofill::MatchFieldName(name), QString::fromLatin1(c.insensitive)) << c.name;
        EXPECT_EQ(Autofill::MatchFieldNameStrict(name), QString::fromLatin1(c.strict)) << c.name;
    }
}

TEST(FieldValues, KeysReadTheArticleTheLoginAndTheAddress)
{
    Store::Article a;
    a.strArticleTitle = QStringLiteral("T");
    a.strArtBody = QStringLiteral("B");
    a.strArtHtmlBody = QStringLiteral("<p>B</p>");
    a.strDescription = QStringLiteral("D");
    a.strAuthorFname = QStringLiteral("Ann");
    Store::DirectoryLogin login;
    login.strUName = QStringLiteral("user");
    login.strPwd = QStringLiteral("secret");
    Class2 account;
    account.strZip = QStringLiteral("12345");
    const std::pair<const char*, const char*> cases[] = {
        { "Title", "T" }, { "Content", "B" }, // the text body, never the HTML one
        { "Articlesummary", "D" }, { "UserName", "user" }, { "Password", "secret" }, { "confirmpassword", "secret" },
        { "Zip", "12345" }, { "Penname", "Ann " }, // first name and one blank, even with no last name
        { "authorfullname", "Ann " }, { "Country", "" }, { "", "" }, { "title", "" }, // keys compare exactly
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(Autofill::GetFieldValue(QString::fromLatin1(key), { a, login, account }), QString::fromLatin1(value))
            << key;
}

} // namespace
