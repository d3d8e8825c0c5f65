#pragma once

#include "platform/Db.h"
#include "store/Records.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

// The submitter's data access: an operation takes the ids and records it works on and
// returns what it reads as records (store/Records.h), none for an id of nothing. Every
// operation opens and closes the local database itself; a failure is a DbError
// (SecretStore::Unavailable for a password) for the caller. A save of a login stores the
// database and the keyring together or neither (Store::LoginSave). Ids are 64-bit.
class Class1 {
public:
    static constexpr int loginForAllLength = 50; // at most, each part of Edit_UpwdAll's login

    // Articles.
    // Stores a new article (objArtc.Article_Id null) or rewrites that one; returns its id.
    Store::ArticleId Save_Article(const Store::Article& objArtc);
    QList<Store::ArticleItem> GetArticleName(); // in the selectors' order
    std::optional<Store::Article> GetArticleDetails(Store::ArticleId articleId); // none: no such article
    void DeleteArticle(Store::ArticleId articleId);

    // The directory list and submission dates, for the article `articleId`.
    QList<Store::DirectoryListing> GetDirDetails(Store::ArticleId articleId); // in the query's order
    // The address, with the login when `blnUnamePwd` is set: the password only from the
    // directory's own entry kept for its site; a keyring that cannot give it is
    // SecretStore::Unavailable.
    Store::DirectoryAddress GetDirURL(Store::DirectoryId dirId, bool blnUnamePwd = false);
    // Records `date` as the last submission of the article to the directory: a new row when
    // `newRow`, else the existing one changed. False when nothing was stored; a file that
    // cannot be written is a DbError.
    bool Save_LastSubmitted(Store::ArticleId articleId, Store::DirectoryId dirId, const QDate& date, bool newRow);

    // Writes `link` as a new row of the remote tbBrokenLink, on a session the caller has
    // opened. A statement the remote refuses is a Failure in words; its driver text is logged.
    void ReportLink(Db::Session& remote, const QString& link);

    // Directory login, notes, favourites and categories.
    void AddFav(Store::DirectoryId dirId, bool blnFav);
    // None for an id of no directory; a password the keyring cannot give loads as "" with
    // blnPwdUnread set.
    std::optional<Store::DirectoryLogin> GetDirToEdit(Store::DirectoryId dirId);
    bool Edit_DirInfo(const Store::DirectoryLogin& objArtc); // notes and login of objArtc.intDirId
    bool Edit_UpwdAll(const Store::DirectoryLogin& objArtc); // objArtc's login for every directory
    QList<Store::IdName> GetAutoDir(bool bitfav = false);
    // The categories of each of `dirIds`, in one statement; a directory without any has no entry.
    QHash<Store::DirectoryId, QList<Store::CategoryName>> GetCatNames(const QList<Store::DirectoryId>& dirIds);
    // The submission address of each of `dirIds` that has a row, in one statement.
    QHash<Store::DirectoryId, QString> GetDirAddresses(const QList<Store::DirectoryId>& dirIds);
    bool GetFav(Store::DirectoryId dirId);

    // History and schedules.
    QList<Store::HistoryLine> GetHistory(); // oldest first
    bool AddHistory(const Store::HistoryLine& objHistory);
    QList<Store::IdName> GetdirNameSchedule(); // the directories the schedule window offers; a Null name is null
    bool AddSchedule(const Store::ScheduleEntry& objSch); // for the article objSch.intArtId
    QList<Store::Schedule> GetSchDetails(); // the pending ones, the next due first
    QList<Store::Schedule> GetCompletedDetails(); // the run ones
    std::optional<Store::ScheduleEntry> GetSchToEdit(Store::ScheduleId scheduleId); // none: no such schedule
    QString getDirnamesSch(qint64 idirid);
    void UpdateSchArtStatus(Store::ScheduleId scheduleId, const QString& strdirnames);
    void DeleteSchedule(Store::ScheduleId scheduleId);
    bool GetSchArtId(Store::ArticleId intArtId);
};
