#pragma once

#include "platform/Db.h"
#include "store/Records.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The submitter's record and data-access object in one: a caller fills the fields of an
// instance of its own and passes that instance as the record of the operation that stores
// it; a loading operation writes what it reads onto the instance it runs on and leaves the
// fields alone when no row comes back. Every operation opens and closes the local database
// itself; a failure is a DbError (SecretStore::Unavailable for a password) for the caller.
// A save of a login stores the database and the keyring together or neither (Store::LoginSave).
// Ids are 64-bit; the article and directory an operation acts on are its parameters.
class Class1 {
public:
    static constexpr int loginForAllLength = 50; // at most, each part of Edit_UpwdAll's login

    bool blnStopDB = false; // cancel request of the catalogue update and the broken-link report

    qint64 Article_Id = 0; // the article Save_Article rewrites; 0: it stores a new one

    // The article.
    QString strArticleTitle;
    QString strArtSubTitle;
    QString strCategory; // the category chosen for the current directory (form filling)
    QString strAuthorFname;
    QString strAuthorLname;
    QString strEmail;
    QString strArtUrl;
    QString strArtEmail;
    QString strBioInfo; // at most 450 characters
    QString strResourceInfo; // at most 250
    QString strArticleCategory;
    QString strResourceHtml; // at most 250
    QString strKeywords;
    QString strDescription;
    QString strDescHtml;
    QString strArtBody; // at most 60000
    QString strArtHtmlBody;

    // One directory's name, notes, flags and login.
    qint64 intDirId = 0;
    QString strArtDir;
    QString strUserNotes;
    QString dtLastSubmitted; // the opened directory's last-submission date text (form filling)
    QString bitHtml; // "True" or "False"
    QString bitLogin; // "True" or "False"
    QDate dtCurDate; // the submission date Save_LastSubmitted records
    bool boolFlag = false; // True: the article was never submitted to the opened directory
    QString strUName;
    QString strPwd;
    bool blnPwdUnread = false; // the keyring could not give strPwd: a save keeps the stored one

    // A schedule.
    QString strDirId; // ",12,7": a comma before each directory id
    QDate dtStartDate;
    QString dtTime; // "HH:MM:SS"; a loaded schedule holds the stored "HH:MM:SS AM"
    QString strAmPm; // "AM" or "PM"
    qint64 intSchId = 0; // 0 = a new schedule
    qint64 intArtId = 0;

    // A history line.
    QString strNameofArt;
    QString strdtTime;
    QString strdirectory;
    QString strStatus;

    // Articles.
    bool Save_Article(const Class1& objArtc);
    QStringList GetArticleName(bool blnAutoReg = false); // "title__KRV___id" items
    void GetArticleDetails(qint64 articleId); // also loads objSharedAcc's address
    void DeleteArticle(qint64 articleId);

    // The directory list and submission dates, for the article `articleId`.
    QList<Store::DirectoryListing> GetDirDetails(qint64 articleId); // in the query's order
    // The login is loaded with the address when `blnUnamePwd` is set, or when the address is
    // the one the browser shows (`browserLocation`).
    QString GetDirURL(qint64 dirId, bool blnUnamePwd = false, const QString& browserLocation = {});
    // Records `date` as the last submission of the article to the directory: a new row when
    // `newRow`, else the existing one changed. False when nothing was stored; a file that
    // cannot be written is a DbError.
    bool Save_LastSubmitted(qint64 articleId, qint64 dirId, const QDate& date, bool newRow);

    // Writes `link` as a new row of the remote tbBrokenLink, on a session the caller has
    // opened. A statement the remote refuses is a Failure in words; its driver text is logged.
    void ReportLink(Db::Session& remote, const QString& link);

    // Directory login, notes, favourites and categories.
    void AddFav(qint64 dirId, bool blnFav);
    void GetDirToEdit(qint64 dirId);
    bool Edit_DirInfo(const Class1& objArtc);
    bool Edit_Pwd(const Class1& objArtc);
    bool Edit_UpwdAll(const Class1& objArtc);
    QStringList GetAutoDir(bool bitfav = false); // "id__name" items
    QStringList GetCatNames(qint64 idirid); // "id__name" items
    bool GetFav(qint64 dirId);
    bool AddArtCategory(qint64 intdirCatId, qint64 intArtId);
    qint64 GetArtCatNames(qint64 intDirId, const QString& strCatName);

    // History and schedules.
    QList<Store::HistoryLine> GetHistory(); // oldest first
    bool AddHistory(const Class1& objHistory);
    QList<Store::IdName> GetdirNameSchedule(); // the directories the schedule window offers; a Null name is null
    bool AddSchedule(const Class1& objSch); // for the article objSch.intArtId
    QList<Store::Schedule> GetSchDetails(); // the pending ones, the next due first
    QList<Store::Schedule> GetCompletedDetails(); // the run ones
    void GetSchToEdit(const Class1& objSch);
    QString getDirnamesSch(qint64 idirid);
    void UpdateSchArtStatus(qint64 scheduleId, const QString& strdirnames);
    void DeleteSchedule(const Class1& objSch);
    bool GetSchArtId(qint64 intArtId);
};
