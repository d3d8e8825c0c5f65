#pragma once

#include <QString>

namespace Autofill {

// The fixed field renames of nine directories (sites A to I), applied before matching, and
// the one submission page (site F's) that uses the case-sensitive matcher. The host names
// and that page's address are settings; an empty host switches its rules off.
class SiteRenames final {
public:
    enum class Field { Text, TextArea };

    struct Hosts {
        QString a, b, c, d, e, g, h, i;
        QString strictPage; // the whole address of site F's submission page
    };

    explicit SiteRenames(const Hosts& hosts);
    static SiteRenames fromSettings();

    // The name as the rules for this kind of field leave it on the page at `location`.
    QString rename(Field field, const QString& name, const QString& location) const;
    bool isStrictPage(const QString& location) const;

private:
    Hosts m_hosts;
};

} // namespace Autofill
