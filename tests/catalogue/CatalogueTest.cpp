/*
 * Drives the catalogue update against a seeded PostgreSQL catalogue and the program folder's local
 * database, then checks the counts in CatalogueChanges and the rows left behind. Each test seeds
 * local rows through addLocal and addLocalCategory and remote rows through the shared remote
 * catalogue, runs synchronise, and reads the local tables back as pipe-joined text. The cases
 * cover several situations: taking over a later catalogue while keeping the user's login, notes
 * and favourite; refusing a catalogue that is not later; comparing columns with Null as a value of
 * its own; odd text and ids beyond 32 bits; a refused local file; addresses that are not web
 * addresses; updates that fail partway; and a catalogue larger than one slice of reading. Every
 * failed update is expected to leave the local rows and their modified stamps untouched.
 */
#include "RemoteCatalogue.h"

#include "platform/SecretStore.h"
#include "store/Catalogue.h"
#include "store/Class2.h"
#include "store/Migrations.h"
#include "store/Passwords.h"
#include "store/RemoteWork.h"
#include "tests/support/KeptSecrets.h"

namespace {

using Store::CatalogueChanges;
using Store::defaultDirectoryPasswordKey;
using Store::directoryPasswordKey;
using Directory = RemoteCatalogue::Directory;

// older is the stamp addLocal writes by default and the one seeded in the large test. newer is a
// month later and carries 500 milliseconds, so the check that every stored dtModified equals newer
// also requires the milliseconds to survive the copy.
const QDateTime older(QDate(2026, 11, 1), QTime(9, 0));
const QDateTime newer(QDate(2026, 12, 1), QTime(10, 0, 0, 500));

class CatalogueUpdate : public RemoteCatalogueTest {
protected:
    // Opens a session as the client role on the remote catalogue and runs one update. Each call
    // starts from whatever the local database holds, so a second call right after a successful one
    // is expected to report UpToDate.
    static CatalogueChanges synchronise()
    {
        Db::Session session(remote->client());
        return Class2().UpdateDB(session);
    }
    // A local directory with the catalogue columns of `d`, stamped with `modified`.
    void addLocal(const Directory& d, const QDateTime& modified = older, const QVariant& pwdKey = {})
    {
        // Every local row gets the user's own columns (login 'me', notes, favourite set), so tests
        // can see whether an update keeps them. The stamp is written as text without milliseconds,
        // and pwdKey stays Null unless a test links the row to a stored password.
        local(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, "
                             "dtAddedOn, bitHtml, bitLogin, bitAutoSubmit, dtModified, strUName, strPwdKey, "
                             "strUserNotes, bitFav) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'me', ?, 'my notes', 1)"),
            { d.id, d.name, d.url, d.pageRank, d.trafficRank, d.addedOn, d.html, d.login, d.autoSubmit,
                modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), pwdKey });
    }
    void addLocalCategory(qint64 id, qint64 dirId, const QString& name)
    {
        local(QStringLiteral("insert into tDirCategory values (?, ?, ?)"), { id, dirId, name });
    }
    // Every local directory as "id name url rank trafficRank added html login auto".
    QStringList localDirectories()
    {
        QStringList rows;
        for (const Db::Row& row : local(QStringLiteral("select * from tDirectory order by intDirId")).rows) {
            QStringList cells;
            for (const char* column : { "intDirId", "strArtDir", "strDirURL", "intGooglePR", "strAlexaRank",
                     "dtAddedOn", "bitHtml", "bitLogin", "bitAutoSubmit" }) {
                const QVariant value = row.value(QString::fromLatin1(column));
                // Null is shown as <null> so it stays apart from empty text; the Null-comparison
                // cases depend on telling a stored "" from a stored Null.
                cells.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }
    QStringList localCategories()
    {
        QStringList rows;
        for (const Db::Row& row : local(QStringLiteral("select * from tDirCategory order by intId")).rows)
            rows.append(QStringLiteral("%1|%2|%3")
                            .arg(row.text(QStringLiteral("intId")), row.text(QStringLiteral("intDirId")),
                                row.text(QStringLiteral("strCatName"))));
        return rows;
    }
};

TEST_F(CatalogueUpdate, ALaterRemoteCatalogueIsTakenOverKeepingTheUsersOwnData)
{
    const Directory same { 1, QStringLiteral("Same"), QStringLiteral("http://same.example/") };
    addLocal(same);
    addLocal({ 2, QStringLiteral("Old Name"), QStringLiteral("http://two.example/") });
    // Directory 3 owns a password under its own key, while directory 5 uses the key shared by all
    // directories. The end of the test checks which of the two secrets survives their removal.
    SecretStore::store({ directoryPasswordKey(3), {}, {} }, QStringLiteral("secret 3"));
    addLocal({ 3, QStringLiteral("Gone"), QStringLiteral("http://gone.example/") }, older, directoryPasswordKey(3));
    SecretStore::store({ defaultDirectoryPasswordKey(), {}, {} }, QStringLiteral("for all"));
    addLocal({ 5, QStringLiteral("Gone Too"), QStringLiteral("http://five.example/") }, older,
        defaultDirectoryPasswordKey());
    addLocal({ 7, QStringLiteral("Switched Off"), QStringLiteral("http://seven.example/") });
    addLocalCategory(1, 1, QStringLiteral("Health"));
    addLocalCategory(2, 1, QStringLiteral("Old Category"));
    addLocalCategory(3, 3, QStringLiteral("Gone"));
    addLocalCategory(7, 7, QStringLiteral("Off"));

    remote->addDirectory(same, newer);
    remote->addDirectory({ 2, QStringLiteral("New Name"), QStringLiteral("http://two.example/add") }, newer);
    remote->addDirectory({ 4, QStringLiteral("New"), QStringLiteral("http://four.example/"), 3, QStringLiteral("7"),
                             QStringLiteral("2025-06-30"), 0, 1, 0 },
        newer);
    // Directories 6 and 7 come with activated 0, so the update leaves them out: 6 is never
    // inserted and the local 7 is removed. Together with 3 and 5, which the remote lacks, that
    // gives three removals.
    remote->addDirectory(
        { 6, QStringLiteral("Not Yet"), QStringLiteral("http://six.example/"), 1, {}, {}, 1, 1, 1, 0 }, newer);
    remote->addDirectory(
        { 7, QStringLiteral("Switched Off"), QStringLiteral("http://seven.example/"), 1, {}, {}, 1, 1, 1, 0 }, newer);
    remote->addCategory(1, 1, QStringLiteral("Health"));
    remote->addCategory(2, 2, QStringLiteral("New Category"));
    remote->addCategory(4, 4, QStringLiteral("Writing"));
    // The categories of directories the update leaves out go with them.
    remote->addCategory(5, 6, QStringLiteral("Not Yet's"));
    remote->addCategory(7, 7, QStringLiteral("Off"));

    const CatalogueChanges changes = synchronise();

    // Directory 4 is inserted, 2 is updated for its new name and address, and 1 is unchanged.
    // Among the categories, 4 is inserted, 2 is updated because its directory and name changed,
    // and 1 is unchanged. Categories 3 and 7 go with their directories, and 5 is never added.
    EXPECT_EQ(changes.outcome, CatalogueChanges::Outcome::Updated);
    EXPECT_EQ(changes.directories.inserted, 1);
    EXPECT_EQ(changes.directories.updated, 1);
    EXPECT_EQ(changes.directories.unchanged, 1);
    EXPECT_EQ(changes.directories.removed, 3);
    EXPECT_EQ(changes.categories.inserted, 1);
    EXPECT_EQ(changes.categories.updated, 1);
    EXPECT_EQ(changes.categories.unchanged, 1);
    EXPECT_EQ(changes.categories.removed, 2);
    EXPECT_EQ(localDirectories(),
        (QStringList { QStringLiteral("1|Same|http://same.example/|1|100|2024-01-31|1|0|1"),
            QStringLiteral("2|New Name|http://two.example/add|1|100|2024-01-31|1|0|1"),
            QStringLiteral("4|New|http://four.example/|3|7|2025-06-30|0|1|0") }));
    EXPECT_EQ(localCategories(),
        (QStringList {
            QStringLiteral("1|1|Health"), QStringLiteral("2|2|New Category"), QStringLiteral("4|4|Writing") }));

    // On the same site the user's login, notes and favourite stay; the inserted row takes the
    // defaults.
    const Db::Result own
        = local(QStringLiteral("select intDirId, strUName, strUserNotes, bitFav from tDirectory order by intDirId"));
    // Rows are ordered by id, so rows[1] is the updated directory 2 and rows[2] is the inserted
    // directory 4.
    EXPECT_EQ(own.rows[1].text(QStringLiteral("strUName")), QStringLiteral("me"));
    EXPECT_EQ(own.rows[1].text(QStringLiteral("strUserNotes")), QStringLiteral("my notes"));
    EXPECT_TRUE(own.rows[1].flag(QStringLiteral("bitFav")));
    EXPECT_TRUE(own.rows[2].isNull(QStringLiteral("strUName")));
    EXPECT_FALSE(own.rows[2].flag(QStringLiteral("bitFav")));

    // Every row, the inserted one too, carries the remote date, so the next run finds nothing newer.
    for (const Db::Row& row : local(QStringLiteral("select dtModified from tDirectory")).rows)
        EXPECT_EQ(row.dateTime(QStringLiteral("dtModified")), newer);
    EXPECT_EQ(synchronise().outcome, CatalogueChanges::Outcome::UpToDate);

    // A directory that left took its own password along; the login for all directories stays.
    EXPECT_EQ(keptSecret(directoryPasswordKey(3)), QString());
    EXPECT_EQ(keptSecret(defaultDirectoryPasswordKey()), QStringLiteral("for all"));
    // The shared login is removed here so that later tests do not find it in the secret store.
    SecretStore::remove(defaultDirectoryPasswordKey());
}

TEST_F(CatalogueUpdate, ARemoteDateThatIsNotLaterChangesNothing)
{
    // An equal date and a date one day earlier must both count as not later; neither may touch the
    // local row or insert directory 2.
    for (const QDateTime& remoteDate : { older, older.addDays(-1) }) {
        SCOPED_TRACE(remoteDate.toString().toStdString());
        // Each pass empties both sides, so the rows of the earlier pass do not count.
        remote->clear();
        local(QStringLiteral("delete from tDirectory"));
        addLocal({ 1, QStringLiteral("Local"), QStringLiteral("http://one.example/") });
        remote->addDirectory({ 1, QStringLiteral("Remote"), QStringLiteral("http://one.example/") }, remoteDate);
        remote->addDirectory({ 2, QStringLiteral("Two"), QStringLiteral("http://two.example/") }, remoteDate);
        EXPECT_EQ(synchronise().outcome, CatalogueChanges::Outcome::UpToDate);
        EXPECT_EQ(
            localDirectories(), QStringList { QStringLiteral("1|Local|http://one.example/|1|100|2024-01-31|1|0|1") });
    }
}

TEST_F(CatalogueUpdate, ComparesEachCatalogueColumnWithNullAsAValueOfItsOwn)
{
    struct Case {
        const char* name;
        Directory local;
        Directory remote;
        bool updated;
        const char* stored;
    };
    const QString url = QStringLiteral("http://d.example/");
    // The comparison is case-sensitive, and a local Null differs from any remote value. A remote
    // Null name counts as equal to local empty text and leaves "" stored. A remote Null rank
    // replaces a local 3 with Null, and two Nulls in the same column count as equal.
    const Case cases[] = {
        { "equal", { 1, QStringLiteral("A"), url }, { 1, QStringLiteral("A"), url }, false,
            "1|A|http://d.example/|1|100|2024-01-31|1|0|1" },
        { "letter case of the name", { 1, QStringLiteral("a"), url }, { 1, QStringLiteral("A"), url }, true,
            "1|A|http://d.example/|1|100|2024-01-31|1|0|1" },
        { "local Null name", { 1, {}, url }, { 1, QStringLiteral("A"), url }, true,
            "1|A|http://d.example/|1|100|2024-01-31|1|0|1" },
        { "remote Null name is the empty text", { 1, QStringLiteral(""), url }, { 1, {}, url }, false,
            "1||http://d.example/|1|100|2024-01-31|1|0|1" },
        { "remote Null rank", { 1, QStringLiteral("A"), url, 3 }, { 1, QStringLiteral("A"), url, {} }, true,
            "1|A|http://d.example/|<null>|100|2024-01-31|1|0|1" },
        { "both ranks and dates Null", { 1, QStringLiteral("A"), url, {}, QStringLiteral("1"), {} },
            { 1, QStringLiteral("A"), url, {}, QStringLiteral("1"), {} }, false,
            "1|A|http://d.example/|<null>|1|<null>|1|0|1" },
        { "local Null flag",
            { 1, QStringLiteral("A"), url, 1, QStringLiteral("100"), QStringLiteral("2024-01-31"), {} },
            { 1, QStringLiteral("A"), url, 1, QStringLiteral("100"), QStringLiteral("2024-01-31"), 1 }, true,
            "1|A|http://d.example/|1|100|2024-01-31|1|0|1" },
        { "added-on date", { 1, QStringLiteral("A"), url },
            { 1, QStringLiteral("A"), url, 1, QStringLiteral("100"), QStringLiteral("2024-02-01") }, true,
            "1|A|http://d.example/|1|100|2024-02-01|1|0|1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remote->clear();
        local(QStringLiteral("delete from tDirectory"));
        addLocal(c.local);
        remote->addDirectory(c.remote, newer);
        const CatalogueChanges changes = synchronise();
        EXPECT_EQ(changes.directories.updated, c.updated ? 1 : 0);
        EXPECT_EQ(changes.directories.unchanged, c.updated ? 0 : 1);
        // stored is the whole local row expected after the update, whether it was rewritten or
        // left alone.
        EXPECT_EQ(localDirectories(), QStringList { QString::fromUtf8(c.stored) });
    }
}

TEST_F(CatalogueUpdate, FillsAnEmptyCatalogueWithQuotesAndLargeIdsKeptAsTheyAre)
{
    // Quotes, a statement-like name and an id above the 32-bit range must come back exactly as
    // sent.
    remote->addDirectory(
        { 40000, QStringLiteral("O'Brien's \"Hub\""), QStringLiteral("http://hub.example/it's?a=\"b\"") }, newer);
    remote->addDirectory(
        { 5000000000, QStringLiteral("'); drop table tDirectory; --"), QStringLiteral("https://big.example/") }, newer);
    // Both the category id and its directory id exceed 32 bits; the qint64 cast makes the QVariant
    // hold a 64-bit directory id.
    remote->addCategory(5000000001, qint64(5000000000), QStringLiteral("Home & 'Garden'"));

    const CatalogueChanges changes = synchronise();

    EXPECT_EQ(changes.directories.inserted, 2);
    EXPECT_EQ(localDirectories(),
        (QStringList { QStringLiteral("40000|O'Brien's \"Hub\"|http://hub.example/it's?a=\"b\"|1|100|2024-01-31|1|0|1"),
            QStringLiteral("5000000000|'); drop table tDirectory; --|https://big.example/|1|100|2024-01-31|1|0|1") }));
    EXPECT_EQ(localCategories(), QStringList { QStringLiteral("5000000001|5000000000|Home & 'Garden'") });
}

// A local file the store refuses (made by a newer program) gets no catalogue written into it:
// the update fails with the refusal and leaves the file byte for byte as it was.
TEST_F(CatalogueUpdate, ARefusedLocalFileGetsNoCatalogue)
{
    remote->addDirectory({ 1, QStringLiteral("One"), QStringLiteral("https://one.example/") }, newer);
    // The local database file is located first, so its bytes can be compared after the failed
    // update.
    const QString file = Store::OpenLocalConnection().databaseName;
    // A user_version one above the program's schema marks the file as made by a newer program. The
    // bytes are read only after this, so the raised version is part of what must stay unchanged.
    local(QStringLiteral("pragma user_version = %1").arg(Store::schemaVersion + 1));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray content = before.readAll();

    EXPECT_THROW(synchronise(), Store::RefusedDatabase);

    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), content);
}

