#include "store/ScheduleTime.h"

QDateTime nextScheduleFromCell(const QString& cell)
{
    return QDateTime::fromString(cell, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
