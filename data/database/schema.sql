-- The local database "Brenholt.mdb" shared by Velloric and Trevalle (SQLite).
-- Texts carry the longest value the programs may store; a longer one is refused.
-- Passwords are never stored here: the `strPwdKey` columns name the keyring entry that holds one.

create table tArticle (
  intArtId integer primary key autoincrement,
  strArtTitle text check (length(strArtTitle) <= 60000),
  strArtSubTitle text check (length(strArtSubTitle) <= 60000),
  strCategory text check (length(strCategory) <= 60000),
  strAuthorFname text check (length(strAuthorFname) <= 60000),
  strAuthorLname text check (length(strAuthorLname) <= 60000),
  strEmail text check (length(strEmail) <= 60000),
  strArtUrl text check (length(strArtUrl) <= 60000),
  strArtEmail text check (length(strArtEmail) <= 60000),
  strBioInfo text check (length(strBioInfo) <= 450),
  strResourceInfo text check (length(strResourceInfo) <= 250),
  strResourceHtml text check (length(strResourceHtml) <= 250),
  strKeywords text check (length(strKeywords) <= 60000),
  strDescription text check (length(strDescription) <= 60000),
  strDescHtml text check (length(strDescHtml) <= 60000),
  strArtBody text check (length(strArtBody) <= 60000),
  strArtHtmlBody text check (length(strArtHtmlBody) <= 60000)
);

-- The catalogue columns come from the maker's catalogue; strUName, strPwdKey, strUserNotes
-- and bitFav are the user's own.
create table tDirectory (
  intDirId integer primary key,
  strArtDir text check (length(strArtDir) <= 250),
  strDirURL text check (length(strDirURL) <= 2048),
  intGooglePR integer,
  strAlexaRank text check (length(strAlexaRank) <= 50),
  dtAddedOn date,
  bitHtml boolean,
  bitLogin boolean,
  bitAutoSubmit boolean,
  dtModified datetime,
  strUName text check (length(strUName) <= 250),
  strPwdKey text,
  strUserNotes text check (length(strUserNotes) <= 60000),
  bitFav boolean not null default 0
);
create index ixDirectoryName on tDirectory (strArtDir);

create table tReference (
  intArtId integer not null references tArticle (intArtId) on delete cascade,
  intDirId integer not null,
  dtLastSubmitted date,
  primary key (intArtId, intDirId)
);

create table tHistory (
  intId integer primary key autoincrement,
  strArticleName text check (length(strArticleName) <= 250),
  strDirectory text check (length(strDirectory) <= 250),
  strDatetime text check (length(strDatetime) <= 250),
  strStatus text check (length(strStatus) <= 250)
);

create table tSchedule (
  intId integer primary key autoincrement,
  intArtId integer,
  strDirId text check (length(strDirId) <= 2500),
  dtStartDate date,
  dtTime text check (length(dtTime) <= 50),
  bitArtDone boolean not null default 0,
  strDirDone text
);

-- How far a schedule's run got, one row per directory, written as it happens: "started" before
-- the directory is opened, "clicked" before a click that may send its form, then "submitted",
-- "failed" or "interrupted" (clicked in by a run that ended before its outcome was known; never
-- opened again, so no directory gets the article twice).
-- The store creates this table in a file made before it existed (Store::ScheduleProgress).
create table tScheduleDir (
  intSchId integer not null references tSchedule (intId) on delete cascade,
  intDirId integer not null,
  strState text not null,
  strReason text,
  primary key (intSchId, intDirId)
);

-- The moment a schedule is due: its start date at the time of dtTime ("HH:MM:SS AM"),
-- as "yyyy-mm-dd hh:mm:ss"; Null when the time text has another shape. The shape is the one
-- the schedule window writes and reads: hours 00 to 12, "AM" or "PM" in capitals, so a row
-- written by another program runs when the window would read it to, or never.
create view vSchedule as
select s.*,
  case when s.dtTime glob '[0-1][0-9]:[0-5][0-9]:[0-5][0-9] [AP]M' and substr(s.dtTime, 1, 2) <= '12'
    then datetime(s.dtStartDate,
      '+' || (cast(substr(s.dtTime, 1, 2) as integer) % 12
              + case substr(s.dtTime, 10, 2) when 'PM' then 12 else 0 end) || ' hours',
      '+' || cast(substr(s.dtTime, 4, 2) as integer) || ' minutes',
      '+' || cast(substr(s.dtTime, 7, 2) as integer) || ' seconds')
  end as nextSchedule
from tSchedule s;

-- One account profile: the row with intId 1.
create table tAccount (
  intId integer primary key check (intId = 1),
  bitHasAcc boolean not null default 0,
  strUName text check (length(strUName) <= 250),
  strPwdKey text,
  strFName text check (length(strFName) <= 250),
  strLName text check (length(strLName) <= 250),
  strEmail text check (length(strEmail) <= 250),
  strAddress text check (length(strAddress) <= 250),
  strCity text check (length(strCity) <= 250),
  strState text check (length(strState) <= 250),
  strZip text check (length(strZip) <= 250)
);

create table tDirCategory (
  intId integer primary key,
  intDirId integer,
  strCatName text check (length(strCatName) <= 100)
);
create index ixDirCategoryDir on tDirCategory (intDirId);

create table tArtCategory (
  intDirCatId integer not null,
  intArtId integer not null references tArticle (intArtId) on delete cascade,
  primary key (intDirCatId, intArtId)
);

-- The stored queries: each is a named SQL text whose `?` placeholders take the operation's
-- values in order.
create table tStoredQuery (
  strName text primary key,
  strSql text not null
);

-- The successes that were kept in a file while another program held the database, once
-- stored: each is stored once, whenever the program ends between storing it and forgetting it.
create table tKeptSuccess (
  strKey text primary key
);

-- The version of these tables (store/Migrations.h): a file of an earlier version is migrated
-- when it is first opened.
pragma user_version = 4;
