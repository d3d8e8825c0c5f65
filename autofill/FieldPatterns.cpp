// The ordered pattern lists of the field-name matchers. Each entry is one regular expression
// whose alternatives are tried left to right; the first entry whose first alternative that
// matches at the name's start covers the whole name gives the key. Order matters: a shorter
// alternative placed before a longer one with the same beginning hides the longer one.

#include "autofill/FieldMatching.h"

#include <QList>
#include <QRegularExpression>

#include <array>

namespace Autofill {

namespace {

    struct Entry {
        const char* key;
        const char* pattern;
    };

    constexpr std::array insensitive {
        Entry { "SUBTITLE", R"(subtitle|/?SubTitle)" },
        Entry { "Articlesummary",
            R"(article_summary|/?articlesummary|/?f_artsummary|/?aiosp_description|/?meta_description|/?metadesc|/?article_distribution_summary|/?art[summary]|/?summary|/?asumm|/?brief|/?short_description|/?ShortDescription|/?DESCRIPTION|/?shortdesc|/?short|/?teaser|/?ArticleAbstract|/?article_introduction|/?article_snippet|/?postexcerpt|/?Synopsis|/?excerpt)" },
        Entry { "Content",
            R"(f_artbody|/?article_body|/?areaarticle|/?ArticleBody|/?articletext|/?article_text|/?txtArticle|/?art[body]|/?\bArticle\b|/?ARTICLE|/?article_summary_temp|/?abody|/?body|/?ContentText|/?postcontent|/?contents|/?content|/?\bdescription|/?story|/?author_text|/?text|/?aMessage|/?post)" },
        Entry { "BioInfo",
            R"(mp_uef_BIO|/?field_5|/?author_signature|/?aboutMe|/?message|/?Biography|/?introduction|/?info|/?textareaabout|/?AboutTheAuthor|/?field_about_author[0][value]|/?about_author|/?articleabout|/?about|/?line|/?authora|/?submit_bio|/?authorbio|/?bio_default|/?bio|/?\babtext\b|/?\btxtsigbody\b|/?author_details|/?author|/?faac_blurb|/?Signature|/?signature|/?art[resource]|/?resource)" },
        Entry { "URL", R"(authorw|/?website_url|/?site|/?url|/?webname|/?website|/?web)" },
        Entry { "ArtEmail", R"(artemail|/?aemail|/?amail|/?articleemail|/?articlemail)" },
        Entry { "Email",
            R"(email_address|/?user_email|/?f_reemailaddress|/?f_emailaddress|/?mailaddress|/?author_email|/?OWNER_EMAIL|/?email_v|/?reginfo[email]|/?userinfo[email]|/?EMail1|/?EMail2|/?Email|/?email|/?mail|/?authore|/?FromAddress|/?ibmkRHg)" },
        Entry { "UserName",
            R"(f_username|/?Username|/?username|/?user_login|/?user_name|/?uname|/?login_name|/?author_username|/?Login|/?txtEmailAddress|/?log|/?user|/?em)" },
        Entry { "confirmpassword",
            R"(f_repassword|/?author_password2|/?confirmpassword|/?PasswordConfirm|/?con_password|/?repassword|/?cpassword|/?passwordC|/?confirm|/?PASSWORD2|/?pass2|/?cpswd|/?cpwd|/?PPgLap)" },
        Entry { "Password",
            R"(f_password|/?psdPassword|/?author_password|/?user_password|/?reginfo[password]|/?userinfo[password]|/?Password1|/?password|/?PASSWORD|/?pwd|/?passwd|/?pw|/?passA|/?passB|/?pass1|/?pass|/?pas|/?pswd|/?LYtCXB)" },
        Entry { "authorfullname",
            R"(field_4|/?fullname|/?realname|/?author_name|/?OWNER_NAME|/?article_author|/?author\b|/?faac_name|/?FromName|/?\bname\b)" },
        Entry { "LastName", R"(field_2|/?lastName|/?\blname|/?last_Name|/?\bf_lname\b)" },
        Entry { "FirstName",
            R"(f_fname|/?field_1|/?firstname|/?fname|/?reginfo[first_name]|/?first_name|/?\btxtsigname\b)" },
        Entry { "Category", R"(Categories|/?article_category_id|/?category|/?topic|/?cat|/?art[category])" },
        Entry { "Keywords",
            R"(article_distribution_keywords|/?aiosp_keywords|/?metaKeywords|/?meta_keywords|/?metakey|/?f_artkey|/?article_keywords|/?ArticleKeywords|/?KeyPhrases|/?art[keywords]|/?keywords|/?keyword|/?akeyw|/?key|/?posttags)" },
        Entry { "Title",
            R"(f_arttitle|/?aiosp_title|/?PageTitle|/?subject|/?post_title|/?posttitle|/?headline|/?topic|/?articletitle|/?article_title|/?art[title]|/?atitle|/?title)" },
        Entry { "Address", R"(f_address1|/?address1|/?add1|/?address|/?\baddress|/?\badd)" },
        Entry { "Zip", R"(f_zip|/?zip|/?postal|/?postcode)" },
        Entry { "City", R"(f_city|/?city)" },
        Entry { "State", R"(f_state|/?state|/?province|/?region)" },
        Entry { "Country", R"(f_country_id|/?countryCode|/?country)" },
        Entry { "ResourceBox",
            R"(article_distribution_about_plain|/?\bf_artres\b|/?\bart_res\b|/?article_resource_temp|/?article_resource|/?resourcebox|/?resource|/?ArticleResource)" },
        Entry { "Category",
            R"(category|/?txtSelectedCategory|/?f_categoryid|/?article_category_id|/?parentId|/?articlecategory|/?up_id|/?submit_category)" },
        Entry { "Penname", R"(f_penname)" },
    };

