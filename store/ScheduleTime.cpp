#include "store/ScheduleTime.h"

namespace Store {

QDateTime nextScheduleFromCell(const QString& cell)
{
    return QDateTime::fromString(cell, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace Store
