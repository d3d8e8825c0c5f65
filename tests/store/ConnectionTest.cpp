/*
 * Tests how connections are set up: the network kind reported over a ConnectionState probe, the
 * local SQLite file, the parsing and checking of remote connection strings, and fetching such a
 * string from the maker's page. FixedProbe replaces the system's answer while it is in scope.
 * RemoteTest plays the maker's page with a TestServer whose handler calls the replaceable page
 * member. Each settings call rewrites the whole settings file, so a case's lines never leak into
 * the next. Tests that open real sessions need the test PostgreSQL servers and skip or fail when
 * those are not configured.
 */
#include "StoreFixture.h"

#include "platform/ConnectionState.h"
#include "platform/ErrorLog.h"
#include "platform/Settings.h"
#include "store/ConnectionCheck.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/TestPostgres.h"
#include "tests/support/TestServer.h"

#include <chrono>
#include <optional>
#include <thread>

namespace {

// m_installed is built from ConnectionState::setProbe and this, so GetConnectionType consults this
// probe while it is in scope. Members are initialised in declaration order, so m_state is set
// before m_installed.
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
    // The first kind present in the order LAN, Modem, Proxy, Offline, Configured, Remote is named.
    // No flags gives an empty kind. Without a connection the call returns false with an empty kind
    // whatever the flags.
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
        // The "stale" starting value shows that kind is overwritten in every case, the empty ones
        // included.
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
    // The file lies in the TestProgramFolder, so tests never touch a real install's database.
    EXPECT_EQ(local.databaseName, QDir(folder.path()).filePath(QStringLiteral("Brenholt.mdb")));
}

TEST(RemoteConnectionString, NamesOnlyAPostgreSqlDatabase)
{
    // Keys are matched case-insensitively and values are trimmed, so " db.example " becomes
    // "db.example". Server and Uid/Pwd are read as host, user and password. The pieces "=x" and
    // "junk" are ignored.
    const Db::Connection c = Store::remoteConnection(
        QStringLiteral("Provider=PostgreSQL; Server=db.example ;Port=5433;Database=cat;Uid=u;Pwd=p;=x;junk"));
    EXPECT_EQ(c.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(c.host, QStringLiteral("db.example"));
    EXPECT_EQ(c.port, 5433);
    EXPECT_EQ(c.databaseName, QStringLiteral("cat"));
    EXPECT_EQ(c.user, QStringLiteral("u"));
    EXPECT_EQ(c.password, QStringLiteral("p"));

    // Refused are empty or blank strings, any provider other than PostgreSQL, a SQLite driver, a
    // PostgreSQL string without a host, and an HTML error page.
    for (const char* refused : { "", "   ", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\x.mdb",
             "Driver=QSQLITE;Database=/etc/passwd", "Driver=QPSQL;Database=cat", "<html>Not found</html>" })
        EXPECT_THROW(Store::remoteConnection(QString::fromLatin1(refused)), DbError) << refused;
    // Ports outside 1 to 65535, signed, empty or with trailing characters all give the same
    // message.
    for (const char* port : { "99999", "65536", "-5", "0", "", "5432x" }) {
        try {
            Store::remoteConnection(
                QStringLiteral("Driver=QPSQL;Host=h;Database=cat;Port=") + QString::fromLatin1(port));
            ADD_FAILURE() << port << " was taken";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("The remote connection string lacks a valid host, port or database."))
                << port;
        }
    }
    // 65535, the top of the range, is taken.
    EXPECT_EQ(Store::remoteConnection(QStringLiteral("Driver=QPSQL;Host=h;Database=cat;Port=65535")).port, 65535);
}

