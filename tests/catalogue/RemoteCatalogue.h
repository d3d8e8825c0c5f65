#pragma once

#include "platform/ConnectionState.h"
#include "platform/Db.h"
#include "store/Connections.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"

#include <QDateTime>

#include <gtest/gtest.h>

// The maker's remote catalogue for one test program: a PostgreSQL database of its own, made
// from the seeded "catalogue_template" that scripts/services/postgres.sh prepares, and
// dropped at the end. The programs reach it as the client role, through the connect-string
// page of a loopback server that also answers the home-page probe.
class RemoteCatalogue final {
public:
    static bool available()
    {
        return !qEnvironmentVariableIsEmpty("VELLORIC_TEST_POSTGRES")
            && !qEnvironmentVariableIsEmpty("VELLORIC_TEST_POSTGRES_CLIENT");
    }

    RemoteCatalogue();
    ~RemoteCatalogue();

    // A session as the database's owner, to seed it and look at what was written.
    Db::Session owner() const;
    // The client role's connection string, as the connect-string page gives it.
    QString clientString() const;
    Db::Connection client() const { return Store::remoteConnection(clientString()); }

    void clear() const; // empties the three tables

    struct Directory {
        qint64 id;
        QVariant name;
        QVariant url;
        QVariant pageRank = 1;
        QVariant trafficRank = QStringLiteral("100");
        QVariant addedOn = QStringLiteral("2024-01-31");
        QVariant html = 1;
        QVariant login = 0;
        QVariant autoSubmit = 1;
        int activated = 1;
    };
    void addDirectory(const Directory& d, const QDateTime& modified) const;
    void addCategory(qint64 id, const QVariant& dirId, const QVariant& name) const;

private:
    QString m_name;
};

// Settings that set up the catalogue at the maker's site `site`, with an access value. The
// probe asks `homePage` when it is a web address, else the site. The tests' catalogue server
// takes no TLS: the user's weaker mode.
QByteArray catalogueSettings(const QString& site, const QString& homePage);

// A program folder with the shipped database (or the shipped files asked for) whose settings
// point the maker's site at a loopback server: "/getwbcncr.asp" answers with
// `connectString()`, "/" answers the probe.
class MakerSite final {
public:
    explicit MakerSite(const QStringList& shipped = { QStringLiteral("Brenholt.mdb") });

    // Points the program folder's settings at this site again.
    void writeSettings() const;

    std::function<std::string()> connectString = [] { return std::string(); };
    TestProgramFolder folder;
    TestServer server;
};

// The connection state the programs see, for as long as it lives: online until `offlineAfter`
// checks have been answered (never, when negative).
class ConnectionSwitch final : public ConnectionState::Probe {
public:
    explicit ConnectionSwitch(int offlineAfter = -1)
        : m_left(offlineAfter)
        , m_previous(ConnectionState::setProbe(this))
    {
    }
    ~ConnectionSwitch() override { ConnectionState::setProbe(m_previous); }

    ConnectionState::State current() override
    {
        ++checks;
        const bool online = m_left != 0;
        if (m_left > 0)
            --m_left;
        return { online, online ? ConnectionState::Lan : ConnectionState::Offline };
    }
    void goOffline() { m_left = 0; }
    void goOnline() { m_left = -1; }
    int checks = 0;

private:
    int m_left;
    ConnectionState::Probe* m_previous;
};

// A test against the remote catalogue of the test program (skipped, saying why, when
// PostgreSQL was not started; failed under CI), emptied before each test, and the maker's
// site that names it.
class RemoteCatalogueTest : public testing::Test {
public:
    // `shipped`: the shipped files of the program folder, as MakerSite takes them.
    explicit RemoteCatalogueTest(const QStringList& shipped = { QStringLiteral("Brenholt.mdb") })
        : site(shipped)
    {
    }
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // A statement on the program folder's local database.
    static Db::Result local(const QString& sql, const QVariantList& parameters = {});

    static inline RemoteCatalogue* remote = nullptr;
    MakerSite site;
    ConnectionSwitch online;
};
