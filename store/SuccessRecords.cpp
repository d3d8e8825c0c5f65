#include "store/SuccessRecords.h"

#include "platform/Db.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/FolderLock.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "store/Class1.h"
#include "store/StoredQuery.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

namespace Store {

namespace {

    // The file holds the few successes of a while the database was held, each well under a
    // kilobyte: a bigger one is no such file, and is put aside, not read whole.
    constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

    QJsonObject toJson(const QString& key, const SuccessRecord& success)
    {
        return QJsonObject {
            { QStringLiteral("key"), key },
            { QStringLiteral("articleName"), success.history.articleName },
            { QStringLiteral("address"), success.history.directory },
            { QStringLiteral("dateTime"), success.history.dateTime },
            { QStringLiteral("status"), success.history.status },
            { QStringLiteral("article"), QString::number(success.article.value()) },
            { QStringLiteral("directory"), QString::number(success.directory.value()) },
            { QStringLiteral("date"), success.date.toString(Qt::ISODate) },
            { QStringLiteral("newRow"), success.newRow },
        };
    }

    SuccessRecord fromJson(const QJsonObject& object)
    {
        const auto text = [&](const char* name) { return object.value(QLatin1String(name)).toString(); };
        SuccessRecord success;
        success.history = { text("articleName"), text("address"), text("dateTime"), text("status") };
        success.article = ArticleId(text("article").toLongLong());
        success.directory = DirectoryId(text("directory").toLongLong());
        success.date = QDate::fromString(text("date"), Qt::ISODate);
        success.newRow = object.value(QLatin1String("newRow")).toBool();
        return success;
    }

    // Both records on the batch's transaction.
    void store(const SuccessRecord& success)
    {
        Class1 store;
        store.AddHistory(success.history);
        if (!store.Save_LastSubmitted(success.article, success.directory, success.date, success.newRow))
            throw DbError(QStringLiteral("The submission date of the directory could not be stored."));
    }

    // A kept success the file can never take (its article was deleted since, say) would hold
    // up every later one: it goes to the error log instead, and the others go on.
    void storeOrLog(const SuccessRecord& success)
    {
        runLocalStatement(QStringLiteral("savepoint kept_success"));
        try {
            store(success);
        } catch (const DbError& error) {
            if (error.heldByAnother())
                throw;
            runLocalStatement(QStringLiteral("rollback to kept_success"));
            ErrorLog::ExceptionHandle(0,
                QStringLiteral("The success of \"%1\" at %2 on %3 could not be stored: %4")
                    .arg(
                        success.history.articleName, success.history.directory, success.history.dateTime, error.text()),
                QStringLiteral("SuccessRecords"));
        }
        runLocalStatement(QStringLiteral("release kept_success"));
    }

