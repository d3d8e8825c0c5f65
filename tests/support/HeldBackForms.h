#pragma once

#include "tests/support/TestServer.h"

#include <QString>

#include <chrono>
#include <string>

// Scripts a directory's page puts after its article form, each of which keeps the browser from
// sending the form at its submit event and sends the form itself, or never does.

// Runs `handler` in place of the browser's sending, with the page's first form as `form`.
std::string heldBackBy(const std::string& handler);
// Sends the form as the browser would, `delay` after the click.
std::string sentAfter(std::chrono::milliseconds delay);
// Sends the form as the browser would once `check`, an address of another site, has answered.
std::string sentAfterCheckWith(const QString& check);
// Posts the form's values to the form's address by a request of its own, `delay` after the
// click, and writes the site's answer into the page, above the form, `writtenAfter` after it came.
std::string sentByRequestAnswerWrittenIn(
    std::chrono::milliseconds delay = {}, std::chrono::milliseconds writtenAfter = {});
// Posts the form's values as JSON to the form's address by an XMLHttpRequest, and writes the
// site's answer into the page, above the form.
std::string sentByXmlHttpRequestAsJsonAnswerWrittenIn();
// Sends the form's values to the form's address by a beacon, whose answer a page never sees, and
// writes "Thanks for your submission." into the page, in a list item above the form, at once.
std::string sentByBeaconThanksWrittenIn();
// Posts an event to /track of its own site at each click, with nothing of the form in it (as an
// analytics script does), and never sends the form.
std::string heldBackWithTracker();
// Posts the answer to its captcha (left empty) to /validate of its own site, with nothing else of
// the form; sends the form when the site answers "ok", else writes the site's answer into the
// page, above the form.
std::string heldBackAfterCheckWithItsSite();

// A box that says the article was accepted, unrendered: the page would show it only on success.
inline const char* const hiddenSuccessBox
    = R"(<div class="Message" style="display:none">Thank you, your article has been submitted</div>)";

// Another site that a directory's page checks with before it sends its form, as a captcha
// service does: it answers /check `delay` after it is asked.
class CheckingSite final {
public:
    explicit CheckingSite(std::chrono::milliseconds delay);

    QString url() const { return m_server.url(QStringLiteral("/check")); }

private:
    TestServer m_server;
};
