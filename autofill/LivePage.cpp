#include "autofill/LivePage.h"

#include "autofill/FillFlavour.h"

#include "platform/ErrorBoundary.h"
#include "platform/Failure.h"
#include "platform/Wait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace Autofill {

namespace {

    constexpr auto world = QWebEngineScript::ApplicationWorld;

    // Runs in every document of the page, in the isolated world: connects the channel.
    const char* const setupScript = R"JS(
new QWebChannel(qt.webChannelTransport, function (channel) {
  window.velloricSink = channel.objects.clickSink;
});
)JS";

    // Argument: the phrases to look for. Each li, div and td element answers with the indexes of
    // the phrases its rendered text holds. Reading `innerText` of every such element would read
    // nested text once per element around it; instead each node's text is read once, and an
    // element that holds others is answered from what its children answered: their phrases, and
    // the phrases across their joins, for which the first and last characters of each child
    // suffice.
    const char* const snapshotScript = R"JS(
(function (phrases) {
  var attributeOf = Element.prototype.getAttribute; // a field named like it cannot replace it
  function address(text) {
    try { return new URL(text || document.URL, document.baseURI).href; } catch (x) { return 'about:invalid'; }
  }
  function formAction(e, tag) {
    if (tag === 'form')
      return address(attributeOf.call(e, 'action'));
    var form = e.form;
    if (!(form instanceof HTMLFormElement))
      return '';
    if (tag === 'input' && e.hasAttribute('formaction'))
      return address(attributeOf.call(e, 'formaction'));
    return address(attributeOf.call(form, 'action'));
  }
  // Hidden by style, attribute or type anywhere up the tree: no box, or not visible.
  function hidden(e) {
    if (getComputedStyle(e).visibility !== 'visible')
      return true;
    var box = e.getBoundingClientRect();
    return box.width === 0 || box.height === 0;
  }
  var elements = Array.prototype.slice.call(document.querySelectorAll('input,textarea,select,li,div,td,form'));
  window.velloricElements = elements;
  var isRead = function (tag) { return tag === 'li' || tag === 'div' || tag === 'td'; };
  var reach = phrases.reduce(function (longest, p) { return Math.max(longest, p.length); }, 1) - 1;
  var holdsRead = new Set();
  elements.forEach(function (e) {
    if (!isRead(e.tagName.toLowerCase()))
      return;
    for (var a = e.parentElement; a && !holdsRead.has(a); a = a.parentElement)
      holdsRead.add(a);
  });
  var found = new Map(); // read element -> phrase indexes
  var phrasesIn = function (text, into) {
    phrases.forEach(function (p, i) { if (!into[i] && text.indexOf(p) >= 0) into[i] = true; });
    return into;
  };
  // A node's text as its parent joins it: whole when short, else its two ends around a
  // character no phrase holds; with the phrases found anywhere in it.
  var summary = function (text, hits) {
    var cut = text.length > 2 * reach ? text.slice(0, reach) + '\u0000' + text.slice(text.length - reach) : text;
    return { text: cut, hits: hits };
  };
  var summarize = function (node) {
    if (!holdsRead.has(node)) {
      var own = node.innerText || '';
      return summary(own, phrasesIn(own, []));
    }
    var hits = [];
    var pieces = [];
    for (var c = node.firstChild; c; c = c.nextSibling) {
      if (c.nodeType === Node.TEXT_NODE) {
        pieces.push(c.data.replace(/[ \t\n\r\f]+/g, ' '));
      } else if (c.nodeType === Node.ELEMENT_NODE) {
        var style = getComputedStyle(c);
        if (style.display === 'none')
          continue;
        var line = c.tagName === 'BR' || !(style.display.startsWith('inline') || style.display === 'contents');
        var child = visit(c);
        child.hits.forEach(function (hit, i) { if (hit) hits[i] = true; });
        pieces.push(line ? '\n' + child.text + '\n' : child.text);
      }
    }
    var text = pieces.join('').replace(/ {2,}/g, ' ').replace(/ *\n */g, '\n');
    return summary(text, phrasesIn(text, hits));
  };
  var visit = function (node) {
    var s = summarize(node);
    if (isRead(node.tagName.toLowerCase()))
      found.set(node, s.hits);
    return s;
  };
  elements.forEach(function (e) {
    if (isRead(e.tagName.toLowerCase()) && !found.has(e))
      visit(e);
  });
  return {
    location: location.href,
    elements: elements.map(function (e) {
      var attributes = {};
      for (var i = 0; i < e.attributes.length; ++i)
        attributes[e.attributes[i].name.toLowerCase()] = e.attributes[i].value;
      var tag = e.tagName.toLowerCase();
      var r = { tag: tag, attributes: attributes, className: typeof e.className === 'string' ? e.className : '',
                value: '', checked: false, phrases: [], optionTexts: [], selectedIndex: -1,
                hidden: false, formAction: formAction(e, tag) };
      if (tag === 'input' || tag === 'textarea' || tag === 'select')
        r.hidden = hidden(e);
      if (tag === 'input' || tag === 'textarea') {
        r.value = e.value;
        r.checked = !!e.checked;
      } else if (tag === 'select') {
        r.optionTexts = Array.prototype.map.call(e.options, function (o) { return o.text; });
        r.selectedIndex = e.selectedIndex;
      } else if (found.has(e)) {
        found.get(e).forEach(function (hit, i) { if (hit) r.phrases.push(i); });
      }
      return r;
    })
  };
})
)JS";

    // Arguments: kind, element index (-1 the document), value, option. Answers "ok" and, for a
    // click, the number of sink calls it caused; anything else is the reason it failed.
    const char* const stepScript = R"JS(
