#pragma once

#include <QString>

#include <optional>

namespace Store {

// A directory (or a directory's category) named by its id: the id is what an operation
// acts on, the name only what a window or a log line shows.
struct IdName {
    qint64 id = 0;
    QString name;

    friend bool operator==(const IdName&, const IdName&) = default;
};

// The list items "id__name": built and read here only.
namespace IdNameText {
    QString build(const IdName& item);
    // Null when the text has no "__" or its id is not a whole number.
    std::optional<IdName> parse(const QString& text);
} // namespace IdNameText

} // namespace Store
