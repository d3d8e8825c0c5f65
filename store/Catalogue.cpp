#include "store/Catalogue.h"

#include "platform/SecretStore.h"
#include "store/Class1.h"
#include "store/Class2.h"
#include "store/Connections.h"
#include "store/Passwords.h"
#include "store/RemoteWork.h"
#include "store/Shared.h"
#include "store/StoredQuery.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

namespace Store {

namespace {

    // One row of a catalogue table: its id and its other catalogue columns in the order the
    // statements below bind them, Null where the value is missing.
    struct Record {
        qint64 id = 0;
        QVariantList values;
    };

    bool byId(const Record& a, const Record& b)
    {
        return a.id < b.id;
    }

    // Whether `directories`, in order of their ids, hold the directory `id`.
    bool isStored(const QList<Record>& directories, qint64 id)
    {
        const auto found = std::lower_bound(directories.cbegin(), directories.cend(), id,
            [](const Record& record, qint64 wanted) { return record.id < wanted; });
        return found != directories.cend() && found->id == id;
    }

    // How one catalogue table is read and written locally.
    struct Table {
        const char* id; // the id column, the table's integer primary key
        const char* localRows; // the id column first, then the values' columns
        const char* insert; // binds the id, then the values
        const char* update; // binds the values, then the id
        const char* remove; // binds the id
    };

    const Table directoryTable {
        "intDirId",
        "select intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, bitLogin, "
        "bitAutoSubmit from tDirectory",
        "insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, "
        "bitLogin, bitAutoSubmit) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        "update tDirectory set strArtDir = ?, strDirURL = ?, intGooglePR = ?, strAlexaRank = ?, dtAddedOn = ?, "
        "bitHtml = ?, bitLogin = ?, bitAutoSubmit = ? where intDirId = ?",
        "delete from tDirectory where intDirId = ?",
    };

