// The ordered pattern lists of the field-name matchers. Each entry is one regular expression
// whose alternatives are tried left to right; the first entry whose first alternative that
// matches at the name's start covers the whole name gives the key. Order matters: a shorter
// alternative placed before a longer one with the same beginning hides the longer one.

#include "autofill/FieldMatching.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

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

    // Entries as one pattern, anchored at the name's start: each entry an atomic group (its
    // first alternative that matches is kept, as a search for the entry alone keeps it) that
    // must reach the name's end. One match finds the first entry that covers the whole name,
    // and its group tells which.
    struct Combined {
        QStringList keys; // group k + 1 is the entry of keys[k]
        QRegularExpression pattern;

        QString match(const QString& name) const
        {
            if (keys.isEmpty())
                return {};
            const QRegularExpressionMatch found = pattern.match(name);
            return found.hasMatch() ? keys[found.lastCapturedIndex() - 1] : QString();
        }
    };

    struct Alternatives {
        QString key;
        QStringList alternatives; // in the entry's order
        QList<char16_t> firsts; // of each alternative, as firstCharacter gives it
    };

    Combined combine(const QList<Alternatives>& entries, QRegularExpression::PatternOptions options)
    {
        Combined combined;
        QString branches;
        for (const Alternatives& entry : entries) {
            if (entry.alternatives.isEmpty())
                continue;
            combined.keys.append(entry.key);
            if (!branches.isEmpty())
                branches += QLatin1Char('|');
            branches += QLatin1String("((?>") + entry.alternatives.join(QLatin1Char('|')) + QLatin1String("))\\z");
        }
        combined.pattern = QRegularExpression(QLatin1String("\\A(?:") + branches + QLatin1Char(')'), options);
        return combined;
    }

    // The first character of a name that `alternative` can match, in lower case where case
    // is ignored (ASCII only), after its optional "/" and a word boundary; 0 when it does not
    // start with a plain letter, digit or "_" (it is then tried on every name).
    char16_t firstCharacter(const QString& alternative, bool ignoreCase)
    {
        QStringView rest(alternative);
        if (rest.startsWith(QLatin1String("/?")))
            rest = rest.mid(2);
        if (rest.startsWith(QLatin1String("\\b")))
            rest = rest.mid(2);
        if (rest.isEmpty())
            return 0;
        const char16_t c = rest.front().unicode();
        const bool plain
            = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!plain)
            return 0;
        return ignoreCase && c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    }

    // A list of entries and, for each first character a name may have, the same list with
    // only the alternatives that can match a name starting with it: most names then meet a
    // few alternatives instead of hundreds. The first matching alternative of an entry stays
    // the same, since an alternative left out could not match.
    class Matcher {
    public:
        template <std::size_t N>
        Matcher(const std::array<Entry, N>& entries, bool ignoreCase)
            : m_ignoreCase(ignoreCase)
        {
            const auto options
                = ignoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption;
            // A pattern with a group, or a class holding "|", is not split at its "|".
            static const QRegularExpression unsplittable(QStringLiteral(R"(\(|\\\||\[[^\]]*\|)"));
            QList<Alternatives> all;
            QSet<char16_t> starts;
            for (const Entry& entry : entries) {
                Alternatives split { QString::fromLatin1(entry.key), { QString::fromLatin1(entry.pattern) }, { 0 } };
                if (!split.alternatives.first().contains(unsplittable)) {
                    split.alternatives = split.alternatives.first().split(QLatin1Char('|'));
                    split.firsts.clear();
                    for (const QString& alternative : std::as_const(split.alternatives))
                        split.firsts.append(firstCharacter(alternative, ignoreCase));
                }
                for (qsizetype a = 0; a < split.alternatives.size(); ++a) {
                    if (split.firsts[a] == 0)
                        m_anyStart = true;
                    else
                        starts.insert(split.firsts[a]);
                    if (split.alternatives[a].startsWith(QLatin1String("/?")))
                        starts.insert(u'/');
                }
                all.append(split);
            }
            m_all = combine(all, options);
            for (char16_t start : std::as_const(starts)) {
                QList<Alternatives> some;
                for (const Alternatives& entry : std::as_const(all)) {
                    Alternatives kept { entry.key, {}, {} };
                    for (qsizetype a = 0; a < entry.alternatives.size(); ++a) {
                        const QString& alternative = entry.alternatives[a];
                        if (entry.firsts[a] == 0 || entry.firsts[a] == start
                            || (start == u'/' && alternative.startsWith(QLatin1String("/?"))))
                            kept.alternatives.append(alternative);
                    }
                    some.append(kept);
                }
                m_byStart.insert(start, combine(some, options));
            }
        }

        QString match(const QString& name) const
        {
            if (name.isEmpty())
                return m_all.match(name);
            char16_t first = name.front().unicode();
            if (first >= 0x80)
                return m_all.match(name); // case folding reaches beyond ASCII
            if (m_ignoreCase && first >= u'A' && first <= u'Z')
                first = char16_t(first - u'A' + u'a');
            const auto some = m_byStart.constFind(first);
            if (some != m_byStart.constEnd())
                return some->match(name);
            return m_anyStart ? m_all.match(name) : QString();
        }

    private:
        bool m_ignoreCase;
        bool m_anyStart = false; // some alternative may start with any character
        Combined m_all;
        QHash<char16_t, Combined> m_byStart;
    };

    QString match(const Matcher& matcher, const QString& fieldName)
    {
        // A name that only looks like a field is never filled.
        if (fieldName == QLatin1String("avachars_"))
            return {};
        return matcher.match(fieldName);
    }

} // namespace

QString MatchFieldName(const QString& fieldName)
{
    static const Matcher matcher(insensitive, true);
    return match(matcher, fieldName);
}

QString MatchFieldNameStrict(const QString& fieldName)
{
    static const Matcher matcher(strict, false);
    return match(matcher, fieldName);
}

} // namespace Autofill
