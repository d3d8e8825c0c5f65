#pragma once

#include <QString>

// The titles the single-instance check relies on; the blanks count.
namespace WindowTitles {

inline QString main()
{
    return QStringLiteral("Velloric    ");
}
inline QString popup()
{
    return QStringLiteral("Velloric  ");
}

} // namespace WindowTitles