    const Table categoryTable {
        "intId",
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

    // A browser reads a backslash in a web address as a slash, and user info before the host
    // hides which host loads: "http://a.example\@b.example/" lists as one site and opens another.
    bool isWebAddress(const QVariant& address)
    {
        const QString text = address.toString();
        const QUrl url(text);
        return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            && !url.host().isEmpty() && url.userInfo().isEmpty() && !text.contains(QLatin1Char('\\'));
    }

    // Scheme, host and port: what a login is bound to.
    QString origin(const QVariant& address)
    {
        const QUrl url(address.toString());
        const QString scheme = url.scheme().toLower();
        const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
        return QStringLiteral("%1://%2:%3").arg(scheme, url.host().toLower()).arg(port);
    }

    // Cuts a text to `size` characters; true when it was longer.
    bool holdToSize(QVariant& value, int size)
    {
        const QString text = value.toString();
        if (text.size() <= size)
            return false;
        value = text.left(size);
        return true;
    }

    // The catalogue date: the latest of its rows' dates, which every row of a synchronised
    // catalogue shares.
    QDateTime catalogueDate(Db::Session& session)
    {
        const Db::Result result = session.run(QStringLiteral("select max(dtModified) as dtModified from tDirectory"));
        return result.rows.isEmpty() ? QDateTime() : result.rows.first().dateTime(QStringLiteral("dtModified"));
    }

    // A date further ahead of the clock than a day is taken as now.
    QDateTime notInTheFuture(const QDateTime& date, const QDateTime& now)
    {
        return date.isValid() && date > now.addDays(1) ? now : date;
    }

    QString dateText(const QDateTime& date)
    {
        return date.toString(
            date.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // What one table needs written to hold the remote records.
    struct TablePlan {
        QList<Record> inserted;
        QList<Record> updated;
        QHash<qint64, QVariantList> before; // the local values of the updated records
        QList<qint64> removed;

        qint64 size() const { return inserted.size() + updated.size() + removed.size(); }
    };

    // The local rows of a table in the order of their ids, read a slice at a time: a large
    // table is never held whole.
    class LocalRows {
    public:
        LocalRows(Db::Session& local, const Table& table, Record (*readLocal)(const Db::Row&))
            : m_local(local)
            , m_select(QString::fromLatin1(table.localRows)
                  + QStringLiteral(" where %1 > ? order by %1 limit ?").arg(QString::fromLatin1(table.id)))
            , m_readLocal(readLocal)
        {
            read();
        }

        const Record* current() const { return m_at < m_slice.size() ? &m_slice.at(m_at) : nullptr; }
        void next()
        {
            if (++m_at == m_slice.size() && m_slice.size() == slice)
                read();
        }

    private:
        static constexpr int slice = 5000;

        void read()
        {
            const qint64 after = m_slice.isEmpty() ? std::numeric_limits<qint64>::min() : m_slice.last().id;
            m_slice.clear();
            for (const Db::Row& row : m_local.run(m_select, { after, slice }).rows)
                m_slice.append(m_readLocal(row));
            m_at = 0;
        }

        Db::Session& m_local;
        const QString m_select;
        Record (*m_readLocal)(const Db::Row&);
        QList<Record> m_slice;
        qsizetype m_at = 0;
    };

    // Compares `local`'s table with the remote records by id, both walked in the order of
    // their ids: each record is to be inserted, updated or left alone, and every local row
    // whose id is not in `seen` (which the records join) is to be deleted.
    TablePlan planTable(Db::Session& local, const Table& table, Record (*readLocal)(const Db::Row&),
        const QList<Record>& remote, QSet<qint64>& seen, CatalogueChanges::Counts& counts)
    {
        std::vector<qsizetype> order(remote.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(
            order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return remote.at(a).id < remote.at(b).id; });
        for (const Record& record : remote)
            seen.insert(record.id);
        TablePlan plan;
        LocalRows rows(local, table, readLocal);
        const auto passRowsBefore = [&](const std::optional<qint64>& id) {
            for (; rows.current() && (!id || rows.current()->id < *id); rows.next()) {
                if (!seen.contains(rows.current()->id))
                    plan.removed.append(rows.current()->id);
            }
        };
        std::optional<Record> written; // the last record inserted or updated
        for (const qsizetype i : order) {
            const Record& record = remote.at(i);
            passRowsBefore(record.id);
            // A later row with the same id is compared with what the one before writes.
            const QVariantList* before = written && written->id == record.id ? &written->values
                : rows.current() && rows.current()->id == record.id          ? &rows.current()->values
                                                                             : nullptr;
            if (!before) {
                plan.inserted.append(record);
            } else if (*before != record.values) {
                plan.before.insert(record.id, *before);
                plan.updated.append(record);
            } else {
                ++counts.unchanged;
                continue;
            }
            written = record;
        }
        passRowsBefore(std::nullopt);
        counts.inserted = int(plan.inserted.size());
        counts.updated = int(plan.updated.size());
        counts.removed = int(plan.removed.size());
        return plan;
    }

    // Counts the rows written and tells the watch now and then.
    class Writing {
    public:
        Writing(const CatalogueWatch& watch, qint64 total)
            : m_watch(watch)
            , m_total(total)
        {
            m_watch.rowsWritten(0, m_total);
        }
        void wrote()
        {
            if (++m_written % 500 == 0 || m_written == m_total)
                m_watch.rowsWritten(m_written, m_total);
        }

    private:
        const CatalogueWatch& m_watch;
        qint64 m_total;
        qint64 m_written = 0;
    };

    void applyTable(Db::Session& local, const Table& table, const TablePlan& plan, Writing& writing)
    {
        for (const Record& record : plan.inserted) {
            local.run(QString::fromLatin1(table.insert), QVariantList { record.id } + record.values);
            writing.wrote();
        }
        for (const Record& record : plan.updated) {
            local.run(QString::fromLatin1(table.update), record.values + QVariantList { record.id });
            writing.wrote();
        }
        for (const qint64 id : plan.removed) {
            local.run(QString::fromLatin1(table.remove), { id });
            writing.wrote();
        }
    }

    // The directories with a stored login (a user name or a password), and the keyring entry
    // each of them owns alone ("" for none: the login kept for all directories at once is
    // not one of them).
    QHash<qint64, QString> storedLogins(Db::Session& local)
    {
        QHash<qint64, QString> logins;
        for (const Db::Row& row :
            local
                .run(QStringLiteral("select intDirId, strPwdKey from tDirectory where strPwdKey is not null "
                                    "or (strUName is not null and strUName <> '')"))
                .rows) {
            const qint64 id = row.integer(QStringLiteral("intDirId"));
            const QString key = directoryEntryKey(id, row.text(QStringLiteral("strPwdKey")));
            logins.insert(id, key == defaultDirectoryPasswordKey() ? QString() : key);
        }
        return logins;
    }

    // The updated directories whose address now leads to another origin and that have a
    // login stored: the login was given for the old site only.
    QList<Record> movedWithLogin(const TablePlan& directories, const QHash<qint64, QString>& logins)
    {
        QList<Record> moved;
        for (const Record& record : directories.updated) {
            if (logins.contains(record.id)
                && origin(directories.before.value(record.id).value(1)) != origin(record.values[1]))
                moved.append(record);
        }
        return moved;
    }

    // Reads the remote rows of `select` (ordered by their id) a slice at a time, telling the
    // watch how far it got; false when the watch stopped it.
    bool readRemote(Db::Session& remote, const QString& select, const std::function<void(const Db::Row&)>& take,
        qint64 count, qint64& read, qint64 total, const CatalogueWatch& watch)
    {
        constexpr int slice = 2000;
        for (qint64 offset = 0; offset < count; offset += slice) {
            const Db::Result rows = remote.run(select + QStringLiteral(" limit ? offset ?"), { slice, offset });
            for (const Db::Row& row : rows.rows)
                take(row);
            read += rows.rows.size();
            watch.rowsRead(read, total);
            requireConnection();
            if (!watch.carryOn())
                return false;
            if (rows.rows.size() < slice)
                break;
        }
        return true;
    }

    qint64 remoteCount(Db::Session& remote, const QString& sql)
    {
        return remote.run(sql).rows.first().integer(QStringLiteral("n"));
    }

    // The remote rows, read into `directories` and `categories`; false when the watch stopped it.
    bool readCatalogue(Db::Session& remote, const CatalogueWatch& watch, QList<Record>& directories,
        QSet<qint64>& seenDirectories, QList<Record>& categories, CatalogueChanges& changes)
    {
        const qint64 directoryCount
            = remoteCount(remote, QStringLiteral("select count(*) as n from tDirectory where bitActivated=1"));
        const qint64 total
            = directoryCount + remoteCount(remote, QStringLiteral("select count(*) as n from tbDirCategory"));
        qint64 read = 0;
        watch.rowsRead(0, total);
        const auto takeDirectory = [&](const Db::Row& row) {
            Record record = remoteDirectory(row);
            if (isWebAddress(record.values[1]) && record.values[1].toString().size() <= CatalogueSizes::address) {
                changes.cut += int(holdToSize(record.values[0], CatalogueSizes::name))
                    + int(holdToSize(record.values[3], CatalogueSizes::trafficRank));
                directories.append(std::move(record));
            } else {
                // Not stored; a local row of that directory stays as it was.
                seenDirectories.insert(record.id);
                ++changes.skipped;
            }
        };
        if (!readRemote(remote,
                QStringLiteral("select intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, "
                               "bitLogin, bitAutoSubmit from tDirectory where bitActivated=1 order by intDirId"),
                takeDirectory, directoryCount, read, total, watch))
            return false;
        if (directories.isEmpty() && changes.skipped == 0)
            throw CatalogueError(QStringLiteral(
                "The remote catalogue lists no activated directory; the local catalogue was left as it is."));
        // Read by id, they are in order unless the catalogue changed between two slices.
        if (!std::is_sorted(directories.cbegin(), directories.cend(), byId))
            std::stable_sort(directories.begin(), directories.end(), byId);
        // A category goes with its directory: one of a directory that is not activated is not kept.
        const auto takeCategory = [&](const Db::Row& row) {
            Record record = remoteCategory(row);
            const QVariant directory = record.values[0];
            if (directory.isNull()
                || !(isStored(directories, directory.toLongLong()) || seenDirectories.contains(directory.toLongLong())))
                return;
            changes.cut += int(holdToSize(record.values[1], CatalogueSizes::categoryName));
            categories.append(std::move(record));
        };
        return readRemote(remote,
            QStringLiteral("select intId, intDirId, strCatName from tbDirCategory order by intId"), takeCategory,
            total - directoryCount, read, total, watch);
    }

    // The categories of a skipped directory stay with its local row; those of one that has no
    // row go. `skipped` holds the directories whose address is not stored.
    void dropCategoriesWithoutRow(
        Db::Session& local, QList<Record>& categories, const QList<Record>& directories, const QSet<qint64>& skipped)
    {
        QSet<qint64> withoutRow;
        for (const qint64 id : skipped) {
            if (!isStored(directories, id)
                && local.run(QStringLiteral("select 1 from tDirectory where intDirId = ?"), { id }).rows.isEmpty())
                withoutRow.insert(id);
        }
        if (!withoutRow.isEmpty())
            categories.removeIf(
                [&](const Record& record) { return withoutRow.contains(record.values[0].toLongLong()); });
    }

    // Runs `read` on the remote catalogue; a statement it refuses is told in words.
    template <class Read> auto readingRemote(Read read)
    {
        try {
            return read();
        } catch (const DbError& refused) {
            remoteRefused(refused,
                QStringLiteral("The maker's directory catalogue could not be read. The details are in the error log."),
                QStringLiteral("UpdateDB"));
        }
    }

} // namespace

CatalogueChanges synchroniseCatalogue(Db::Session& remote, const CatalogueWatch& watch)
{
    CatalogueChanges changes;
    requireConnection();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime remoteDate = notInTheFuture(readingRemote([&] { return catalogueDate(remote); }), now);
    if (!remoteDate.isValid())
        throw CatalogueError(QStringLiteral("The remote catalogue carries no date."));
    // Through the store's own opening: a file it refuses gets no catalogue written into it.
    LocalBatch batch;
    Db::Session& local = batch.session();
    const QDateTime localDate = notInTheFuture(catalogueDate(local), now);
    // A local catalogue without a date was never filled by an update: it takes the remote one.
    if (localDate.isValid() && remoteDate <= localDate)
        return changes;

    QList<Record> directories;
    QSet<qint64> seenDirectories;
    QList<Record> categories;
    if (!readingRemote(
            [&] { return readCatalogue(remote, watch, directories, seenDirectories, categories, changes); })) {
        changes.outcome = CatalogueChanges::Outcome::Cancelled;
        return changes;
    }

    Db::Transaction transaction(local);
    const QHash<qint64, QString> logins = storedLogins(local);
    dropCategoriesWithoutRow(local, categories, directories, seenDirectories);
    const TablePlan directoryPlan
        = planTable(local, directoryTable, localDirectory, directories, seenDirectories, changes.directories);
    directories = {}; // the plan keeps what it writes; the rest goes before the categories are compared
    QSet<qint64> seenCategories;
    const TablePlan categoryPlan
        = planTable(local, categoryTable, localCategory, categories, seenCategories, changes.categories);
    const QList<Record> moved = movedWithLogin(directoryPlan, logins);
    Writing writing(watch, directoryPlan.size() + categoryPlan.size() + moved.size());
    applyTable(local, directoryTable, directoryPlan, writing);
    applyTable(local, categoryTable, categoryPlan, writing);
    for (const Record& record : moved) {
        local.run(QStringLiteral("update tDirectory set strUName = null, strPwdKey = null where intDirId = ?"),
            { record.id });
        changes.loginsRemoved.append(record.values[0].toString());
        writing.wrote();
    }
    local.run(QStringLiteral("update tDirectory set dtModified = ?"), { dateText(remoteDate) });
    transaction.commit();
    changes.outcome = CatalogueChanges::Outcome::Updated;

    // Only once the rows are gone or moved for good; an entry that cannot be removed is harmless.
    QList<qint64> ownersGone = directoryPlan.removed;
    for (const Record& record : moved)
        ownersGone.append(record.id);
    for (const qint64 id : ownersGone) {
        if (!logins.value(id).isEmpty())
            continueAfterFailure([&] { SecretStore::remove(logins.value(id)); });
    }
    return changes;
}

} // namespace Store

Store::CatalogueChanges Class2::UpdateDB(Db::Session& remote, const Store::CatalogueWatch& watch)
{
    return Store::synchroniseCatalogue(remote, watch);
}
