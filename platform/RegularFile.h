#pragma once

#include <QByteArray>
#include <QFileDevice>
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

// What a rewrite makes sure of before it counts as done.
enum class Durability {
    Written, // the new file's bytes are on the disk before it takes the name
    OnDisk, // and so is its name, where the folder can sync: for a file that guards data a crash must not take back
};

// Replaces the whole file at `path` with `bytes` through a new file beside it, which takes the
// name only once every byte of it was written. Returns why it could not, the old file then
// left whole (on a full disk, say); none when it was replaced. `mode`, when given, is the new
// file's from before it has the name.
[[nodiscard]] std::optional<QString> replace(const QString& path, const QByteArray& bytes,
    Durability durability = Durability::Written, QFileDevice::Permissions mode = {});

// As replace(); a failure is a std::runtime_error "Cannot write <path>: <why>".
void replaceOrThrow(const QString& path, const QByteArray& bytes);

} // namespace RegularFile
