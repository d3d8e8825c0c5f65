#pragma once

#include "tests/support/TestServer.h"

#include <QList>
#include <QString>

#include <array>
#include <utility>

// Directory sites whose answers a run's reasons name, each by the name of its directory:
// "For review" accepts the article in a table cell, "Before" says it was submitted there
// before, "Gone" has no page (404), "Server error" answers the article with a 500, and
// "Answer gone" with a 404, and "Gone bare" has no page and says nothing (404 with nothing in
// it). Each but "Gone" and "Gone bare" shows `form` at /submit.
class AnsweringSites final {
public:
    explicit AnsweringSites(const char* form);

    // The names above, in that order, each with its directory's address.
    QList<std::pair<QString, QString>> directories() const;

private:
    std::array<TestServer, 6> m_sites;
};
