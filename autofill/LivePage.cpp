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

    // Runs in every document of the page, in the isolated world: connects the channel, and
    // tells the program when the user (a real click or key, not a page script) sends a form
    // of this document.
    const char* const setupScript = R"JS(
new QWebChannel(qt.webChannelTransport, function (channel) {
  window.velloricSink = channel.objects.clickSink;
});
document.addEventListener('submit', function (event) {
  if (event.isTrusted && navigator.userActivation.isActive && window.velloricSink && window.velloricDocument)
    window.velloricSink.userSent(window.velloricDocument);
}, true);
)JS";

    // Put before each script. A form's fields shadow the form's own properties ("tagName",
    // "action", "attributes", even "getAttribute"), and named elements those of the document:
    // properties are read, and methods called, through the prototypes.
    const char* const readersScript = R"JS(
function velloricProperty(o, name) {
  for (var p = Object.getPrototypeOf(o); p; p = Object.getPrototypeOf(p)) {
    var d = Object.getOwnPropertyDescriptor(p, name);
    if (d)
      return d.get ? d.get.call(o) : d.value;
  }
  return undefined;
}
function velloricCall(o, name) {
  return velloricProperty(o, name).apply(o, Array.prototype.slice.call(arguments, 2));
}
// The full address a click on `e` would send its form to; '' when it sends no form.
function velloricTarget(e) {
  var P = velloricProperty, C = velloricCall;
  var address = function (text) {
    try { return new URL(text || P(document, 'URL'), P(document, 'baseURI')).href; } catch (x) { return 'about:invalid'; }
  };
  var tag = P(e, 'tagName').toLowerCase();
  if (tag === 'form')
    return address(C(e, 'getAttribute', 'action'));
  var form = P(e, 'form');
  if (!(form instanceof HTMLFormElement))
    return '';
  if ((tag === 'input' || tag === 'button') && C(e, 'hasAttribute', 'formaction'))
    return address(C(e, 'getAttribute', 'formaction'));
  return address(C(form, 'getAttribute', 'action'));
}
)JS";

    // Argument: the phrases to look for. Each li, div and td element answers with the indexes of
    // the phrases its rendered text holds. Reading `innerText` of every such element would read
    // nested text once per element around it; instead each node's text is read once, and an
    // element that holds others is answered from what its children answered: their phrases, and
    // the phrases across their joins, for which the first and last characters of each child
    // suffice.
    const char* const snapshotScript = R"JS(
