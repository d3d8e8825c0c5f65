#pragma once

#include "tests/support/TestServer.h"

#include <QList>
#include <QString>

#include <atomic>
#include <string>

// The ways a directory's page may send its article form besides a plain post: by a script of
// its own, or with an answer that shows the form again. Each must receive the article once
// per opening.
struct ScriptedSending {
    const char* name;
    std::string page; // the directory's page, at /submit
    std::string answer; // its answer to the post to /post
    bool accepted; // a page shows afterwards that the article was accepted
};

QList<ScriptedSending> scriptedSendings();

// A directory site of one such page, which counts the posts it receives.
class ScriptedDirectory final {
public:
    explicit ScriptedDirectory(const ScriptedSending& sending);

    QString url() const { return m_server.url(QStringLiteral("/submit")); }
    int posts() const { return m_posts; }

private:
    std::atomic<int> m_posts = 0;
    TestServer m_server;
};
