/*
 * Renames form field names on particular sites before matching, and tells whether a page is the
 * one strict submission page. Each rule in the fixed, ordered table names its host setting through
 * a member pointer, so the same table works with whatever hosts the settings hold. rename walks
 * every rule in turn, and each rule tests the name as earlier rules left it. Rules whose host
 * setting is empty are skipped.
 */
#include "autofill/SiteRenames.h"

#include "platform/Settings.h"

#include <array>

namespace Autofill {

namespace {

    enum class Form { Host, Www };

    struct Rule {
        SiteRenames::Field field;
        QString SiteRenames::Hosts::*host;
        Form form;
        std::array<const char*, 2> names; // the second may be empty
        const char* replacement;
    };

    using F = SiteRenames::Field;
    using H = SiteRenames::Hosts;

    // In order: each rule sees the name as the rules before it left it.
    const std::array rules {
        Rule { F::Text, &H::a, Form::Host, { "name", "" }, "Username" },
        Rule { F::Text, &H::b, Form::Www, { "userinfo[email]", "reginfo[email]" }, "email_address" },
        Rule { F::Text, &H::b, Form::Www, { "userinfo[password]", "reginfo[password]" }, "f_password" },
        Rule { F::Text, &H::b, Form::Www, { "reginfo[first_name]", "" }, "f_fname" },
        Rule { F::Text, &H::c, Form::Www, { "author", "" }, "fullname" },
        Rule { F::Text, &H::c, Form::Www, { "text", "" }, "" },
        Rule { F::Text, &H::d, Form::Host, { "author", "" }, "fullname" },
        Rule { F::Text, &H::e, Form::Www, { "author", "" }, "fullname" },
        Rule { F::TextArea, &H::g, Form::Www, { "article_summary", "" }, "f_artbody" },
        Rule { F::TextArea, &H::h, Form::Www, { "article_summary_temp", "" }, "f_artbody" },
        Rule { F::TextArea, &H::a, Form::Www, { "field_about_author[0][value]", "" }, "mp_uef_BIO" },
        Rule { F::TextArea, &H::i, Form::Host, { "article_summary", "" }, "f_artbody" },
    };

    // An empty entry in names is skipped, so it matches no name at all, not even an empty one.
    bool matchesName(const Rule& rule, const QString& name)
    {
        for (const char* candidate : rule.names) {
            if (*candidate && name == QLatin1String(candidate))
                return true;
        }
        return false;
    }

} // namespace

SiteRenames::SiteRenames(const Hosts& hosts)
    : m_hosts(hosts)
{
}

SiteRenames SiteRenames::fromSettings()
{
    using Settings::Key;
    // The values fill the Hosts fields in their declared order, so this list must keep that order.
    return SiteRenames(
        { Settings::value(Key::SiteHostA), Settings::value(Key::SiteHostB), Settings::value(Key::SiteHostC),
            Settings::value(Key::SiteHostD), Settings::value(Key::SiteHostE), Settings::value(Key::SiteHostG),
            Settings::value(Key::SiteHostH), Settings::value(Key::SiteHostI), Settings::value(Key::StrictSubmitPage) });
}

QString SiteRenames::rename(Field field, const QString& name, const QString& location) const
{
    QString renamed = name;
    for (const Rule& rule : rules) {
        const QString& host = m_hosts.*rule.host;
        if (rule.field != field || host.isEmpty())
            continue;
        const QString text = rule.form == Form::Www ? QStringLiteral("www.") + host : host;
        // Testing `renamed` rather than `name` chains the rules: once an earlier rule has turned
        // "author" into "fullname", a later "author" rule on the same page no longer matches.
        if (location.contains(text) && matchesName(rule, renamed))
            renamed = QString::fromLatin1(rule.replacement);
    }
    return renamed;
}

bool SiteRenames::isStrictPage(const QString& location) const
{
    // This compares the whole address exactly, and an empty setting matches no location.
    return !m_hosts.strictPage.isEmpty() && location == m_hosts.strictPage;
}

} // namespace Autofill
