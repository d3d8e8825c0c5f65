#include "tests/support/HeldBackForms.h"

#include <thread>

namespace {

// A field named "submit" hides the form's own method: the prototype's is called.
const std::string sendForm = "HTMLFormElement.prototype.submit.call(form);";

} // namespace

std::string heldBackBy(const std::string& handler)
{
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
    return heldBackBy("setTimeout(function () { " + sendForm + " }, " + std::to_string(delay.count()) + ");");
}

std::string sentAfterCheckWith(const QString& check)
{
    return heldBackBy(
        "fetch('" + check.toStdString() + "', { mode: 'no-cors' }).then(function () { " + sendForm + " });");
}

std::string sentByRequestAnswerWrittenIn()
{
    return heldBackBy(R"(fetch(form.action, { method: 'POST', body: new URLSearchParams(new FormData(form)) })
    .then(function (answer) { return answer.text(); })
    .then(function (text) {
      var shown = document.createElement('div');
      shown.innerHTML = text;
      form.parentNode.insertBefore(shown, form);
    });)");
}

CheckingSite::CheckingSite(std::chrono::milliseconds delay)
{
    m_server.routes.Get("/check", [delay](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(delay);
        response.set_content("{\"passed\":true}", "application/json");
    });
    m_server.start();
}
