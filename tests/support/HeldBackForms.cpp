/*
 * Builds the script snippets that test pages carry after their article form, as plain JavaScript
 * text. heldBackBy wraps a handler in a submit listener on the page's first form that cancels the
 * browser's own sending and binds the form to `form`. The other builders assemble their handlers
 * from sendForm, writtenAbove and milliseconds, so those pieces can rely on `form`. CheckingSite
 * is an HTTP server whose /check route answers after a fixed sleep.
 */
#include "tests/support/HeldBackForms.h"

#include <thread>

namespace {

// A field named "submit" hides the form's own method: the prototype's is called.
const std::string sendForm = "HTMLFormElement.prototype.submit.call(form);";

// Writes the markup `html` (a script's expression) into the page, above the form.
std::string writtenAbove(const std::string& html)
{
    // `html` is spliced in as a script expression, not as text: callers pass a variable such as
    // text or a quoted literal, and a new div holding that markup goes before the form.
    return "var shown = document.createElement('div'); shown.innerHTML = " + html
        + "; form.parentNode.insertBefore(shown, form);";
}

// Renders a delay as the bare count setTimeout takes, e.g. 250 ms becomes "250".
std::string milliseconds(std::chrono::milliseconds delay)
{
    return std::to_string(delay.count());
}

} // namespace

std::string heldBackBy(const std::string& handler)
{
    // The listener is added on the form itself, so `this` is the form; the handler follows
    // preventDefault, so it runs only once the browser's sending is cancelled.
    return R"(<script>
document.forms[0].addEventListener('submit', function (event) {
  var form = this;
  event.preventDefault();
  )" + handler
        + R"(
});</script>)";
}

std::string sentAfter(std::chrono::milliseconds delay)
{
    return heldBackBy("setTimeout(function () { " + sendForm + " }, " + milliseconds(delay) + ");");
}

std::string sentAfterCheckWith(const QString& check)
{
    // With mode 'no-cors' the request may go to another site; the form is sent once any answer
    // arrives, whatever its content.
    return heldBackBy(
        "fetch('" + check.toStdString() + "', { mode: 'no-cors' }).then(function () { " + sendForm + " });");
}

std::string sentByRequestAnswerWrittenIn(std::chrono::milliseconds delay, std::chrono::milliseconds writtenAfter)
{
    return heldBackBy("setTimeout(function () {"
                      " fetch(form.action, { method: 'POST', body: new URLSearchParams(new FormData(form)) })"
                      " .then(function (answer) { return answer.text(); })"
                      " .then(function (text) { setTimeout(function () { "
        + writtenAbove("text") + " }, " + milliseconds(writtenAfter) + "); }); }, " + milliseconds(delay) + ");");
}

std::string sentByXmlHttpRequestAsJsonAnswerWrittenIn()
{
    return heldBackBy("var values = {}; new FormData(form).forEach(function (value, name) { values[name] = value; });"
                      " var request = new XMLHttpRequest(); request.open('POST', form.action);"
                      " request.setRequestHeader('Content-Type', 'application/json');"
                      " request.onload = function () { "
        + writtenAbove("request.responseText") + " }; request.send(JSON.stringify(values));");
}

std::string sentByBeaconThanksWrittenIn()
{
    return heldBackBy("navigator.sendBeacon(form.action, new URLSearchParams(new FormData(form)));"
        + writtenAbove("'<ul><li>Thanks for your submission.</li></ul>'"));
}

std::string heldBackWithTracker()
{
    return heldBackBy(
        "fetch('/track', { method: 'POST', body: JSON.stringify({ event: 'submit', page: location.pathname }) });");
}

std::string heldBackAfterCheckWithItsSite()
{
    return heldBackBy("fetch('/validate', { method: 'POST', body: new URLSearchParams({ captcha: '' }) })"
                      " .then(function (answer) { return answer.text(); })"
                      " .then(function (text) { if (text === 'ok') "
        + sendForm + " else { " + writtenAbove("text") + " } });");
}

CheckingSite::CheckingSite(std::chrono::milliseconds delay)
{
    m_server.routes.Get("/check", [delay](const httplib::Request&, httplib::Response& response) {
        // The sleep holds back only this answer, by the captured `delay`.
        std::this_thread::sleep_for(delay);
        response.set_content("{\"passed\":true}", "application/json");
    });
    // Routes are registered before the start, so the first request already finds /check.
    m_server.start();
}
