/*
 * Builds the pages of a directory site that sends its article form in unusual ways, and serves one
 * of them. scriptedSendings pairs each page with the answer /post gives; ScriptedDirectory serves
 * the page at /submit, answers /post with that answer while counting posts, and serves the thanks
 * page at /result for pages that go there after posting.
 */
#include "tests/support/ScriptedDirectory.h"

#include "tests/support/HeldBackForms.h"

namespace {

const char* const thanks = "<html><body><ul><li>Article added</li></ul></body></html>";

const char* const articleForm = R"(<form name="submitarticle" action="/post" method="post">
<input name="title"><input type="submit" name="submit" value="Submit"></form>)";

// The article form, whose submit handler keeps the browser from sending it and runs `handler`
// (with `form`) in its place, below a message box it may write into.
std::string pageSendingBy(const std::string& handler)
{
    // The empty note div comes before the form, so a handler can write a thanks text into it by
    // its id.
    return std::string(R"(<html><body><div id="note" class="Message"></div>)") + articleForm + heldBackBy(handler)
        + "</body></html>";
}

std::string fetchThen(const std::string& then)
{
    // The post goes by fetch, so the browser stays on the page until `then` runs; the answer's
    // body is never read.
    return pageSendingBy("fetch('/post', { method: 'POST', body: new URLSearchParams(new FormData(form)) })"
                         ".then(function () { "
        + then + " });");
}

} // namespace

QList<ScriptedSending> scriptedSendings()
{
    const std::string plainForm = std::string("<html><body>") + articleForm + "</body></html>";
    // accepted is false where no page afterwards shows acceptance: the reload brings back the
    // blank form, and the last answer repeats the form under a plain "Received."
    return {
        { "fetch, then the result page", fetchThen("location = '/result';"), thanks, true },
        { "fetch, then a thanks text in the page",
            fetchThen("document.getElementById('note').textContent = 'Thanks for your submission.';"), thanks, true },
        { "fetch, then the same page again", fetchThen("location.reload();"), thanks, false },
        { "prevented, then sent by the form's own submit",
            pageSendingBy("HTMLFormElement.prototype.submit.call(form);"), thanks, true },
        { "an answer that shows the form again", plainForm,
            std::string("<html><body><ul><li>Received.</li></ul>") + articleForm + "</body></html>", false },
    };
}

ScriptedDirectory::ScriptedDirectory(const ScriptedSending& sending)
{
    m_server.routes.Get("/submit", [page = sending.page](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html");
    });
    m_server.routes.Post(
        "/post", [this, answer = sending.answer](const httplib::Request&, httplib::Response& response) {
            // m_posts is an atomic, so posts() may read it while requests are being handled.
            ++m_posts;
            response.set_content(answer, "text/html");
        });
    m_server.routes.Get("/result",
        [](const httplib::Request&, httplib::Response& response) { response.set_content(thanks, "text/html"); });
    m_server.start();
}