TEST_F(CatalogueUpdate, OnlyWebAddressesAreStored)
{
    const QString kept = QStringLiteral("1|Kept|http://kept.example/|1|100|2024-01-31|1|0|1");
    addLocal({ 1, QStringLiteral("Kept"), QStringLiteral("http://kept.example/") });
    // Remote directory 1 now has a script address, so it is skipped and local row 1 keeps its web
    // address.
    remote->addDirectory({ 1, QStringLiteral("Kept"), QStringLiteral("javascript:alert(1)") }, newer);
    remote->addDirectory({ 2, QStringLiteral("File"), QStringLiteral("file:///etc/passwd") }, newer);
    remote->addDirectory({ 3, QStringLiteral("Ftp"), QStringLiteral("ftp://files.example/") }, newer);
    remote->addDirectory({ 4, QStringLiteral("None"), QStringLiteral("") }, newer);
    // An upper-case scheme still passes, and the address is stored with its letter case unchanged.
    remote->addDirectory({ 5, QStringLiteral("Web"), QStringLiteral("HTTPS://web.example/add") }, newer);
    // Listed as one host, loaded from another.
    remote->addDirectory({ 6, QStringLiteral("Two hosts"), QStringLiteral("http://a.example\\@b.example/add") }, newer);
    // A user part before the @ is refused as well.
    remote->addDirectory({ 7, QStringLiteral("User"), QStringLiteral("http://a.example@b.example/add") }, newer);
    remote->addDirectory({ 8, QStringLiteral("Slash"), QStringLiteral("http://b.example\\add") }, newer);
    remote->addCategory(1, 1, QStringLiteral("Kept's"));
    remote->addCategory(2, 2, QStringLiteral("File's"));
    remote->addCategory(3, 5, QStringLiteral("Web's"));

    const CatalogueChanges changes = synchronise();

    // Seven of the eight remote directories are skipped; only directory 5 is inserted.
    EXPECT_EQ(changes.skipped, 7);
    EXPECT_EQ(changes.directories.inserted, 1);
    EXPECT_EQ(changes.directories.removed, 0) << "a refused address leaves the directory's row as it was";
    EXPECT_EQ(localDirectories(),
        (QStringList { kept, QStringLiteral("5|Web|HTTPS://web.example/add|1|100|2024-01-31|1|0|1") }));
    EXPECT_EQ(localCategories(), (QStringList { QStringLiteral("1|1|Kept's"), QStringLiteral("3|5|Web's") }))
        << "a directory that is not stored keeps no category";
}