    // Held around each read-change-write of the file, so that two programs on one folder keep
    // each other's successes; briefly, never across a wait for the database.
    std::unique_ptr<FolderLock> lockOf(const QString& file, bool waiting)
    {
        const QFileInfo info(file);
        const QString name = info.fileName() + QStringLiteral(".lock");
        return waiting ? FolderLock::waitFor(info.path(), name, 10000) : FolderLock::takeNow(info.path(), name);
    }

} // namespace

QString SuccessRecords::programFolderFile()
{
    return ProgramFolder::filePath(QStringLiteral("KeptSuccesses.json"));
}

SuccessRecords::SuccessRecords(QString keptFile)
    : m_file(std::move(keptFile))
{
}

bool SuccessRecords::record(const SuccessRecord& success)
{
    // With the database free the success is stored at once, after the ones kept before it,
    // never ahead of them. The commit is then its first trace that outlives the program, as
    // the file's would be, and nothing waits for the file's lock: the file is tidied at once,
    // or later when another program holds its lock.
    {
        const Db::NoLocalWait noWait;
        const QList<Kept> kept = readKept();
        if (!storeUnlessHeld(kept, &success)) {
            forget(kept);
            return true;
        }
    }
    // Kept in the file before any wait for the database, so that the program ending during the
    // wait loses nothing, and forgotten once stored.
    const Kept now { QUuid::createUuid().toString(QUuid::WithoutBraces), success };
    try {
        change([&](QList<Kept>& kept) { kept.append(now); });
    } catch (const Failure& notKept) {
        // The file cannot take it (a full disk, a stopped holder of its lock): it waits for the
        // database in memory, after the kept ones, and what the wait ends without is told,
        // never answered stored.
        if (storeKeptUnlessHeld(now)) {
            throw Failure(QStringLiteral("The success at %1 could not be recorded, as another program is using the "
                                         "database, nor kept to be recorded later: %2. The site took the article, "
                                         "but its history line and submission date are missing.")
                              .arg(success.history.directory, withoutFullStop(notKept.text())));
        }
        return true;
    }
    const std::optional<DbError> held = storeKeptUnlessHeld();
    if (!held)
        return true;
    continueAfterFailure([&] {
        ErrorLog::ExceptionHandle(0,
            QStringLiteral("The success at %1 is kept to be recorded once the database is free: %2")
                .arg(success.history.directory, held->text()),
            QStringLiteral("SuccessRecords"));
    });
    return false;
}

bool SuccessRecords::storeKept()
{
    return !storeKeptUnlessHeld();
}

std::optional<DbError> SuccessRecords::storeKeptUnlessHeld(const std::optional<Kept>& notKept)
{
    const QList<Kept> kept = readKept();
    if (const std::optional<DbError> held = storeUnlessHeld(kept, notKept ? &notKept->success : nullptr))
        return held;
    forget(kept);
    return std::nullopt;
}

std::optional<DbError> SuccessRecords::storeUnlessHeld(const QList<Kept>& kept, const SuccessRecord* then)
{
    if (kept.isEmpty() && !then)
        return std::nullopt;
    try {
        LocalBatch batch;
        Db::Transaction transaction(batch.session());
        for (const Kept& one : kept) {
            // Stored already, when the program ended before it could forget it, or while another
            // program held the file's lock.
            if (!runLocalStatement(QStringLiteral("select 1 from tKeptSuccess where strKey = ?"), { one.key })
                     .rows.isEmpty())
                continue;
            storeOrLog(one.success);
            runLocalStatement(QStringLiteral("insert into tKeptSuccess (strKey) values (?)"), { one.key });
        }
        if (then)
            store(*then);
        transaction.commit();
    } catch (const DbError& error) {
        if (!error.heldByAnother())
            throw;
        return error;
    }
    return std::nullopt;
}

void SuccessRecords::forget(const QList<Kept>& stored) const
{
    // Most of the time nothing lies at the file's name.
    if (!RegularFile::exists(m_file))
        return;
    // Only ever after a commit, and a stored success never turns into a failure: a file that
    // cannot be tidied now (its lock, a full disk) keeps stored ones, which their keys pass by.
    continueAfterFailure([&] {
        const std::unique_ptr<FolderLock> lock = lockOf(m_file, false);
        if (!lock) {
            nameStoppedHolder();
            return;
        }
        // Those kept while the transaction waited stay for the next time.
        QSet<QString> keys;
        for (const Kept& one : stored)
            keys.insert(one.key);
        QList<Kept> kept = readFile();
        const qsizetype before = kept.size();
        kept.removeIf([&](const Kept& one) { return keys.contains(one.key); });
        if (kept.size() != before || kept.isEmpty())
            writeFile(kept);
    });
}

void SuccessRecords::nameStoppedHolder() const
{
    const QFileInfo info(m_file);
    const FolderLock::Holder holder = FolderLock::holder(info.path(), info.fileName() + QStringLiteral(".lock"));
    if (!holder.stopped || holder.pid == m_namedHolder)
        return;
    m_namedHolder = holder.pid;
    ErrorLog::ExceptionHandle(0,
        QStringLiteral("The lock of the file of kept successes %1 is held by process %2, which is stopped: the "
                       "successes are stored meanwhile, and the file is tidied once that process goes on or ends.")
            .arg(m_file)
            .arg(holder.pid),
        QStringLiteral("SuccessRecords"));
}

QList<SuccessRecord> SuccessRecords::kept() const
{
    QList<SuccessRecord> successes;
    for (const Kept& kept : readKept())
        successes.append(kept.success);
    return successes;
}

QHash<DirectoryId, QDate> SuccessRecords::keptDates(ArticleId article) const
{
    QHash<DirectoryId, QDate> dates;
    for (const Kept& kept : readKept()) {
        if (kept.success.article == article)
            dates.insert(kept.success.directory, kept.success.date);
    }
    return dates;
}

QList<SuccessRecords::Kept> SuccessRecords::readKept() const
{
    // No lock is needed to read: each change replaces the file whole, so a read finds one
    // version or the next. What is damaged is put aside under the lock only.
    return parse(RegularFile::read(m_file, maxFileBytes)).value_or(QList<Kept>());
}

void SuccessRecords::change(const std::function<void(QList<Kept>&)>& how) const
{
    const std::unique_ptr<FolderLock> lock = lockOf(m_file, true);
    QList<Kept> kept = readFile();
    how(kept);
    writeFile(kept);
}

std::optional<QList<SuccessRecords::Kept>> SuccessRecords::parse(const RegularFile::Contents& contents)
{
    if (contents.found == RegularFile::Found::Nothing)
        return QList<Kept>();
    const QJsonDocument document = QJsonDocument::fromJson(contents.bytes);
    if (contents.found != RegularFile::Found::File || !document.isArray())
        return std::nullopt;
    QList<Kept> kept;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        kept.append({ object.value(QLatin1String("key")).toString(), fromJson(object) });
    }
    return kept;
}

QList<SuccessRecords::Kept> SuccessRecords::readFile() const
{
    if (const std::optional<QList<Kept>> kept = parse(RegularFile::read(m_file, maxFileBytes)))
        return *kept;
    // Kept aside, not lost, and told once: the name is free for the next success.
    if (const std::optional<QString> aside = RegularFile::putAside(m_file)) {
        ErrorLog::ExceptionHandle(0,
            QStringLiteral("The file of kept successes %1 is damaged or no file of its own; it was put aside as %2.")
                .arg(m_file, *aside),
            QStringLiteral("SuccessRecords"));
    }
    return {};
}

void SuccessRecords::writeFile(const QList<Kept>& kept) const
{
    if (kept.isEmpty()) {
        if (RegularFile::exists(m_file) && !QFile::remove(m_file))
            throw Failure(QStringLiteral("The file of kept successes %1 cannot be removed.").arg(m_file));
        return;
    }
    QJsonArray array;
    for (const Kept& one : kept)
        array.append(toJson(one.key, one.success));
    // Written whole or not at all: a program ending halfway, or a full disk, leaves the file as
    // it was. It names the user's articles and sites, as the database does: owner-only before it
    // has a name.
    if (const std::optional<QString> failed = RegularFile::replace(
            m_file, QJsonDocument(array).toJson(), RegularFile::Durability::OnDisk, ProgramFolder::privateMode))
        throw Failure(QStringLiteral("The file of kept successes %1 cannot be written: %2").arg(m_file, *failed));
}

} // namespace Store
