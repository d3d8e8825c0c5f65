#include "store/Records.h"

namespace Store {

namespace {

    const QLatin1String idNameSeparator("__");

} // namespace

QString IdNameText::build(const IdName& item)
{
    return QString::number(item.id) + idNameSeparator + item.name;
}

std::optional<IdName> IdNameText::parse(const QString& text)
{
    const qsizetype split = text.indexOf(idNameSeparator);
    if (split < 0)
        return std::nullopt;
    bool number = false;
    const qint64 id = text.left(split).toLongLong(&number);
    if (!number)
        return std::nullopt;
    return IdName { id, text.mid(split + idNameSeparator.size()) };
}

} // namespace Store
