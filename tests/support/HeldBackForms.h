#pragma once

#include "tests/support/TestServer.h"

#include <QString>

#include <chrono>
#include <string>

// Scripts a directory's page puts after its article form, each of which keeps the browser from
// sending the form at its submit event and sends the form itself.

// Runs `handler` in place of the browser's sending, with the page's first form as `form`.
std::string heldBackBy(const std::string& handler);
// Sends the form as the browser would, `delay` after the click.
std::string sentAfter(std::chrono::milliseconds delay);
// Sends the form as the browser would once `check`, an address of another site, has answered.
std::string sentAfterCheckWith(const QString& check);
// Posts the form's values by a request of its own and writes the site's answer into the page,
// above the form.
std::string sentByRequestAnswerWrittenIn();

// Another site that a directory's page checks with before it sends its form, as a captcha
// service does: it answers /check `delay` after it is asked.
class CheckingSite final {
public:
    explicit CheckingSite(std::chrono::milliseconds delay);

    QString url() const { return m_server.url(QStringLiteral("/check")); }

private:
    TestServer m_server;
};
