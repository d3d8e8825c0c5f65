#pragma once

#include "store/Ids.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace Store {

// A directory named by its id: the id is what an operation acts on, the name only what a
// window or a log line shows.
struct IdName {
    DirectoryId id;
    QString name;

    friend bool operator==(const IdName&, const IdName&) = default;
};

// A directory's category, named by its id.
struct CategoryName {
    CategoryId id;
    QString name;

    friend bool operator==(const CategoryName&, const CategoryName&) = default;
};

// A directory as the directory list shows it for one article. A value whose column is Null
// is empty here: a null name or traffic rank, no page rank, an invalid date, no flag.
struct DirectoryListing {
    DirectoryId id;
    QString name;
    std::optional<qint64> pageRank;
    QString trafficRank; // the catalogue keeps it as text
    QDate lastSubmitted; // of the article the list is read for; invalid: never
    QDate addedOn;
    std::optional<bool> html;
    std::optional<bool> login; // the directory has a login form
    bool loginComplete = false; // a login form, with a user name and a password stored
    bool autoSubmit = false;
    bool favourite = false;
    QString notes;
};

// A row of the schedule table as its lists show it. A text is null where its column is Null.
struct Schedule {
    ScheduleId id;
    QString articleId;
    QString articleTitle;
    QString nextSchedule; // when it falls due, "yyyy-MM-dd hh:mm:ss"
    QString directories; // a pending schedule's `strDirId`, a run one's `strDirDone`
};

// A directory's name, notes, catalogue flags and login, as its editor shows and stores them.
struct DirectoryLogin {
    DirectoryId intDirId;
    QString strArtDir;
    QString strUserNotes;
    bool bitHtml = false; // it accepts HTML
    bool bitLogin = false; // it has a login form
    QString strUName;
    QString strPwd;
    bool blnPwdUnread = false; // the keyring could not give strPwd: a save keeps the stored one
    QString strPwdKey; // the keyring entry its row names when loaded; "" for none
};

// A directory's submission address and, when it was asked for, its login.
struct DirectoryAddress {
    QString strDirURL; // "" for an id of no directory
    std::optional<DirectoryLogin> login; // none unless asked for and the directory is there
};

// A schedule as its editor stores and reloads it.
struct ScheduleEntry {
    ScheduleId intSchId; // null: a new schedule
    ArticleId intArtId;
    QString strArticleTitle; // loaded to show; a store takes intArtId
    QString strDirId; // ",12,7": a comma before each directory id
    QDate dtStartDate;
    QString dtTime; // "HH:MM:SS"; a loaded schedule holds the stored "HH:MM:SS AM"
    QString strAmPm; // "AM" or "PM"; not loaded
};

// A line of the submission history. A text is null where its column is Null.
struct HistoryLine {
    QString articleName;
    QString directory;
    QString dateTime;
    QString status;
};

// An article's sixteen texts, as the editor shows them and the form filling types them.
struct Article {
    ArticleId Article_Id; // the article a save rewrites; null: a save stores a new one
    QString strArticleTitle;
    QString strArtSubTitle;
    QString strArticleCategory;
    QString strAuthorFname;
    QString strAuthorLname;
    QString strEmail;
    QString strArtUrl;
    QString strArtEmail;
    QString strBioInfo; // at most 450 characters
    QString strResourceInfo; // at most 250
    QString strResourceHtml; // at most 250
    QString strKeywords;
    QString strDescription;
    QString strDescHtml;
    QString strArtBody; // at most 60000
    QString strArtHtmlBody;
};

// An article as the article selectors list it.
struct ArticleItem {
    ArticleId id;
    QString title;

    friend bool operator==(const ArticleItem&, const ArticleItem&) = default;
};

// The category chosen for a directory in the auto-submit dialog.
struct CategoryChoice {
    DirectoryId directoryId;
    QString category;

    friend bool operator==(const CategoryChoice&, const CategoryChoice&) = default;
};

} // namespace Store
