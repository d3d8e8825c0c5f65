// Class1: the directory list, a directory's address and login, submission dates, notes,
// favourites and categories.

#include "store/Class1.h"

#include "platform/SecretStore.h"
#include "store/Passwords.h"
#include "store/Records.h"
#include "store/RemoteWork.h"
#include "store/StoredQuery.h"

namespace {

// The ids as one bound value, so a list of any length is one parameter of one statement.
QString idArray(const QList<Store::DirectoryId>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const Store::DirectoryId id : ids)
        texts.append(id.toString());
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The directory's login as its row holds it, without the password.
Store::DirectoryLogin loginOf(Store::DirectoryId dirId, const Db::Row& row)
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
// password could not be read, so a save never drops it, or when it is still the password of
// the login for all directories. The entry is labelled with the directory's name and site,
// and holds the site it is for.
QVariant newPasswordKey(Store::LoginSave& save, const Store::DirectoryLogin& record, int maxLength)
{
    QVariant storedKey;
    QString name;
    QString address;
    for (const Db::Row& row :
        Store::runStoredQuery(QStringLiteral("proc_GetDirURL"), { record.intDirId.value() }).rows) {
        storedKey = row.value(QStringLiteral("strPwdKey"));
        name = row.text(QStringLiteral("strArtDir"));
        address = row.text(QStringLiteral("strDirURL"));
    }
    if (record.blnPwdUnread)
        return storedKey;
    // An editor closed as it was shown makes no copy of the shared password: the directory
    // goes on using the login for all directories.
    const QString defaultKey = Store::defaultDirectoryPasswordKey();
    if (storedKey.toString() == defaultKey && Store::readablePasswordFor(defaultKey) == record.strPwd)
        return storedKey;
    return save.keepPassword(Store::directoryPasswordKey(record.intDirId.value()), record.strPwd, maxLength,
        Store::directoryEntryKey(record.intDirId.value(), storedKey.toString()),
        Store::directoryEntryLabel(name, address), Store::originOf(address));
}

} // namespace

QList<Store::DirectoryListing> Class1::GetDirDetails(Store::ArticleId articleId)
{
    const auto optionalFlag = [](const Db::Row& row, const QString& column) -> std::optional<bool> {
        return row.isNull(column) ? std::nullopt : std::optional(row.flag(column));
    };
    QList<Store::DirectoryListing> listings;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetDirDetails"), { articleId.value() }).rows) {
        Store::DirectoryListing& listing = listings.emplace_back();
        listing.id = Store::DirectoryId(row.integer(QStringLiteral("intDirId")));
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

Store::DirectoryAddress Class1::GetDirURL(Store::DirectoryId directory, bool blnUnamePwd)
{
    const qint64 dirId = directory.value();
    Store::DirectoryAddress found;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetDirURL"), { dirId }).rows) {
        found.strDirURL = row.text(QStringLiteral("strDirURL"));
        if (!blnUnamePwd)
            continue;
        Store::DirectoryLogin login = loginOf(directory, row);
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

bool Class1::Save_LastSubmitted(Store::ArticleId article, Store::DirectoryId directory, const QDate& date, bool newRow)
{
    const QVariant day = Store::dateParameter(date);
    const qint64 articleId = article.value();
    const qint64 dirId = directory.value();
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

void Class1::AddFav(Store::DirectoryId dirId, bool blnFav)
{
    Store::runStoredQuery(QStringLiteral("proc_addFav"), { blnFav, dirId.value() });
}

std::optional<Store::DirectoryLogin> Class1::GetDirToEdit(Store::DirectoryId directory)
{
    const qint64 dirId = directory.value();
    const Db::Result result = Store::runStoredQuery(QStringLiteral("proc_GetDirURL"), { dirId });
    if (result.rows.isEmpty())
        return std::nullopt;
    Store::DirectoryLogin login = loginOf(directory, result.rows.last());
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
    Store::runStoredQuery(QStringLiteral("proc_EditDir"), { notes, user, pwdKey, objArtc.intDirId.value() });
    // Committed here, before the call returns: the list that the editor refills next, and
    // Trevalle, read the new login at once, without a pause.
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
    // The name "" when Null.
    QList<Store::IdName> directories;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetAutoDetails"), { QVariant() }).rows)
        directories.append(
            { Store::DirectoryId(row.integer(QStringLiteral("intDirId"))), row.text(QStringLiteral("strArtDir")) });
    return directories;
}

QHash<Store::DirectoryId, QList<Store::CategoryName>> Class1::GetCatNames(const QList<Store::DirectoryId>& dirIds)
{
    // In the order of proc_GetCatDetails, for all the directories at once.
    QHash<Store::DirectoryId, QList<Store::CategoryName>> categories;
    for (const Db::Row& row : Store::runLocalStatement(
             QStringLiteral("select intDirId, intId, strCatName from tDirCategory "
                            "where intDirId in (select value from json_each(?)) order by strCatName, intId"),
             { idArray(dirIds) })
                                  .rows)
        categories[Store::DirectoryId(row.integer(QStringLiteral("intDirId")))].append(
            { Store::CategoryId(row.integer(QStringLiteral("intId"))), row.text(QStringLiteral("strCatName")) });
    return categories;
}

QHash<Store::DirectoryId, QString> Class1::GetDirAddresses(const QList<Store::DirectoryId>& dirIds)
{
    QHash<Store::DirectoryId, QString> addresses;
    for (const Db::Row& row : Store::runLocalStatement(
             QStringLiteral(
                 "select intDirId, strDirURL from tDirectory where intDirId in (select value from json_each(?))"),
             { idArray(dirIds) })
                                  .rows)
        addresses.insert(
            Store::DirectoryId(row.integer(QStringLiteral("intDirId"))), row.text(QStringLiteral("strDirURL")));
    return addresses;
}

bool Class1::GetFav(Store::DirectoryId dirId)
{
    // By id: another directory may carry the same name.
    const Db::Result result = Store::runLocalStatement(
        QStringLiteral("select bitFav from tDirectory where intDirId = ?"), { dirId.value() });
    return !result.rows.isEmpty() && result.rows.last().flag(QStringLiteral("bitFav"));
}
