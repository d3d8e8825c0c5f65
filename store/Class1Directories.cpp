// Class1: the directory list, a directory's address and login, submission dates, notes,
// favourites and categories.

#include "store/Class1.h"

#include "platform/SecretStore.h"
#include "store/Passwords.h"
#include "store/Records.h"
#include "store/RemoteWork.h"
#include "store/StoredQuery.h"

namespace {

// The name "" when Null.
QList<Store::IdName> idNames(const Db::Result& result, const QString& idColumn, const QString& nameColumn)
{
    QList<Store::IdName> items;
    for (const Db::Row& row : result.rows)
        items.append({ row.integer(idColumn), row.text(nameColumn) });
    return items;
}

// The ids as one bound value, so a list of any length is one parameter of one statement.
QString idArray(const QList<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts.append(QString::number(id));
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The directory's login as its row holds it, without the password.
Store::DirectoryLogin loginOf(qint64 dirId, const Db::Row& row)
{
    Store::DirectoryLogin login;
    login.intDirId = dirId;
    login.strArtDir = row.text(QStringLiteral("strArtDir"));
    login.strUserNotes = row.text(QStringLiteral("strUserNotes"));
    login.bitHtml = row.flag(QStringLiteral("bitHtml"));
    login.bitLogin = row.flag(QStringLiteral("bitLogin"));
    login.strUName = row.text(QStringLiteral("strUName"));
    login.strPwdKey = row.text(QStringLiteral("strPwdKey"));
    return login;
}

// The strPwdKey value for the directory's new password: its stored one when the record's
// password could not be read, so a save never drops it. The entry is labelled with the
// directory's name and site, and holds the site it is for.
QVariant newPasswordKey(Store::LoginSave& save, const Store::DirectoryLogin& record, int maxLength)
{
    QVariant storedKey;
    QString name;
    QString address;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetDirURL"), { record.intDirId }).rows) {
        storedKey = row.value(QStringLiteral("strPwdKey"));
        name = row.text(QStringLiteral("strArtDir"));
        address = row.text(QStringLiteral("strDirURL"));
    }
    if (record.blnPwdUnread)
        return storedKey;
    return save.keepPassword(Store::directoryPasswordKey(record.intDirId), record.strPwd, maxLength,
        Store::directoryEntryKey(record.intDirId, storedKey.toString()), Store::directoryEntryLabel(name, address),
        Store::originOf(address));
}

} // namespace

QList<Store::DirectoryListing> Class1::GetDirDetails(qint64 articleId)
{
    const auto optionalFlag = [](const Db::Row& row, const QString& column) -> std::optional<bool> {
        return row.isNull(column) ? std::nullopt : std::optional(row.flag(column));
    };
    QList<Store::DirectoryListing> listings;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetDirDetails"), { articleId }).rows) {
        Store::DirectoryListing& listing = listings.emplace_back();
        listing.id = row.integer(QStringLiteral("intDirId"));
        listing.name = row.text(QStringLiteral("strArtDir"));
        if (!row.isNull(QStringLiteral("intGooglePR")))
            listing.pageRank = row.integer(QStringLiteral("intGooglePR"));
        listing.trafficRank = row.text(QStringLiteral("strAlexaRank"));
        listing.lastSubmitted = row.date(QStringLiteral("dtLastSubmitted"));
        listing.addedOn = row.date(QStringLiteral("dtAddedOn"));
        listing.html = optionalFlag(row, QStringLiteral("bitHtml"));
        listing.login = optionalFlag(row, QStringLiteral("bitLogin"));
        // The password itself is in the keyring; its entry's name says one is stored.
        listing.loginComplete = row.flag(QStringLiteral("bitLogin")) && !row.text(QStringLiteral("strUName")).isEmpty()
            && !row.text(QStringLiteral("strPwdKey")).isEmpty();
        listing.autoSubmit = row.flag(QStringLiteral("bitAutoSubmit"));
        listing.favourite = row.flag(QStringLiteral("bitFav"));
        listing.notes = row.text(QStringLiteral("strUserNotes"));
    }
    return listings;
}

Store::DirectoryAddress Class1::GetDirURL(qint64 dirId, bool blnUnamePwd)
{
    Store::DirectoryAddress found;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetDirURL"), { dirId }).rows) {
        found.strDirURL = row.text(QStringLiteral("strDirURL"));
        if (!blnUnamePwd)
            continue;
        Store::DirectoryLogin login = loginOf(dirId, row);
        // Only the directory's own entry, and only for the site it was kept for. The caller
        // must not go on without it, unless the site asks for no login: such a directory opens
        // without a password the keyring cannot give (the login for all directories names it
        // too).
        try {
            login.strPwd = Store::passwordFor(
                Store::directoryEntryKey(dirId, login.strPwdKey), Store::originOf(found.strDirURL));
        } catch (const SecretStore::Unavailable&) {
            if (login.bitLogin)
                throw;
        }
        found.login = login;
    }
    return found;
}

bool Class1::Save_LastSubmitted(qint64 articleId, qint64 dirId, const QDate& date, bool newRow)
{
    const QVariant day = Store::dateParameter(date);
    const Db::Result result = newRow
        ? Store::runStoredQuery(QStringLiteral("proc_insertReference"), { articleId, dirId, day })
        : Store::runStoredQuery(QStringLiteral("proc_EditReference"), { day, articleId, dirId });
    return result.rowsAffected > 0;
}

