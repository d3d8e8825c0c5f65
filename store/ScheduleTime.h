#pragma once

#include <QDateTime>
#include <QString>

namespace Store {

// The due time `nextSchedule` as the schedule lists show it ("yyyy-mm-dd hh:mm:ss", local
// time), read back from a cell; invalid for "-" or any other text.
QDateTime nextScheduleFromCell(const QString& cell);

} // namespace Store