(function (kind, index, value, option) {
  // Each document has its own isolated world: without the list, the page has changed.
  if (!window.velloricElements)
    return 'The page has changed.';
  var e = index < 0 ? document : window.velloricElements[index];
  if (!e || (index >= 0 && !e.isConnected))
    return 'The page has no element ' + index + '.';
  switch (kind) {
  case 'set':
    e.value = value;
    return 'ok';
  case 'tick':
    e.setAttribute('value', '1');
    e.checked = true;
    return 'ok';
  case 'select':
    if (!e.options || option < 0 || option >= e.options.length)
      return 'The list has no option ' + option + '.';
    e.selectedIndex = option;
    return 'ok';
  case 'click':
    window.velloricSinkCalls = 0;
    e.click();
    return 'ok ' + window.velloricSinkCalls;
  case 'hook':
    var hooks = window.velloricHooks || (window.velloricHooks = new Map());
    if (hooks.has(e))
      e.removeEventListener('click', hooks.get(e));
    var sink = function () {
      if (!window.velloricSink)
        return;
      window.velloricSinkCalls = (window.velloricSinkCalls || 0) + 1;
      window.velloricSink.click();
    };
    hooks.set(e, sink);
    e.addEventListener('click', sink);
    return 'ok';
  }
  return 'Unknown step ' + kind + '.';
})
)JS";

    QString channelLibrary()
    {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!file.open(QIODevice::ReadOnly))
            throw Failure(QStringLiteral("The web channel script is missing."));
        return QString::fromUtf8(file.readAll());
    }

    QStringList strings(const QVariant& list)
    {
        QStringList out;
        for (const QVariant& item : list.toList())
            out.append(item.toString());
        return out;
    }

    PageElement elementFrom(const QVariantMap& map)
    {
        PageElement element;
        element.tag = map.value(QStringLiteral("tag")).toString();
        const QVariantMap attributes = map.value(QStringLiteral("attributes")).toMap();
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            element.attributes.insert(it.key(), it.value().toString());
        element.value = map.value(QStringLiteral("value")).toString();
        element.checked = map.value(QStringLiteral("checked")).toBool();
        element.className = map.value(QStringLiteral("className")).toString();
        for (const QVariant& phrase : map.value(QStringLiteral("phrases")).toList())
            element.phrases.append(ResultText::all().value(phrase.toInt()));
        element.optionTexts = strings(map.value(QStringLiteral("optionTexts")));
        element.selectedIndex = map.value(QStringLiteral("selectedIndex")).toInt();
        element.hidden = map.value(QStringLiteral("hidden")).toBool();
        element.formAction = map.value(QStringLiteral("formAction")).toString();
        return element;
    }

    QString kindName(PageStep::Kind kind)
    {
        switch (kind) {
        case PageStep::Kind::SetValue:
            return QStringLiteral("set");
        case PageStep::Kind::Tick:
            return QStringLiteral("tick");
        case PageStep::Kind::Select:
            return QStringLiteral("select");
        case PageStep::Kind::Click:
            return QStringLiteral("click");
        case PageStep::Kind::HookClickSink:
            return QStringLiteral("hook");
        }
        return {};
    }

} // namespace