TEST_F(CatalogueUpdate, AnUpdateThatCannotFinishChangesNothing)
{
    const QStringList before { QStringLiteral("1|Local|http://one.example/|1|100|2024-01-31|1|0|1"),
        QStringLiteral("2|Two|http://two.example/|1|100|2024-01-31|1|0|1") };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int checksOnline; // connection checks answered online before it is lost; -1 never
        bool connectionLost;
    };
    // Each case ends in a failure. In the first, no directory is activated; in the second, the
    // connection goes offline after one online check; in the third, a local trigger aborts only
    // the insert of directory 99.
    const Case cases[] = {
        { "nothing activated",
            [] {
                remote->addDirectory(
                    { 9, QStringLiteral("Off"), QStringLiteral("http://off.example/"), 1, {}, {}, 1, 1, 1, 0 }, newer);
            },
            -1, false },
        { "the connection lost halfway",
            [] {
                remote->addDirectory({ 1, QStringLiteral("Changed"), QStringLiteral("http://one.example/") }, newer);
                remote->addDirectory({ 3, QStringLiteral("New"), QStringLiteral("http://three.example/") }, newer);
            },
            1, true },
        { "a statement refused after others ran",
            [this] {
                remote->addDirectory({ 1, QStringLiteral("Changed"), QStringLiteral("http://one.example/") }, newer);
                remote->addDirectory({ 99, QStringLiteral("Refused"), QStringLiteral("http://99.example/") }, newer);
                local(QStringLiteral("create trigger refuse before insert on tDirectory when new.intDirId = 99 "
                                     "begin select raise(abort, 'refused'); end"));
            },
            -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remote->clear();
        local(QStringLiteral("delete from tDirectory"));
        // Dropped before every pass, so only the third case runs with the trigger.
        local(QStringLiteral("drop trigger if exists refuse"));
        addLocal({ 1, QStringLiteral("Local"), QStringLiteral("http://one.example/") });
        addLocal({ 2, QStringLiteral("Two"), QStringLiteral("http://two.example/") });
        c.arrange();
        // Installed after the arrange step and for this case only. With 1, the first connection
        // check is answered online and every later one offline; when it is destroyed, the
        // fixture's probe comes back.
        ConnectionSwitch connection(c.checksOnline);
        try {
            synchronise();
            // A normal return from synchronise fails the test. A lost connection must surface as
            // ConnectionLost, and the other cases as some other Failure.
            ADD_FAILURE() << "no failure";
        } catch (const Store::ConnectionLost&) {
            EXPECT_TRUE(c.connectionLost);
        } catch (const Failure& failure) {
            EXPECT_FALSE(c.connectionLost) << failure.text().toStdString();
        }
        EXPECT_EQ(localDirectories(), before);
        EXPECT_EQ(local(QStringLiteral("select count(*) as n from tDirectory where dtModified = ?"),
                      { older.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) })
                      .rows.first()
                      .integer(QStringLiteral("n")),
            2)
            << "the stamp is not written";
    }
}

} // namespace

