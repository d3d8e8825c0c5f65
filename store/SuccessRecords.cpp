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
#include <QUuid>

namespace Store {

namespace {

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

    // Stores `success` when the database is free now: false, with nothing stored, when another
    // program holds it.
    bool storedAtOnce(const SuccessRecord& success)
    {
        const Db::NoLocalWait noWait;
        try {
            LocalBatch batch;
            Db::Transaction transaction(batch.session());
            store(success);
            transaction.commit();
            return true;
        } catch (const DbError& error) {
            if (!error.heldByAnother())
                throw;
            return false;
        }
    }

    // Held around each read-change-write of the file, so that two programs on one folder keep
    // each other's successes; briefly, never across a wait for the database.
    std::unique_ptr<FolderLock> lockOf(const QString& file)
    {
        const QFileInfo info(file);
        return FolderLock::waitFor(info.path(), info.fileName() + QStringLiteral(".lock"), 10000);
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
    // After the ones kept before it, never ahead of them.
    if (readKept().isEmpty() && storedAtOnce(success))
        return true;
    // Kept in the file before any wait for the database, so that the program ending during the
    // wait loses nothing, and forgotten once stored. With the database free the file is not
    // needed: the commit is then the success's first trace that outlives the program, as the
    // file's would be, and no wait comes before either.
    const Kept now { QUuid::createUuid().toString(QUuid::WithoutBraces), success };
    try {
        change([&](QList<Kept>& kept) { kept.append(now); });
    } catch (const Failure& notKept) {
        // The file cannot take it (a full disk, say): it waits for the database in memory,
        // after the kept ones, and what the wait ends without is told, never answered stored.
        if (storeKeptUnlessHeld(now)) {
            throw Failure(QStringLiteral("The success at %1 could not be recorded, as another program is using the "
                                         "database, nor kept to be recorded later: %2. The site took the article, "
                                         "but its history line and submission date are missing.")
                              .arg(success.history.directory, notKept.text()));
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
    QList<Kept> kept = readKept();
    if (notKept)
        kept.append(*notKept);
    if (kept.isEmpty())
        return std::nullopt;
    QStringList keys;
    try {
        LocalBatch batch;
        Db::Transaction transaction(batch.session());
        for (const Kept& one : kept) {
            keys.append(one.key);
            // Stored already, when the program ended before it could forget it.
            if (!runLocalStatement(QStringLiteral("select 1 from tKeptSuccess where strKey = ?"), { one.key })
                     .rows.isEmpty())
                continue;
            storeOrLog(one.success);
            runLocalStatement(QStringLiteral("insert into tKeptSuccess (strKey) values (?)"), { one.key });
        }
        transaction.commit();
    } catch (const DbError& error) {
        if (!error.heldByAnother())
            throw;
        return error;
    }
    // Those kept while the transaction waited stay for the next time. Stored ones the file
    // keeps (it could not be rewritten) are passed by then: their keys are stored.
    continueAfterFailure([&] {
        change([&](QList<Kept>& left) { left.removeIf([&](const Kept& one) { return keys.contains(one.key); }); });
    });
    return std::nullopt;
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
    // Most of the time nothing is kept: then no lock is needed to see it.
    if (!RegularFile::exists(m_file))
        return {};
    const std::unique_ptr<FolderLock> lock = lockOf(m_file);
    return readFile();
}

void SuccessRecords::change(const std::function<void(QList<Kept>&)>& how) const
{
    const std::unique_ptr<FolderLock> lock = lockOf(m_file);
    QList<Kept> kept = readFile();
    how(kept);
    writeFile(kept);
}

QList<SuccessRecords::Kept> SuccessRecords::readFile() const
{
    // Read only when it is a file of its own: a link may lead anywhere, and a pipe would hold
    // the program up.
    const RegularFile::Contents contents = RegularFile::read(m_file);
    if (contents.found == RegularFile::Found::Nothing)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(contents.bytes);
    if (contents.found != RegularFile::Found::File || !document.isArray()) {
        // Kept aside, not lost, and told once: the name is free for the next success.
        if (const std::optional<QString> aside = RegularFile::putAside(m_file)) {
            ErrorLog::ExceptionHandle(0,
                QStringLiteral(
                    "The file of kept successes %1 is damaged or no file of its own; it was put aside as %2.")
                    .arg(m_file, *aside),
                QStringLiteral("SuccessRecords"));
        }
        return {};
    }
    QList<Kept> kept;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        kept.append({ object.value(QLatin1String("key")).toString(), fromJson(object) });
    }
    return kept;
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
    // it was.
    if (const std::optional<QString> failed
        = RegularFile::replace(m_file, QJsonDocument(array).toJson(), RegularFile::Durability::OnDisk))
        throw Failure(QStringLiteral("The file of kept successes %1 cannot be written: %2").arg(m_file, *failed));
    // It names the user's articles and sites, as the database does.
    ProgramFolder::keepPrivate(m_file);
}

} // namespace Store