    constexpr std::array strict {
        Entry { "SUBTITLE", R"(subtitle|/?SubTitle)" },
        Entry { "Articlesummary",
            R"(article_summary|/?summary|/?brief|/?short|/?teaser|/?short_description|/?article_snippet|/?postexcerpt|/?shortdesc|/?Synopsis|/?article_introduction|/?d)" },
        Entry { "Content",
            R"(\bArticle\b|/?body|/?ContentText|/?content|/?\bdescription|/?areaarticle|/?articletext|/?story|/?text|/?txtArticle|/?article_summary_temp|/?text|/?author_text|/?aMessage|/?b)" },
        Entry { "BioInfo",
            R"(info|/?about|/?line|/?bio|/?textareaabout|/?authora|/?submit_bio|/?\babtext\b|/?\btxtsigbody\b|/?author_details|/?faac_blurb|/?Signature|/?AboutTheAuthor|/?signature|/?c)" },
        Entry { "URL", R"(authorw|/?site|/?url|/?webname)" },
        Entry { "ArtEmail", R"(artemail|/?aemail|/?amail|/?articleemail|/?articlemail)" },
        Entry { "Email", R"(mail|/?mailaddress|/?Email|/?email|/?authore|/?author_email|/?FromAddress|/?e)" },
        Entry { "UserName",
            R"(user|/?uname|/?login_name|/?f_username|/?author_username|/?Login|/?txtEmailAddress|/?user_name|/?em)" },
        Entry { "confirmpassword", R"(repassword|/?confirm|/?PASSWORD2)" },
        Entry { "Password",
            R"(password|/?pw|/?pas|/?pswd|/?f_password|/?author_password|/?pass|/?psdPassword|/?PASSWORD)" },
        Entry { "authorfullname",
            R"(\bname\b|/?author\b|/?fullname|/?realname|/?OWNER_NAME|/?author_name|/?article_author|/?faac_name|/?FromName|/?a)" },
        Entry { "LastName", R"(lastName|/?\blname|/?last_Name|/?\bf_lname\b)" },
        Entry { "FirstName", R"(firstname|/?fname|/?first_name|/?\btxtsigname\b)" },
        Entry { "Category", R"(category|/?topic|/?cat|/?article_category_id)" },
        Entry { "Keywords", R"(keyword|/?key|/?keywords)" },
        Entry { "Title", R"(subject|/?title|/?headline|/?topic|/?articletitle|/?article_title|/?t)" },
        Entry { "Address", R"(\badd|/?\baddress)" },
        Entry { "Zip", R"(zip|/?postal)" },
        Entry { "City", R"(city)" },
        Entry { "State", R"(state|/?province)" },
        Entry { "Country", R"(country|/?countryCode)" },
        Entry { "ResourceBox", R"(\bf_artres\b|/?\bart_res\b|/?article_resource|/?article_resource_temp)" },
        Entry { "Category",
            R"(category|/?txtSelectedCategory|/?f_categoryid|/?article_category_id|/?parentId|/?articlecategory|/?up_id|/?submit_category)" },
        Entry { "Penname", R"(f_penname)" },
    };

    // The lists compiled once: matching runs for every field of every page.
    struct Compiled {
        QString key;
        QRegularExpression pattern;
    };

    template <std::size_t N> QList<Compiled> compile(const std::array<Entry, N>& entries, bool ignoreCase)
    {
        QList<Compiled> list;
        for (const Entry& entry : entries) {
            // The switches RegExp uses; compiled here once instead of on every call.
            const QRegularExpression re(QString::fromLatin1(entry.pattern),
                ignoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
            list.append({ QString::fromLatin1(entry.key), re });
        }
        return list;
    }

    QString match(const QList<Compiled>& entries, const QString& fieldName)
    {
        for (const Compiled& entry : entries) {
            auto matches = entry.pattern.globalMatch(fieldName);
            while (matches.hasNext()) {
                const QString value = matches.next().captured();
                // A name that only looks like a field is never filled.
                if (value == fieldName && value != QLatin1String("avachars_"))
                    return entry.key;
            }
        }
        return {};
    }

} // namespace

QString MatchFieldName(const QString& fieldName)
{
    static const QList<Compiled> compiled = compile(insensitive, true);
    return match(compiled, fieldName);
}

QString MatchFieldNameStrict(const QString& fieldName)
{
    static const QList<Compiled> compiled = compile(strict, false);
    return match(compiled, fieldName);
}

} // namespace Autofill
