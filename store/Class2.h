#pragma once

#include "store/Catalogue.h"
#include "store/Ids.h"

#include <QString>

// The account record (login, name, e-mail, postal address) and its load and save. The
// account password is kept in the keyring, never in the database file.
class Class2 {
public:
    QString strUName;
    QString strPwd;
    QString strFName;
    QString strLName;
    QString strEmail;
    QString strAddress;
    QString strCity;
    QString strState;
    QString strZip;
    bool bitHasAcc = false; // the stored profile has been filled in
    bool blnPwdUnread = false; // the keyring could not give strPwd: a save keeps the stored one
    Store::DirectoryId intDirId; // bound with the profile; changes nothing stored

    // Stores objArtc's profile; true once stored. Nothing is stored when the password cannot
    // be kept (SecretStore::Unavailable) or a text is too long (DbError).
    bool Save_AccInfo(const Class2& objArtc);

    // Loads the stored profile onto this instance: only the address when blnAccInfo is true. A
    // password the keyring cannot give loads as "" with blnPwdUnread set.
    void GetAccInfo(bool blnAccInfo = false);

    // Brings the local directory catalogue in line with the maker's remote one, on a session
    // the caller has opened (see Store::synchroniseCatalogue).
    Store::CatalogueChanges UpdateDB(Db::Session& remote, const Store::CatalogueWatch& watch = {});
};
