/*
 * Provides the remote side of the catalogue tests: a PostgreSQL database per test process, copied
 * from catalogue_template. It is reached as its owner through VELLORIC_TEST_POSTGRES and as the
 * client role through VELLORIC_TEST_POSTGRES_CLIENT, each with its Database entry swapped for this
 * database's name. MakerSite serves the client string from a loopback server and writes settings
 * naming that server. The fixture creates the database once per suite and empties both sides
 * before each test.
 */
#include "RemoteCatalogue.h"

#include "tests/support/TestPostgres.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Replaces each Database=... entry up to the next semicolon; a string without one comes back
// unchanged.
QString withDatabase(const QString& connectionString, const QString& database)
{
    QString text = connectionString;
    return text.replace(QRegularExpression(QStringLiteral("Database=[^;]*")), QStringLiteral("Database=") + database);
}

Db::Session ownerSession(const QString& database)
{
    Db::Connection connection
        = Store::remoteConnection(withDatabase(qEnvironmentVariable("VELLORIC_TEST_POSTGRES"), database));
    connection.connectOptions = QStringLiteral("sslmode=disable"); // the tests' own server takes no TLS
    return Db::Session(connection);
}

} // namespace

// The process id in the name keeps test programs running at the same time apart. A database left
// by an earlier run with the same id is dropped first.
RemoteCatalogue::RemoteCatalogue()
    : m_name(QStringLiteral("catalogue_test_%1").arg(QCoreApplication::applicationPid()))
{
    Db::Session server = ownerSession(QStringLiteral("postgres"));
    server.execute(QStringLiteral("drop database if exists %1").arg(m_name));
    server.execute(QStringLiteral("create database %1 template catalogue_template").arg(m_name));
}

RemoteCatalogue::~RemoteCatalogue()
{
    Db::Session server = ownerSession(QStringLiteral("postgres"));
    // with (force) drops the database even while sessions, such as the client's, are still
    // connected.
    server.execute(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
}

Db::Session RemoteCatalogue::owner() const
{
    // Opens a new owner session on each call.
    return ownerSession(m_name);
}

QString RemoteCatalogue::clientString() const
{
    return withDatabase(qEnvironmentVariable("VELLORIC_TEST_POSTGRES_CLIENT"), m_name);
}

void RemoteCatalogue::clear() const
{
    owner().execute(QStringLiteral("truncate tDirectory, tbDirCategory, tbBrokenLink"));
}

void RemoteCatalogue::addDirectory(const Directory& d, const QDateTime& modified) const
{
    owner().run(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, "
                               "dtAddedOn, bitHtml, bitLogin, bitAutoSubmit, bitActivated, dtModified) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { d.id, d.name, d.url, d.pageRank, d.trafficRank, d.addedOn, d.html, d.login, d.autoSubmit, d.activated,
            modified });
}

void RemoteCatalogue::addCategory(qint64 id, const QVariant& dirId, const QVariant& name) const
{
    owner().run(QStringLiteral("insert into tbDirCategory (intId, intDirId, strCatName) values (?, ?, ?)"),
        { id, dirId, name });
}

MakerSite::MakerSite(const QStringList& shipped)
    : folder(shipped)
{
    // The handler calls connectString at each request, so a test can change the answer after the
    // server has started.
    server.routes.Get("/getwbcncr.asp",
        [this](const httplib::Request&, httplib::Response& res) { res.set_content(connectString(), "text/plain"); });
    server.routes.Get(
        "/", [](const httplib::Request&, httplib::Response& res) { res.set_content("home", "text/html"); });
    server.start();
    writeSettings();
}

QByteArray catalogueSettings(const QString& site, const QString& homePage)
{
    return QStringLiteral("[General]\nMakerSite=%1\nHomePage=%2\nConnectAccessA1=access\nRemoteSslMode=prefer\n")
        .arg(site, homePage)
        .toUtf8();
}

void MakerSite::writeSettings() const
{
    folder.write(QStringLiteral("Velloric.ini"),
        catalogueSettings(server.url(QStringLiteral("/")), server.url(QStringLiteral("/"))));
}

void RemoteCatalogueTest::SetUpTestSuite()
{
    // Created once per test program, and only when both variables are set; otherwise remote stays
    // null and SetUp reports it.
    if (RemoteCatalogue::available())
        remote = new RemoteCatalogue;
}

void RemoteCatalogueTest::TearDownTestSuite()
{
    delete remote;
    remote = nullptr;
}

void RemoteCatalogueTest::SetUp()
{
    REQUIRE_TEST_POSTGRES();
    ASSERT_NE(remote, nullptr) << "VELLORIC_TEST_POSTGRES_CLIENT is not set (scripts/services/postgres.sh sets it)";
    remote->clear();
    // Evaluated at each request, so the site serves the client string for this suite's database.
    site.connectString = [] { return remote->clientString().toStdString(); };
    local(QStringLiteral("delete from tDirCategory"));
    local(QStringLiteral("delete from tDirectory"));
}

Db::Result RemoteCatalogueTest::local(const QString& sql, const QVariantList& parameters)
{
    // Opens a fresh local session for every statement.
    Db::Session session(Store::OpenLocalConnection());
    return session.run(sql, parameters);
}