TEST(RemoteConnectionString, TakesTheStrongerTlsModeOfItselfAndTheSettings)
{
    TestProgramFolder folder;
    const struct {
        const char* reply;
        const char* least; // RemoteSslMode; null leaves it out
        const char* mode; // null: refused
    } cases[] = {
        { "", nullptr, "verify-full" }, { ";sslmode=disable", nullptr, "verify-full" },
        { ";SSL Mode=VerifyCA", "prefer", "verify-ca" }, { ";sslmode=Require", "prefer", "require" },
        { ";sslmode=disable", "verify-full", "verify-full" }, { "", "require", "require" },
        { ";sslmode=verify-ca", "require", "verify-ca" }, { ";sslmode=sometimes", nullptr, nullptr },
        { "", "never", nullptr }, { ";sslmode=disable", "Disable", "disable" },
        { ";sslrootcert=/tmp/evil.crt", "prefer", "prefer" }, // certificate files only from the settings
    };
    const QString systemCertificates = QStringLiteral(";sslrootcert='/etc/ssl/certs/ca-certificates.crt'");
    // With no RemoteSslMode the floor is verify-full, so ";sslmode=disable" still gives
    // verify-full. "SSL Mode=VerifyCA" is read as verify-ca, above prefer. An unknown mode on
    // either side is refused. A reply's sslrootcert is dropped. The verify modes also name the
    // system certificate bundle.
    for (const auto& c : cases) {
        folder.write(Settings::fileName(),
            c.least ? QByteArray("[General]\nRemoteSslMode=") + c.least + "\n" : QByteArray("[General]\n"));
        const QString reply
            = QStringLiteral("Driver=PostgreSQL;Host=db.example;Database=cat") + QString::fromLatin1(c.reply);
        if (!c.mode) {
            EXPECT_THROW(Store::remoteConnection(reply), DbError) << c.reply << " " << c.least;
            continue;
        }
        const QString mode = QString::fromLatin1(c.mode);
        EXPECT_EQ(Store::remoteConnection(reply).connectOptions,
            QStringLiteral("sslmode=") + mode
                + (mode.startsWith(QLatin1String("verify")) ? systemCertificates : QString()))
            << c.reply << " " << c.least;
    }

    // A relative RemoteSslRootCert is resolved in the program folder and quoted.
    folder.write(Settings::fileName(), "[General]\nRemoteSslRootCert=ca.crt\n");
    EXPECT_EQ(Store::remoteConnection(QStringLiteral("Driver=PostgreSQL;Host=h;Database=d")).connectOptions,
        QStringLiteral("sslmode=verify-full;sslrootcert='%1'").arg(folder.filePath(QStringLiteral("ca.crt"))));
    // A certificate path containing ';' could add an option of its own, and is refused.
    folder.write(Settings::fileName(), "[General]\nRemoteSslRootCert=\"/tmp/a;sslmode=disable\"\n");
    EXPECT_THROW(Store::remoteConnection(QStringLiteral("Driver=PostgreSQL;Host=h;Database=d")), DbError);
}

TEST(RemoteConnectionString, IsFetchedOverHttpsWhenTheMakersSiteIs)
{
    TestProgramFolder folder;
    folder.write(Settings::fileName(), "[General]\nMakerSite=https://www.velloric.example/base/\n");
    // The page address comes from MakerSite and keeps its https scheme and host.
    EXPECT_EQ(Store::connectStringUrl().scheme(), QStringLiteral("https"));
    EXPECT_EQ(Store::connectStringUrl().host(), QStringLiteral("www.velloric.example"));
}

// The maker's connect-string page played by the test server.
class RemoteTest : public StoreTest {
protected:
    void SetUp() override
    {
        // The route is registered before start. It records the request target and delegates to
        // page, so each test swaps only the answer.
        server.routes.Get("/getwbcncr.asp", [this](const httplib::Request& req, httplib::Response& res) {
            target = req.target;
            page(res);
        });
        server.start();
        // The default settings name the test server as the maker's site, with no extra lines.
        settings(QString());
    }

    // Extra lines for Velloric.ini after the maker's site and access values.
    void settings(const QString& extra)
    {
        // The site is the local test server's own http address, which the plain-http rule lets
        // through because it is on this machine.
        folder.write(QStringLiteral("Velloric.ini"),
            QStringLiteral("[General]\nMakerSite=%1\nConnectAccessA1=abc1234\nConnectAccessB2=def567\n"
                           "ConnectAccessC3=ghi8901\n%2")
                .arg(server.url(QStringLiteral("/")), extra)
                .toUtf8());
    }
    void reply(const QString& connectionString)
    {
        // The answer is a fixed text/plain body.
        page = [connectionString](
                   httplib::Response& res) { res.set_content(connectionString.toStdString(), "text/plain"); };
    }
    // Whether the connection opens, and then whether it runs over TLS.
    std::optional<bool> overTls(const Db::Connection& connection)
    {
        // A failure to connect or to query gives nullopt. Otherwise the session's own row in
        // pg_stat_ssl tells whether TLS is used.
        try {
            Db::Session session(connection);
            return session.run(QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()"))
                .rows.first()
                .value(QStringLiteral("ssl"))
                .toBool();
        } catch (const DbError&) {
            return std::nullopt;
        }
    }

    // By default the page answers empty, which OpenRemoteConnection refuses.
    std::function<void(httplib::Response&)> page = [](httplib::Response& res) { res.set_content("", "text/plain"); };
    std::string target;
    TestServer server;
};

TEST_F(RemoteTest, TheRequestCarriesTheThreeAccessValuesInOrder)
{
    // The empty answer fails the call, but the request has already reached the page.
    EXPECT_THROW(Store::OpenRemoteConnection(), DbError);
    // The three access values go out as a1, b2 and c3 in that order.
    EXPECT_EQ(target, "/getwbcncr.asp?a1=abc1234&b2=def567&c3=ghi8901");
}

TEST_F(RemoteTest, TheAccessValuesGoOverPlainHttpOnlyToThisMachine)
{
    // A named host and a private LAN address are both refused over plain http before any request,
    // with the same message.
    for (const char* site : { "http://www.velloric.example", "http://192.168.1.1/base/" }) {
        folder.write(Settings::fileName(), QByteArray("[General]\nMakerSite=") + site + "\nConnectAccessA1=abc\n");
        try {
            Store::OpenRemoteConnection(2000);
            ADD_FAILURE() << site << " was asked";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(),
                QStringLiteral("The access values are not sent over plain http. Please give MakerSite in Velloric.ini "
                               "an https address."))
                << site;
        }
    }
}

