#pragma once

#include "platform/Db.h"
#include "platform/RegularFile.h"
#include "store/Ids.h"
#include "store/Records.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Store {

// What a page's success leaves: the history line, and the article's last submission to the
// directory (a new row when `newRow`, else the existing one changed).
struct SuccessRecord {
    HistoryLine history;
    ArticleId article;
    DirectoryId directory;
    QDate date;
    bool newRow = false;
};

// Stores a success's two records together, both or neither. A site that took the article must
// not be left unrecorded: what cannot be stored at once as another program holds the database
// is kept in a file before any wait for it, which outlives the program, and stored once the
// database is free, each success once, whenever the program ends on the way. Any number of
// programs may keep successes in one file.
class SuccessRecords {
public:
    // The program folder's file of kept successes.
    static QString programFolderFile();

    explicit SuccessRecords(QString keptFile);

    // Stores the successes kept before it, then this one. Returns false when it was kept
    // instead, as the database is held (or the user gave its wait up). Another failure of the
    // database is a DbError, and nothing is stored: the success stays kept when it had to wait.
    // One the file cannot take waits for the database; when the wait ends without it, it is
    // a Failure that says so.
    bool record(const SuccessRecord& success);

    // Stores the kept successes in the order they came, each once. False when the database is
    // still held: they stay kept. Another failure is a DbError.
    bool storeKept();

    QList<SuccessRecord> kept() const;
    // The day of the last kept success of `article` at each directory.
    QHash<DirectoryId, QDate> keptDates(ArticleId article) const;

private:
    struct Kept {
        QString key; // stored with the records, so none is stored twice
        SuccessRecord success;
    };

    // Why the kept successes stay kept (the database's hold); none when they were stored.
    // `notKept`, one the file could not take, goes in after them.
    std::optional<DbError> storeKeptUnlessHeld(const std::optional<Kept>& notKept = std::nullopt);
    // Stores those of `kept` not stored yet, then `then` when given, all or none; why not: the
    // database's hold.
    std::optional<DbError> storeUnlessHeld(const QList<Kept>& kept, const SuccessRecord* then);
    // Takes the stored ones out of the file, unless another program holds its lock now: then
    // they stay in it, stored, for a later try.
    void forget(const QList<Kept>& stored) const;
    // In the error log, once for each stopped process that holds the file's lock.
    void nameStoppedHolder() const;

    // What is kept now.
    QList<Kept> readKept() const;
    // Under the file's lock, which two programs on one folder share.
    void change(const std::function<void(QList<Kept>&)>& how) const;

    // None when it is damaged or no file of its own.
    static std::optional<QList<Kept>> parse(const RegularFile::Contents& contents);
    // Under the lock: what is damaged is put aside.
    QList<Kept> readFile() const;
    void writeFile(const QList<Kept>& kept) const;

    QString m_file;
    mutable qint64 m_namedHolder = 0;
};

} // namespace Store