(function (phrases) {
  var P = velloricProperty, C = velloricCall;
  var tagOf = function (e) { return P(e, 'tagName').toLowerCase(); };
  var parentOf = function (n) { return P(n, 'parentElement'); };
  // Whether a user could see the field and type into it: it has a box of a usable size, on
  // the page, not clipped away, not see-through; nothing around it hides or clips it.
  var minimumSide = 4; // pixels
  function hidden(e) {
    if (getComputedStyle(e).visibility !== 'visible')
      return true;
    var r = C(e, 'getBoundingClientRect');
    var box = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    var cut = function (by) {
      box.left = Math.max(box.left, by.left); box.top = Math.max(box.top, by.top);
      box.right = Math.min(box.right, by.right); box.bottom = Math.min(box.bottom, by.bottom);
    };
    for (var a = e; a; a = parentOf(a)) {
      var style = getComputedStyle(a);
      if (parseFloat(style.opacity) < 0.1 || style.clipPath !== 'none')
        return true;
      var clip = /^rect\((.*)\)$/.exec(style.clip);
      if (clip && (style.position === 'absolute' || style.position === 'fixed')) {
        var edges = clip[1].split(/[ ,]+/).map(parseFloat); // top right bottom left; NaN: auto
        var at = C(a, 'getBoundingClientRect');
        cut({ top: isNaN(edges[0]) ? at.top : at.top + edges[0], right: isNaN(edges[1]) ? at.right : at.left + edges[1],
              bottom: isNaN(edges[2]) ? at.bottom : at.top + edges[2], left: isNaN(edges[3]) ? at.left : at.left + edges[3] });
      }
      if (a !== e && (style.overflowX !== 'visible' || style.overflowY !== 'visible'))
        cut(C(a, 'getBoundingClientRect'));
    }
    if (box.right - box.left < minimumSide || box.bottom - box.top < minimumSide)
      return true;
    // Off the page: beyond where it can be scrolled to.
    var page = P(document, 'documentElement');
    var x = window.scrollX, y = window.scrollY;
    return box.right + x <= 0 || box.bottom + y <= 0 || box.left + x >= P(page, 'scrollWidth')
        || box.top + y >= P(page, 'scrollHeight');
  }
  var elements = Array.prototype.slice.call(C(document, 'querySelectorAll', 'input,textarea,select,li,div,td,form'));
  window.velloricElements = elements;
  var isRead = function (tag) { return tag === 'li' || tag === 'div' || tag === 'td'; };
  var reach = phrases.reduce(function (longest, p) { return Math.max(longest, p.length); }, 1) - 1;
  var holdsRead = new Set();
  elements.forEach(function (e) {
    if (!isRead(tagOf(e)))
      return;
    for (var a = parentOf(e); a && !holdsRead.has(a); a = parentOf(a))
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
      var own = P(node, 'innerText') || '';
      return summary(own, phrasesIn(own, []));
    }
    var hits = [];
    var pieces = [];
    for (var c = P(node, 'firstChild'); c; c = P(c, 'nextSibling')) {
      var type = P(c, 'nodeType');
      if (type === Node.TEXT_NODE) {
        pieces.push(P(c, 'data').replace(/[ \t\n\r\f]+/g, ' '));
      } else if (type === Node.ELEMENT_NODE) {
        var style = getComputedStyle(c);
        if (style.display === 'none')
          continue;
        var line = tagOf(c) === 'br' || !(style.display.startsWith('inline') || style.display === 'contents');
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
    if (isRead(tagOf(node)))
      found.set(node, s.hits);
    return s;
  };
  elements.forEach(function (e) {
    if (isRead(tagOf(e)) && !found.has(e))
      visit(e);
  });
  return {
    location: location.href, // an own property no element can shadow
    elements: elements.map(function (e) {
      var attributes = {};
      var list = P(e, 'attributes');
      for (var i = 0; i < P(list, 'length'); ++i) {
        var attribute = C(list, 'item', i);
        attributes[P(attribute, 'name').toLowerCase()] = P(attribute, 'value');
      }
      var tag = tagOf(e);
      var className = P(e, 'className');
      var r = { tag: tag, attributes: attributes, className: typeof className === 'string' ? className : '',
                value: '', checked: false, phrases: [], optionTexts: [], selectedIndex: -1,
                hidden: false, formAction: velloricTarget(e) };
      if (tag === 'input' || tag === 'textarea' || tag === 'select')
        r.hidden = hidden(e);
      if (tag === 'input' || tag === 'textarea') {
        r.value = P(e, 'value');
        r.checked = !!P(e, 'checked');
      } else if (tag === 'select') {
        r.optionTexts = Array.prototype.map.call(P(e, 'options'), function (o) { return P(o, 'text'); });
        r.selectedIndex = P(e, 'selectedIndex');
      } else if (found.has(e)) {
        found.get(e).forEach(function (hit, i) { if (hit) r.phrases.push(i); });
      }
      return r;
    })
  };
})
)JS";

    // Arguments: kind, element index (-1 the document), value (for a click the address of the
    // directory whose site its form may send to), option. Answers "ok" and, for a click, the
    // number of sink calls it caused; anything else is the reason it failed.
    const char* const stepScript = R"JS(
(function (kind, index, value, option) {
  var P = velloricProperty, C = velloricCall;
  // Each document has its own isolated world: without the list, the page has changed.
  if (!window.velloricElements)
    return 'changed';
  var e = index < 0 ? document : window.velloricElements[index];
  if (!e || (index >= 0 && !P(e, 'isConnected')))
    return 'The page has no element ' + index + '.';
  // http may go on to https; the host and port stay.
  var staysOnSite = function (address) {
    if (!address)
      return true;
    try {
      var to = new URL(address), from = new URL(value);
      return to.host === from.host && (to.protocol === from.protocol || (from.protocol === 'http:' && to.protocol === 'https:'))
          && (to.protocol === 'http:' || to.protocol === 'https:');
    } catch (x) {
      return false;
    }
  };
  switch (kind) {
  case 'set':
    var field = P(e, 'tagName').toLowerCase() === 'textarea' ? HTMLTextAreaElement : HTMLInputElement;
    Object.getOwnPropertyDescriptor(field.prototype, 'value').set.call(e, value);
    return 'ok';
  case 'tick':
    C(e, 'setAttribute', 'value', '1');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'checked').set.call(e, true);
    return 'ok';
  case 'select':
    var options = P(e, 'options');
    if (!options || option < 0 || option >= P(options, 'length'))
      return 'The list has no option ' + option + '.';
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'selectedIndex').set.call(e, option);
    return 'ok';
  case 'click':
    // Where the form sends is read now, not when the page was read: a script may have
    // changed it since. The form is sent only after the click's own handlers have run, so
    // it is read once more when it is sent.
    if (!staysOnSite(velloricTarget(e)))
      return 'The form now sends to another site; it was not sent.';
    var check = function (event) {
      if (!staysOnSite(velloricTarget(event.submitter || event.target)))
        event.preventDefault();
    };
    // First and last to see the form go: before the page's handlers and after them.
    window.addEventListener('submit', check, true);
    window.addEventListener('submit', check, false);
    window.velloricSinkCalls = 0;
    window.velloricClicking = e; // the program's own click reaches the sink, untrusted as it is
    try {
      C(e, 'click');
    } finally {
      window.velloricClicking = null;
      window.removeEventListener('submit', check, true);
      window.removeEventListener('submit', check, false);
    }
    return 'ok ' + window.velloricSinkCalls;
  case 'hook':
    var hooks = window.velloricHooks || (window.velloricHooks = new Map());
    if (hooks.has(e))
      C(e, 'removeEventListener', 'click', hooks.get(e));
    // Only a click by the user or by the program counts: a page's script clicking something
    // is neither.
    var sink = function (event) {
      if (!window.velloricSink || !(event.isTrusted || event.target === window.velloricClicking))
        return;
      window.velloricSinkCalls = (window.velloricSinkCalls || 0) + 1;
      window.velloricSink.click();
    };
    hooks.set(e, sink);
    C(e, 'addEventListener', 'click', sink);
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

void ClickSink::userSent(int document)
{
    atErrorBoundary(QStringLiteral("HTML_Click"), [this, document] { emit m_port->userSent(document); });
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
    const QVariant answer = runScript(QString::fromUtf8(readersScript) + QString::fromUtf8(snapshotScript)
        + QLatin1Char('(') + phrases + QLatin1Char(')'));
    // The script answers nothing when the page broke it.
    const QVariantMap map = answer.toMap();
    if (!map.contains(QStringLiteral("location")))
        throw Failure(
            QStringLiteral("The page %1 could not be read.").arg(m_page ? m_page->url().toString() : QString()));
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
    const QString call = QString::fromUtf8(readersScript) + QString::fromUtf8(stepScript) + QLatin1Char('(')
        + list.mid(1, list.size() - 2) + QLatin1Char(')');
    const int sinkCallsBefore = m_sinkCalls;
    const QString answer = runScript(call).toString();
    if (answer == QLatin1String("changed"))
        throw PageChanged(QStringLiteral("The page has changed."));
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