// The page's answer is taken from its own origin only: the access values are in the address.
TEST_F(RemoteTest, AConnectStringFromAnotherOriginIsRefused)
{
    TestServer other;
    other.routes.Get("/getwbcncr.asp", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("Driver=PostgreSQL;Host=127.0.0.1;Database=cat", "text/plain");
    });
    other.start();
    server.routes.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("Driver=PostgreSQL;Host=127.0.0.1;Database=moved", "text/plain");
    });

    // A redirect to another server is refused, since following it would hand the access values in
    // the address to that origin.
    page = [&other](
               httplib::Response& res) { res.set_redirect(other.url(QStringLiteral("/getwbcncr.asp")).toStdString()); };
    try {
        Store::OpenRemoteConnection(5000);
        ADD_FAILURE() << "the other origin's answer was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("redirects to another origin"))) << e.text().toStdString();
    }

    // A redirect within the same origin is followed, and its answer's database is used.
    page = [](httplib::Response& res) { res.set_redirect("/moved"); };
    EXPECT_EQ(Store::OpenRemoteConnection(5000).databaseName, QStringLiteral("moved"));
}

TEST_F(RemoteTest, ABadOrMissingReplyIsAnErrorNotAHang)
{
    struct Case {
        const char* name;
        std::function<void(httplib::Response&)> reply;
    };
    // An error status is refused even when its body is a valid string, and so is a missing page.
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
    // ConnectStringWaitSeconds=1 is appended to the existing settings and sets the default wait
    // used when no limit is passed.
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
    // The tests' server takes no TLS, so the floor is lowered to prefer, the mode the plain-server
    // case connects with.
    settings(QStringLiteral("RemoteSslMode=prefer\n")); // the tests' catalogue server takes no TLS
    // Over 1024 characters, sent in pieces of 1024 so the last one ends exactly on a boundary.
    std::string reply = (testPostgres() + QStringLiteral(";Password=")).toStdString();
    // The password pads the reply to 2048 characters, two chunks of exactly 1024.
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
    // ";Password=" has 10 characters, so the padding is 2048 minus the test string's length minus
    // 10.
    EXPECT_EQ(remote.password, QString(2048 - (testPostgres().size() + 10), QLatin1Char('p')));

    Db::Session session(remote);
    // The catalogue's rows check the quoted name, an id above 16 bits, a date, and a null date.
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
    settings(QStringLiteral("RemoteSslMode=prefer\n")); // the tests' catalogue server takes no TLS
    page = [](httplib::Response& res) { res.set_content(testPostgres().toStdString(), "text/plain"); };
    const QString link = QStringLiteral("http://x.example/?q=it's');drop table tbBrokenLink;--");
    Db::Session session(Store::OpenRemoteConnection());
    // ReportLink gets a link with quotes and SQL-like text, and exactly one row must hold it
    // unchanged.
    Class1().ReportLink(session, link);
    const Db::Result rows
        = session.run(QStringLiteral("select count(*) as n from tbBrokenLink where strBrokenLink = ?"), { link });
    EXPECT_EQ(rows.rows.first().integer(QStringLiteral("n")), 1);
    // The row is removed so the shared catalogue stays as it was.
    session.run(QStringLiteral("delete from tbBrokenLink where strBrokenLink = ?"), { link });
}

