#include "store/Catalogue.h"

#include "platform/SecretStore.h"
#include "store/Class1.h"
#include "store/Class2.h"
#include "store/Connections.h"
#include "store/Passwords.h"
#include "store/RemoteWork.h"
#include "store/Shared.h"

#include <QHash>
#include <QSet>
#include <QUrl>

namespace Store {

namespace {

    // One row of a catalogue table: its id and its other catalogue columns in the order the
    // statements below bind them, Null where the value is missing.
    struct Record {
        qint64 id = 0;
        QVariantList values;
    };

    // How one catalogue table is read and written locally.
    struct Table {
        const char* localRows; // the id column first, then the values' columns
        const char* insert; // binds the id, then the values
        const char* update; // binds the values, then the id
        const char* remove; // binds the id
    };

    const Table directoryTable {
        "select intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, bitLogin, "
        "bitAutoSubmit from tDirectory",
        "insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, "
        "bitLogin, bitAutoSubmit) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        "update tDirectory set strArtDir = ?, strDirURL = ?, intGooglePR = ?, strAlexaRank = ?, dtAddedOn = ?, "
        "bitHtml = ?, bitLogin = ?, bitAutoSubmit = ? where intDirId = ?",
        "delete from tDirectory where intDirId = ?",
    };

    const Table categoryTable {
        "select intId, intDirId, strCatName from tDirCategory",
        "insert into tDirCategory (intId, intDirId, strCatName) values (?, ?, ?)",
        "update tDirCategory set intDirId = ?, strCatName = ? where intId = ?",
        "delete from tDirCategory where intId = ?",
    };

    // A remote text: Null becomes the empty text, as the catalogue has always stored it.
    QVariant remoteText(const Db::Row& row, const QString& column)
    {
        const QString text = row.text(column);
        return text.isNull() ? QStringLiteral("") : text;
    }

    QVariant optionalInteger(const Db::Row& row, const QString& column)
    {
        return row.isNull(column) ? QVariant() : QVariant(row.integer(column));
    }

    QVariant optionalDate(const Db::Row& row, const QString& column)
    {
        return row.isNull(column) ? QVariant() : QVariant(row.date(column).toString(Qt::ISODate));
    }

    // A local value as the remote one would give it; a Null stays Null, so it never equals a value.
    QVariant localValue(const Db::Row& row, const QString& column, QMetaType::Type type)
    {
        if (row.isNull(column))
            return {};
        switch (type) {
        case QMetaType::LongLong:
            return row.integer(column);
        case QMetaType::Bool:
            return row.flag(column);
        case QMetaType::QDate:
            return row.date(column).toString(Qt::ISODate);
        default:
            return row.text(column);
        }
    }

    qint64 remoteId(const Db::Row& row, const QString& column)
    {
        if (row.isNull(column))
            throw CatalogueError(QStringLiteral("The remote catalogue holds a row without %1.").arg(column));
        return row.integer(column);
    }

    Record remoteDirectory(const Db::Row& row)
    {
        return { remoteId(row, QStringLiteral("intDirId")),
            { remoteText(row, QStringLiteral("strArtDir")), remoteText(row, QStringLiteral("strDirURL")),
                optionalInteger(row, QStringLiteral("intGooglePR")), remoteText(row, QStringLiteral("strAlexaRank")),
                optionalDate(row, QStringLiteral("dtAddedOn")), row.flag(QStringLiteral("bitHtml")),
                row.flag(QStringLiteral("bitLogin")), row.flag(QStringLiteral("bitAutoSubmit")) } };
    }

    Record localDirectory(const Db::Row& row)
    {
        return { row.integer(QStringLiteral("intDirId")),
            { localValue(row, QStringLiteral("strArtDir"), QMetaType::QString),
                localValue(row, QStringLiteral("strDirURL"), QMetaType::QString),
                localValue(row, QStringLiteral("intGooglePR"), QMetaType::LongLong),
                localValue(row, QStringLiteral("strAlexaRank"), QMetaType::QString),
                localValue(row, QStringLiteral("dtAddedOn"), QMetaType::QDate),
                localValue(row, QStringLiteral("bitHtml"), QMetaType::Bool),
                localValue(row, QStringLiteral("bitLogin"), QMetaType::Bool),
                localValue(row, QStringLiteral("bitAutoSubmit"), QMetaType::Bool) } };
    }

    Record remoteCategory(const Db::Row& row)
    {
        return { remoteId(row, QStringLiteral("intId")),
            { optionalInteger(row, QStringLiteral("intDirId")), remoteText(row, QStringLiteral("strCatName")) } };
    }

    Record localCategory(const Db::Row& row)
    {
        return { row.integer(QStringLiteral("intId")),
            { localValue(row, QStringLiteral("intDirId"), QMetaType::LongLong),
                localValue(row, QStringLiteral("strCatName"), QMetaType::QString) } };
    }

    bool isWebAddress(const QVariant& address)
    {
        const QUrl url(address.toString());
        return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            && !url.host().isEmpty();
    }

    // The catalogue date: the latest of its rows' dates, which every row of a synchronised
    // catalogue shares.
    QDateTime catalogueDate(Db::Session& session)
    {
        const Db::Result result = session.run(QStringLiteral("select max(dtModified) as dtModified from tDirectory"));
        return result.rows.isEmpty() ? QDateTime() : result.rows.first().dateTime(QStringLiteral("dtModified"));
    }

