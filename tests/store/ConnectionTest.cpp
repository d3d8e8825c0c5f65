#include "StoreFixture.h"

#include "platform/ConnectionState.h"
#include "store/ConnectionCheck.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/TestPostgres.h"
#include "tests/support/TestServer.h"

#include <chrono>
#include <thread>

namespace {

class FixedProbe final : public ConnectionState::Probe {
public:
    explicit FixedProbe(ConnectionState::State state)
        : m_state(state)
    {
    }
    ConnectionState::State current() override { return m_state; }

private:
    ConnectionState::State m_state;
    Installed<ConnectionState::Probe> m_installed { ConnectionState::setProbe, this };
};

TEST(ConnectionCheck, NamesTheFirstKindThatHolds)
{
    using namespace ConnectionState;
    struct Case {
        bool connected;
        int flags;
        bool online;
        const char* kind;
    };
    const Case cases[] = {
        { true, Lan | Proxy, true, "LAN" },
        { true, Modem | Proxy, true, "Modem" },
        { true, Proxy | Configured, true, "Proxy" },
        { true, Offline | Configured, true, "Offline" },
        { true, Configured | RemoteAccess, true, "Configured" },
        { true, RemoteAccess, true, "Remote" },
        { true, 0, true, "" },
        { false, Lan | Offline, false, "" },
    };
    for (const Case& c : cases) {
        FixedProbe probe({ c.connected, c.flags });
        QString kind = QStringLiteral("stale");
        EXPECT_EQ(Store::GetConnectionType(kind), c.online) << c.flags;
        EXPECT_EQ(kind, QString::fromLatin1(c.kind)) << c.flags;
    }
}

TEST(LocalConnection, IsTheFileOfTheProgramFolder)
{
    TestProgramFolder folder;
    const Db::Connection local = Store::OpenLocalConnection();
    EXPECT_EQ(local.driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(local.databaseName, QDir(folder.path()).filePath(QStringLiteral("Brenholt.mdb")));
}

TEST(RemoteConnectionString, NamesOnlyAPostgreSqlDatabase)
{
    const Db::Connection c = Store::remoteConnection(
        QStringLiteral("Provider=PostgreSQL; Server=db.example ;Port=5433;Database=cat;Uid=u;Pwd=p;=x;junk"));
    EXPECT_EQ(c.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(c.host, QStringLiteral("db.example"));
    EXPECT_EQ(c.port, 5433);
    EXPECT_EQ(c.databaseName, QStringLiteral("cat"));
    EXPECT_EQ(c.user, QStringLiteral("u"));
    EXPECT_EQ(c.password, QStringLiteral("p"));

    for (const char* refused :
        { "", "   ", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\x.mdb", "Driver=QSQLITE;Database=/etc/passwd",
            "Driver=QPSQL;Database=cat", "Driver=QPSQL;Host=h;Database=cat;Port=99999", "<html>Not found</html>" })
        EXPECT_THROW(Store::remoteConnection(QString::fromLatin1(refused)), DbError) << refused;
}

// The maker's connect-string page played by the test server.
class RemoteTest : public StoreTest {
protected:
    void SetUp() override
    {
        server.routes.Get("/getwbcncr.asp", [this](const httplib::Request& req, httplib::Response& res) {
            target = req.target;
            page(res);
        });
        server.start();
        folder.write(QStringLiteral("Velloric.ini"),
            QStringLiteral("[General]\nMakerSite=%1\nConnectAccessA1=abc1234\nConnectAccessB2=def567\n"
                           "ConnectAccessC3=ghi8901\n")
                .arg(server.url(QStringLiteral("/")))
                .toUtf8());
    }

    std::function<void(httplib::Response&)> page = [](httplib::Response& res) { res.set_content("", "text/plain"); };
    std::string target;
    TestServer server;
};

TEST_F(RemoteTest, TheRequestCarriesTheThreeAccessValuesInOrder)
{
    EXPECT_THROW(Store::OpenRemoteConnection(), DbError);
    EXPECT_EQ(target, "/getwbcncr.asp?a1=abc1234&b2=def567&c3=ghi8901");
}

TEST_F(RemoteTest, ABadOrMissingReplyIsAnErrorNotAHang)
{
    struct Case {
        const char* name;
        std::function<void(httplib::Response&)> reply;
    };
    const Case cases[] = {
        { "empty", [](httplib::Response& res) { res.set_content("", "text/plain"); } },
        { "error status",
            [](httplib::Response& res) {
                res.status = 500;
                res.set_content("Driver=PostgreSQL;Host=127.0.0.1;Database=x", "text/plain");
            } },
        { "missing page", [](httplib::Response& res) { res.status = 404; } },
        { "another database",
            [](httplib::Response& res) {
                res.set_content("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Brenholt.mdb", "text/plain");
            } },
        { "no answer in time",
            [](httplib::Response& res) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                res.set_content("Driver=PostgreSQL;Host=127.0.0.1;Database=x", "text/plain");
            } },
    };
    for (const Case& c : cases) {
        page = c.reply;
        EXPECT_THROW(Store::OpenRemoteConnection(300), DbError) << c.name;
    }
}

TEST_F(RemoteTest, TheWaitForTheConnectionStringEndsAtTheSettingsTimeOut)
{
    folder.write(QStringLiteral("Velloric.ini"),
        folder.read(QStringLiteral("Velloric.ini")) + QByteArrayLiteral("ConnectStringWaitSeconds=1\n"));
    page = [](httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        res.set_content("Driver=PostgreSQL;Host=127.0.0.1;Database=x", "text/plain");
    };
    EXPECT_THROW(Store::OpenRemoteConnection(), DbError);
}

TEST_F(RemoteTest, ALongChunkedConnectionStringOpensTheRemoteCatalogue)
{
    REQUIRE_TEST_POSTGRES();
    // Over 1024 characters, sent in pieces of 1024 so the last one ends exactly on a boundary.
    std::string reply = (testPostgres() + QStringLiteral(";Password=")).toStdString();
    reply += std::string(2048 - reply.size(), 'p');
    page = [reply](httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [reply](size_t offset, httplib::DataSink& sink) {
            if (offset >= reply.size()) {
                sink.done();
                return true;
            }
            return sink.write(reply.data() + offset, std::min<size_t>(1024, reply.size() - offset));
        });
    };
    const Db::Connection remote = Store::OpenRemoteConnection();
    EXPECT_EQ(remote.password, QString(2048 - (testPostgres().size() + 10), QLatin1Char('p')));

    Db::Session session(remote);
    const Db::Result rows = session.run(
        QStringLiteral(
            "select intDirId, strArtDir, dtAddedOn from tDirectory where bitActivated = ? order by intDirId"),
        { 1 });
    ASSERT_EQ(rows.rows.size(), 3);
    EXPECT_EQ(rows.rows[1].text(QStringLiteral("strArtDir")), QStringLiteral("O'Brien's \"Hub\""));
    EXPECT_EQ(rows.rows[2].integer(QStringLiteral("intDirId")), 40000);
    EXPECT_EQ(rows.rows[0].date(QStringLiteral("dtAddedOn")), QDate(2024, 5, 1));
    EXPECT_TRUE(rows.rows[2].isNull(QStringLiteral("dtAddedOn")));
}

TEST_F(RemoteTest, AReportedLinkIsStoredUnchanged)
{
    REQUIRE_TEST_POSTGRES();
    page = [](httplib::Response& res) { res.set_content(testPostgres().toStdString(), "text/plain"); };
    const QString link = QStringLiteral("http://x.example/?q=it's');drop table tbBrokenLink;--");
    Class1().ReportLink(link);
    Db::Session session(Store::OpenRemoteConnection());
    const Db::Result rows
        = session.run(QStringLiteral("select count(*) as n from tbBrokenLink where strBrokenLink = ?"), { link });
    EXPECT_EQ(rows.rows.first().integer(QStringLiteral("n")), 1);
    session.run(QStringLiteral("delete from tbBrokenLink where strBrokenLink = ?"), { link });
}

} // namespace
