#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file of the program's own, read only when it is a regular file: a link at its name is not
// followed (it would lead to another folder's file) and nothing is opened that blocks (a pipe).
namespace RegularFile {

enum class Found {
    Nothing,
    File,
    Other, // a link, a folder, a pipe, a file of another user or one too big, unread
};

struct Contents {
    Found found = Found::Nothing;
    QByteArray bytes; // the file's, when one was found
};

// What lies at `path`; a file bigger than `maxBytes` is not read. A file that cannot be read now (no descriptor left,
// an input error) throws Failure: it may read again later, so it is no reason to put the file aside.
Contents read(const QString& path, qint64 maxBytes);

// Whether anything lies at `path`, a link to nothing included.
bool exists(const QString& path);

// Moves whatever lies at `path` to a free name beside it (".damaged", then ".damaged-2", ...),
// never over one put aside before, and returns that name; none when nothing lies there any
// more (another process moved it first). Throws Failure when it cannot.
std::optional<QString> putAside(const QString& path);

} // namespace RegularFile