    QString dateText(const QDateTime& date)
    {
        return date.toString(
            date.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // Makes `local`'s table hold the remote records: each is inserted, updated or left alone by
    // its id, and every local row whose id is not in `seen` (which the records join) is deleted.
    // Gives the ids deleted.
    QList<qint64> synchroniseTable(Db::Session& local, const Table& table, Record (*readLocal)(const Db::Row&),
        const QList<Record>& remote, QSet<qint64>& seen, CatalogueChanges::Counts& counts)
    {
        QHash<qint64, QVariantList> rows;
        for (const Db::Row& row : local.run(QString::fromLatin1(table.localRows)).rows) {
            Record record = readLocal(row);
            rows.insert(record.id, std::move(record.values));
        }
        for (const Record& record : remote) {
            seen.insert(record.id);
            const auto found = rows.find(record.id);
            if (found == rows.end()) {
                local.run(QString::fromLatin1(table.insert), QVariantList { record.id } + record.values);
                ++counts.inserted;
            } else if (*found != record.values) {
                local.run(QString::fromLatin1(table.update), record.values + QVariantList { record.id });
                ++counts.updated;
            } else {
                ++counts.unchanged;
                continue;
            }
            // A later row with the same id is compared with what this one wrote.
            rows.insert(record.id, record.values);
        }
        QList<qint64> removed;
        for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
            if (seen.contains(row.key()))
                continue;
            local.run(QString::fromLatin1(table.remove), { row.key() });
            removed.append(row.key());
        }
        counts.removed = int(removed.size());
        return removed;
    }

    // The keyring entries that belong to one directory alone, by directory (the login kept for
    // all directories at once is not among them).
    QHash<qint64, QString> ownPasswordKeys(Db::Session& local)
    {
        QHash<qint64, QString> keys;
        for (const Db::Row& row :
            local.run(QStringLiteral("select intDirId, strPwdKey from tDirectory where strPwdKey is not null")).rows) {
            const qint64 id = row.integer(QStringLiteral("intDirId"));
            if (row.text(QStringLiteral("strPwdKey")) == directoryPasswordKey(id))
                keys.insert(id, directoryPasswordKey(id));
        }
        return keys;
    }

} // namespace

CatalogueChanges synchroniseCatalogue(const Db::Connection& remoteConnection)
{
    CatalogueChanges changes;
    requireConnection();
    Db::Session remote(remoteConnection);
    const QDateTime remoteDate = catalogueDate(remote);
    if (!remoteDate.isValid())
        throw CatalogueError(QStringLiteral("The remote catalogue carries no date."));
    Db::Session local(OpenLocalConnection());
    const QDateTime localDate = catalogueDate(local);
    // A local catalogue without a date was never filled by an update: it takes the remote one.
    if (localDate.isValid() && remoteDate <= localDate)
        return changes;

    QList<Record> directories;
    QSet<qint64> seenDirectories;
    for (const Db::Row& row :
        remote
            .run(QStringLiteral("select intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, "
                                "bitLogin, bitAutoSubmit from tDirectory where bitActivated=1"))
            .rows) {
        const Record record = remoteDirectory(row);
        if (isWebAddress(record.values[1])) {
            directories.append(record);
        } else {
            // Not stored; a local row of that directory stays as it was.
            seenDirectories.insert(record.id);
            ++changes.skipped;
        }
    }
    if (directories.isEmpty() && changes.skipped == 0)
        throw CatalogueError(QStringLiteral(
            "The remote catalogue lists no activated directory; the local catalogue was left as it is."));
    requireConnection();
    QList<Record> categories;
    for (const Db::Row& row : remote.run(QStringLiteral("select intId, intDirId, strCatName from tbDirCategory")).rows)
        categories.append(remoteCategory(row));
    requireConnection();

    Db::Transaction transaction(local);
    const QHash<qint64, QString> passwordKeys = ownPasswordKeys(local);
    const QList<qint64> removed
        = synchroniseTable(local, directoryTable, localDirectory, directories, seenDirectories, changes.directories);
    QSet<qint64> seenCategories;
    synchroniseTable(local, categoryTable, localCategory, categories, seenCategories, changes.categories);
    local.run(QStringLiteral("update tDirectory set dtModified = ?"), { dateText(remoteDate) });
    transaction.commit();
    changes.outcome = CatalogueChanges::Outcome::Updated;

    // Only once the rows are gone for good; an entry that cannot be removed is harmless.
    for (const qint64 id : removed) {
        if (passwordKeys.contains(id))
            continueAfterFailure([&] { SecretStore::remove(passwordKeys.value(id)); });
    }
    return changes;
}

} // namespace Store

Store::CatalogueChanges Class2::UpdateDB()
{
    using namespace Store;
    const Db::Connection remote = OpenRemoteConnection();
    // The wait for the connection string lets the progress dialog's buttons run.
    if (objShared().blnStopDB) {
        CatalogueChanges cancelled;
        cancelled.outcome = CatalogueChanges::Outcome::Cancelled;
        return cancelled;
    }
    return synchroniseCatalogue(remote);
}