TEST_F(RemoteTest, EachConnectionInAWeakerTlsModeIsNoted)
{
    reply(QStringLiteral("Driver=PostgreSQL;Host=127.0.0.1;Database=cat"));
    // The default verify-full mode writes no error log.
    Store::OpenRemoteConnection();
    EXPECT_FALSE(QFile::exists(folder.filePath(ErrorLog::fileName())));

    settings(QStringLiteral("RemoteSslMode=require\n"));
    // Each connection in require mode adds its own line, so two calls give two lines.
    Store::OpenRemoteConnection();
    Store::OpenRemoteConnection();
    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    EXPECT_EQ(log.count(QStringLiteral("The remote catalogue at 127.0.0.1 was reached with sslmode=require "
                                       "(RemoteSslMode of Velloric.ini): its server's identity is not verified.")),
        2)
        << log.toStdString();
}

TEST_F(RemoteTest, AReplyIsTakenOnlyForAnAllowedHost)
{
    const struct {
        const char* allowed; // RemoteHosts
        const char* host;
        bool taken;
    } cases[] = {
        { "", "127.0.0.1", true }, // the maker's host
        { "", "db.example", false },
        { "db.example other.example", "DB.example", true },
        { "db.example", "127.0.0.1", false },
    };
    for (const auto& c : cases) {
        settings(QStringLiteral("RemoteHosts=%1\n").arg(QString::fromLatin1(c.allowed)));
        reply(QStringLiteral("Driver=PostgreSQL;Host=%1;Database=cat").arg(QString::fromLatin1(c.host)));
        if (c.taken)
            EXPECT_NO_THROW(Store::OpenRemoteConnection()) << c.allowed << " " << c.host;
        else
            EXPECT_THROW(Store::OpenRemoteConnection(), DbError) << c.allowed << " " << c.host;
    }
}

// Against the test server without TLS (VELLORIC_TEST_POSTGRES) and the one that takes only TLS
// (VELLORIC_TEST_POSTGRES_TLS, verified by VELLORIC_TEST_POSTGRES_CA).
TEST_F(RemoteTest, TheConnectionKeepsItsTlsPromises)
{
    REQUIRE_TEST_POSTGRES();
    const QString tls = qEnvironmentVariable("VELLORIC_TEST_POSTGRES_TLS");
    const QString ca = qEnvironmentVariable("VELLORIC_TEST_POSTGRES_CA");
    if (tls.isEmpty() || ca.isEmpty()) {
        // Under CI a missing TLS server fails the test instead of skipping it.
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "VELLORIC_TEST_POSTGRES_TLS is not set under CI (scripts/test.sh starts that server)";
        GTEST_SKIP() << "VELLORIC_TEST_POSTGRES_TLS is not set (scripts/test.sh starts the TLS server)";
    }
    const QString otherCa = folder.filePath(QStringLiteral("other.crt"));
    // A file that is not a certificate stands for the wrong authorities.
    folder.write(QStringLiteral("other.crt"), "not a certificate\n");
    const struct {
        const char* name;
        QString server;
        const char* sslmode; // of the reply
        QString settings;
        std::optional<bool> result; // connects, over TLS or not; nullopt: refused
    } cases[] = {
        { "plain server, nothing set", testPostgres(), "", QString(), std::nullopt },
        { "plain server, the user's weaker mode", testPostgres(), "", QStringLiteral("RemoteSslMode=prefer\n"), false },
        { "plain server, reply asks for verify-full", testPostgres(), ";sslmode=verify-full",
            QStringLiteral("RemoteSslMode=disable\n"), std::nullopt },
        { "plain server, settings ask for require", testPostgres(), ";sslmode=disable",
            QStringLiteral("RemoteSslMode=require\n"), std::nullopt },
        { "TLS server, its own certificate", tls, "", QStringLiteral("RemoteSslRootCert=%1\n").arg(ca), true },
        { "TLS server, the system's authorities do not know it", tls, "", QString(), std::nullopt },
        { "TLS server, reply asks for no TLS", tls, ";sslmode=disable",
            QStringLiteral("RemoteSslRootCert=%1\n").arg(ca), true },
        { "TLS server, wrong certificates", tls, "", QStringLiteral("RemoteSslRootCert=%1\n").arg(otherCa),
            std::nullopt },
        { "TLS server, the user's weaker mode takes it unverified", tls, ";sslmode=disable",
            QStringLiteral("RemoteSslMode=require\n"), true },
        { "TLS server, TLS refused", tls, ";sslmode=disable", QStringLiteral("RemoteSslMode=disable\n"), std::nullopt },
    };
    for (const auto& c : cases) {
        settings(QStringLiteral("RemoteHosts=127.0.0.1\n") + c.settings);
        reply(c.server + QString::fromLatin1(c.sslmode));
        EXPECT_EQ(overTls(Store::OpenRemoteConnection()), c.result) << c.name;
    }
}

} // namespace
