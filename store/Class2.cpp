/*
 * Loads and saves the single account profile through the stored queries proc_GetAccInfo and
 * proc_EditAccInfo, with the row holding only strPwdKey, the name of the password's keyring entry.
 * GetAccInfo fills this instance and sets blnPwdUnread when that entry cannot be read.
 * Save_AccInfo then uses the flag to write the stored key back unchanged instead of replacing the
 * secret.
 */
#include "store/Class2.h"

#include "store/Passwords.h"
#include "store/StoredQuery.h"

// Everything written comes from objArtc, not from this instance; failures are thrown, so a return
// is always true.
bool Class2::Save_AccInfo(const Class2& objArtc)
{
    Store::LoginSave save;
    QVariant storedKey;
    // Only the last row's strPwdKey survives the loop; with no row, storedKey stays a null
    // QVariant and counts as no stored password.
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetAccInfo")).rows)
        storedKey = row.value(QStringLiteral("strPwdKey"));
    // A password that could not be read is kept as it is stored.
    const QVariant pwdKey = objArtc.blnPwdUnread
        ? storedKey
        : save.keepPassword(Store::accountPasswordKey(), objArtc.strPwd, 250,
            storedKey.isNull() ? QString() : Store::accountPasswordKey(), Store::accountEntryLabel());
    // Parameters are positional in proc_EditAccInfo's order, each text bounded at 250 characters.
    Store::runStoredQuery(QStringLiteral("proc_EditAccInfo"),
        { Store::textParameter(objArtc.strUName, 250), pwdKey, Store::textParameter(objArtc.strFName, 250),
            Store::textParameter(objArtc.strLName, 250), Store::textParameter(objArtc.strEmail, 250),
            Store::textParameter(objArtc.strAddress, 250), Store::textParameter(objArtc.strCity, 250),
            Store::textParameter(objArtc.strState, 250), Store::textParameter(objArtc.strZip, 250), objArtc.bitHasAcc,
            objArtc.intDirId.value() });
    // Reached only when proc_EditAccInfo has not thrown, so the kept password is committed after
    // the row is written.
    save.commit();
    return true;
}

void Class2::GetAccInfo(bool blnAccInfo)
{
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetAccInfo")).rows) {
        // A null bitHasAcc is an error rather than being read as false.
        if (row.isNull(QStringLiteral("bitHasAcc")))
            throw DbError(QStringLiteral("The stored account has no bitHasAcc value."));
        bitHasAcc = row.flag(QStringLiteral("bitHasAcc"));
        // For an unfilled profile every other field keeps the value this instance already held.
        if (!bitHasAcc)
            continue;
        if (!blnAccInfo) {
            strUName = row.text(QStringLiteral("strUName"));
            // The account's own entry, whatever name the row holds.
            const std::optional<QString> password = Store::readablePasswordFor(
                row.isNull(QStringLiteral("strPwdKey")) ? QString() : Store::accountPasswordKey());
            strPwd = password.value_or(QString());
            // No readable entry loads as empty text and sets the flag that makes Save_AccInfo keep
            // the stored key.
            blnPwdUnread = !password;
            strFName = row.text(QStringLiteral("strFName"));
            strLName = row.text(QStringLiteral("strLName"));
            strEmail = row.text(QStringLiteral("strEmail"));
        }
        strAddress = row.text(QStringLiteral("strAddress"));
        strCity = row.text(QStringLiteral("strCity"));
        strState = row.text(QStringLiteral("strState"));
        strZip = row.text(QStringLiteral("strZip"));
    }
}
