#pragma once

#include "store/Ids.h"
#include "store/Records.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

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
// not be left unrecorded: what cannot be stored while another program holds the database is
// kept in a file, which outlives the program, and stored once the database is free, each
// success once, whenever the program ends on the way.
class SuccessRecords {
public:
    // The program folder's file of kept successes.
    static QString programFolderFile();

    explicit SuccessRecords(QString keptFile);

    // Stores the successes kept before it, then this one. Returns false when it was kept
    // instead, as the database is held (or the user gave its wait up). Another failure of the
    // database is a DbError, and nothing is stored or kept.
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

    QList<Kept> readKept() const;
    void writeKept(const QList<Kept>& kept) const;
    void keep(const Kept& success) const;
    void forget(const QStringList& keys) const;

    QString m_file;
};

} // namespace Store
