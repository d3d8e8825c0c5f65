#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <compare>
#include <ostream>

namespace Store {

// The id of a stored thing of one kind: an article's id cannot be passed where a directory's
// is wanted, and no id is a text. 0 names nothing.
template <typename Kind> class Id {
public:
    constexpr Id() = default;
    constexpr explicit Id(qint64 value)
        : m_value(value)
    {
    }

    constexpr qint64 value() const { return m_value; }
    constexpr bool isNull() const { return m_value == 0; }
    QString toString() const { return QString::number(m_value); } // for the log and the legacy texts

    friend constexpr auto operator<=>(Id, Id) = default;
    friend size_t qHash(Id id, size_t seed = 0) noexcept { return ::qHash(id.m_value, seed); }
    friend std::ostream& operator<<(std::ostream& out, Id id) { return out << id.m_value; } // test messages

private:
    qint64 m_value = 0;
};

using DirectoryId = Id<struct DirectoryKind>;
using ArticleId = Id<struct ArticleKind>;
using ScheduleId = Id<struct ScheduleKind>;
using CategoryId = Id<struct CategoryKind>; // a directory's category

} // namespace Store

Q_DECLARE_METATYPE(Store::DirectoryId)
Q_DECLARE_METATYPE(Store::ArticleId)
Q_DECLARE_METATYPE(Store::ScheduleId)
Q_DECLARE_METATYPE(Store::CategoryId)