// More local rows than one slice of reading holds, and ids that interleave: each row is matched
// with its remote row, whichever slice it came in.
TEST_F(CatalogueUpdate, LargeCatalogueIsMatchedRowByRow)
{
    // The shared column list ends in %1, so the local insert can add dtModified and the remote one
    // bitActivated and dtModified.
    const char* directories = "insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, "
                              "dtAddedOn, bitHtml, bitLogin, bitAutoSubmit%1) ";
    // Locally there are 12000 directories with the even ids 2 to 24000: directory n gets id 2n,
    // with its name and address built from n, all stamped with older's time.
    local(QStringLiteral("with recursive n(id) as (select 1 union all select id + 1 from n where id < 12000) ")
        + QString::fromLatin1(directories).arg(QStringLiteral(", dtModified"))
        + QStringLiteral("select 2 * id, 'Directory ' || id, 'http://d' || id || '.example/', 1, '100', "
                         "'2024-01-31', 1, 0, 1, '2026-11-01 09:00:00' from n"));
    // One local category per directory, its id equal to the directory id.
    local(QStringLiteral("insert into tDirCategory select intDirId, intDirId, 'Category' from tDirectory"));
    // Every local id but the first, each hundredth renamed, and the odd ids between them new.
    remote->owner().run(QString::fromLatin1(directories).arg(QStringLiteral(", bitActivated, dtModified"))
            + QStringLiteral("select id, case when id % 200 = 0 then 'Renamed' else 'Directory ' || (id / 2) end, "
                             "'http://d' || (id / 2) || '.example/', 1, '100', date '2024-01-31', 1, 0, 1, 1, ? "
                             "from generate_series(3, 24000) as id where id % 2 = 0 or id % 1000 = 1"),
        { newer });
    // Remote categories exist only for the even remote ids, 11999 of them, so the category of the
    // dropped directory 2 is the one removal.
    remote->owner().run(QStringLiteral("insert into tbDirCategory select intDirId, intDirId, 'Category' "
                                       "from tDirectory where intDirId % 2 = 0"));

    const CatalogueChanges changes = synchronise();

    // The even ids 4 to 24000 match 11999 local rows, and 120 of them, the multiples of 200, are
    // renamed. The odd ids 1001, 2001 up to 23001 are the 23 inserts. Local id 2 has no remote row
    // and is the one removal, leaving 11999 + 23 rows.
    EXPECT_EQ(changes.directories.removed, 1);
    EXPECT_EQ(changes.directories.inserted, 23);
    EXPECT_EQ(changes.directories.updated, 120);
    EXPECT_EQ(changes.directories.unchanged, 11999 - 120);
    EXPECT_EQ(changes.categories.removed, 1);
    EXPECT_EQ(changes.categories.unchanged, 11999);
    EXPECT_EQ(local(QStringLiteral("select count(*) as n from tDirectory")).rows.first().integer(QStringLiteral("n")),
        11999 + 23);
}