void Class1::ReportLink(Db::Session& remote, const QString& link)
{
    try {
        remote.run(QStringLiteral("insert into tbBrokenLink (strBrokenLink) values (?)"), { link });
    } catch (const DbError& refused) {
        Store::remoteRefused(refused,
            QStringLiteral("The maker's broken-link list could not be written. The details are in the error log."),
            QStringLiteral("ReportLink"));
    }
}

void Class1::AddFav(qint64 dirId, bool blnFav)
{
    Store::runStoredQuery(QStringLiteral("proc_addFav"), { blnFav, dirId });
}

std::optional<Store::DirectoryLogin> Class1::GetDirToEdit(qint64 dirId)
{
    const Db::Result result = Store::runStoredQuery(QStringLiteral("proc_GetDirURL"), { dirId });
    if (result.rows.isEmpty())
        return std::nullopt;
    Store::DirectoryLogin login = loginOf(dirId, result.rows.last());
    // A keyring that cannot be read leaves the rest loaded and says so.
    const std::optional<QString> password
        = Store::readablePasswordFor(Store::directoryEntryKey(dirId, login.strPwdKey));
    login.strPwd = password.value_or(QString());
    login.blnPwdUnread = !password;
    return login;
}

bool Class1::Edit_DirInfo(const Store::DirectoryLogin& objArtc)
{
    Store::LoginSave save;
    const QVariant notes = Store::textParameter(objArtc.strUserNotes, 60000);
    const QVariant user = Store::textParameter(objArtc.strUName, 250);
    const QVariant pwdKey = newPasswordKey(save, objArtc, 250);
    Store::runStoredQuery(QStringLiteral("proc_EditDir"), { notes, user, pwdKey, objArtc.intDirId });
    // Committed here, before the call returns: the list that the editor refills next, and
    // Trevalle, read the new login at once, without a pause.
    save.commit();
    return true;
}

bool Class1::Edit_Pwd(const Store::DirectoryLogin& objArtc)
{
    Store::LoginSave save;
    const QVariant user = Store::textParameter(objArtc.strUName, 50);
    const QVariant pwdKey = newPasswordKey(save, objArtc, 50);
    Store::runStoredQuery(QStringLiteral("proc_EditPwd"), { user, pwdKey, objArtc.intDirId });
    save.commit();
    return true;
}

bool Class1::Edit_UpwdAll(const Store::DirectoryLogin& objArtc)
{
    if (objArtc.blnPwdUnread)
        throw SecretStore::Unavailable(Store::unreadPasswordText());
    Store::LoginSave save;
    const QVariant user = Store::textParameter(objArtc.strUName, loginForAllLength);
    const QString key = Store::defaultDirectoryPasswordKey();
    const QVariant pwdKey = save.keepPassword(
        key, objArtc.strPwd, loginForAllLength, key, QStringLiteral("Velloric: login for all directories"));
    // The directories' own entries are replaced: nothing points at them any more.
    for (const Db::Row& row : Store::runLocalStatement(QStringLiteral("select intDirId from tDirectory where "
                                                                      "strPwdKey is not null and strPwdKey <> ?"),
             { key })
                                  .rows)
        save.forgetPassword(Store::directoryPasswordKey(row.integer(QStringLiteral("intDirId"))));
    Store::runStoredQuery(QStringLiteral("proc_EditPwdAll"), { user, pwdKey });
    save.commit();
    return true;
}

QList<Store::IdName> Class1::GetAutoDir(bool)
{
    return idNames(Store::runStoredQuery(QStringLiteral("proc_GetAutoDetails"), { QVariant() }),
        QStringLiteral("intDirId"), QStringLiteral("strArtDir"));
}

QHash<qint64, QList<Store::IdName>> Class1::GetCatNames(const QList<qint64>& dirIds)
{
    // In the order of proc_GetCatDetails, for all the directories at once.
    QHash<qint64, QList<Store::IdName>> categories;
    for (const Db::Row& row : Store::runLocalStatement(
             QStringLiteral("select intDirId, intId, strCatName from tDirCategory "
                            "where intDirId in (select value from json_each(?)) order by strCatName, intId"),
             { idArray(dirIds) })
                                  .rows)
        categories[row.integer(QStringLiteral("intDirId"))].append(
            { row.integer(QStringLiteral("intId")), row.text(QStringLiteral("strCatName")) });
    return categories;
}

QHash<qint64, QString> Class1::GetDirAddresses(const QList<qint64>& dirIds)
{
    QHash<qint64, QString> addresses;
    for (const Db::Row& row : Store::runLocalStatement(
             QStringLiteral(
                 "select intDirId, strDirURL from tDirectory where intDirId in (select value from json_each(?))"),
             { idArray(dirIds) })
                                  .rows)
        addresses.insert(row.integer(QStringLiteral("intDirId")), row.text(QStringLiteral("strDirURL")));
    return addresses;
}

bool Class1::GetFav(qint64 dirId)
{
    // By id: another directory may carry the same name.
    const Db::Result result
        = Store::runLocalStatement(QStringLiteral("select bitFav from tDirectory where intDirId = ?"), { dirId });
    return !result.rows.isEmpty() && result.rows.last().flag(QStringLiteral("bitFav"));
}

bool Class1::AddArtCategory(qint64 intdirCatId, qint64 intArtId)
{
    Store::runStoredQuery(QStringLiteral("proc_insertArtCategory"), { intdirCatId, intArtId });
    return true;
}

qint64 Class1::GetArtCatNames(qint64 intDirId, const QString& strCatName)
{
    const Db::Result result = Store::runStoredQuery(
        QStringLiteral("proc_GetDirCatId"), { intDirId, Store::textParameter(strCatName, 100) });
    return result.rows.isEmpty() ? 0 : result.rows.last().integer(QStringLiteral("intId"));
}