ClickSink::ClickSink(LivePage* port)
    : QObject(port)
    , m_port(port)
{
}

void ClickSink::click()
{
    // Called by page script over the channel: nothing above it would catch a failure.
    atErrorBoundary(QStringLiteral("HTML_Click"), [this] {
        ++m_port->m_sinkCalls;
        emit m_port->clicked();
    });
}

LivePage::LivePage(QWebEnginePage* page, QObject* parent)
    : PagePort(parent)
    , m_page(page)
    , m_channel(new QWebChannel(this))
{
    m_channel->registerObject(QStringLiteral("clickSink"), new ClickSink(this));
    page->setWebChannel(m_channel, world);
    QWebEngineScript setup;
    setup.setName(QStringLiteral("velloric-click-sink"));
    setup.setWorldId(world);
    setup.setInjectionPoint(QWebEngineScript::DocumentCreation);
    setup.setRunsOnSubFrames(false);
    setup.setSourceCode(channelLibrary() + QString::fromUtf8(setupScript));
    page->scripts().insert(setup);
}

QVariant LivePage::runScript(const QString& script)
{
    if (!m_page)
        throw Failure(QStringLiteral("The page is gone."));
    bool done = false;
    QVariant result;
    // The flag outlives this call when the page answers late.
    auto answered = std::make_shared<bool>(false);
    m_page->runJavaScript(script, world, [&, answered](const QVariant& value) {
        if (*answered)
            return;
        result = value;
        done = true;
    });
    const WaitEnd end = waitWhile([&] { return !done; }, scriptWaitMs, m_page);
    *answered = true;
    if (end.stopped)
        throw WaitStopped();
    if (!end.idle)
        throw Failure(QStringLiteral("The page %1 did not answer within %2 seconds.")
                          .arg(m_page->url().toString())
                          .arg(scriptWaitMs / 1000));
    return result;
}

bool LivePage::isSinkConnected()
{
    return runScript(QStringLiteral("!!window.velloricSink")).toBool();
}

PageSnapshot LivePage::snapshot()
{
    const QString phrases = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(ResultText::all())).toJson(QJsonDocument::Compact));
    const QVariantMap map
        = runScript(QString::fromUtf8(snapshotScript) + QLatin1Char('(') + phrases + QLatin1Char(')')).toMap();
    PageSnapshot page;
    page.location = map.value(QStringLiteral("location")).toString();
    for (const QVariant& element : map.value(QStringLiteral("elements")).toList())
        page.elements.append(elementFrom(element.toMap()));
    return page;
}

int LivePage::currentDocument()
{
    // The isolated world starts afresh with every document: a number kept there is that
    // document's own.
    const int next = newDocumentNumber();
    const QVariant number
        = runScript(QStringLiteral("window.velloricDocument || (window.velloricDocument = %1)").arg(next));
    if (!number.canConvert<int>() || number.toInt() <= 0)
        throw Failure(QStringLiteral("The page has no number."));
    return number.toInt();
}

void LivePage::apply(const PageStep& step)
{
    // The arguments as JSON, so no text of the step can change what the script does.
    const QJsonArray arguments { kindName(step.kind), step.element, step.value, step.option };
    const QString list = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)); // "[...]"
    const QString call
        = QString::fromUtf8(stepScript) + QLatin1Char('(') + list.mid(1, list.size() - 2) + QLatin1Char(')');
    const int sinkCallsBefore = m_sinkCalls;
    const QString answer = runScript(call).toString();
    if (!answer.startsWith(QLatin1String("ok")))
        throw Failure(answer);
    // A click's sink calls travel over the channel; wait until the program has seen them.
    const int expected = sinkCallsBefore + answer.mid(3).toInt();
    const WaitEnd end = waitWhile([&] { return m_sinkCalls < expected; }, scriptWaitMs, this);
    if (end.stopped)
        throw WaitStopped();
    if (!end.idle)
        throw Failure(QStringLiteral("The click did not reach the program."));
}

} // namespace Autofill
