/*
 * Connects the form filling to a live QWebEnginePage. It puts scripts into every top-level
 * document as it is created, reads the page and applies fill steps by running scripts in an
 * isolated world, and works out what became of a click that may send a form. Three sources feed
 * that verdict: the request interceptor (a main-frame load of the directory's site), the channel
 * sink (program and user clicks, user submits, script requests that carry the article, their
 * answers, changes to the rendered text), and a single-shot timer. A click is watched from
 * watchClick until endWatch or forgetClick, and all of them share m_watched, m_articleRequests,
 * m_textChangedAt and m_pastDue. An answer written into the page without a load emits
 * answeredInPlace, and the next currentDocument then gives the page a new number.
 */
#include "autofill/LivePage.h"

#include "autofill/FillFlavour.h"
#include "autofill/FillPlan.h"

#include "platform/ErrorBoundary.h"
#include "platform/Failure.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>

namespace Autofill {

namespace {

    // Every script the program runs, and the web channel, live in this world, so the page's own
    // scripts never see the velloric globals or the sink; only the request wrappers are put into
    // the page's main world.
    constexpr auto world = QWebEngineScript::ApplicationWorld;

    // Runs in every document of the page, in the isolated world, with the name of the event by
    // which the page's own world tells of its requests (requestsScript): connects the channel;
    // tells the program when the user (a real click or key, not a page script) sends a form of
    // this document, and when a script of the page sends a request that carries the article
    // (the longest text the program wrote into the page, as it is or as a form or JSON encodes
    // it; while none is written, any body may be the form's). From the first such request on, it
    // tells when the page's rendered text changes: the page may write the answer into itself.
    const char* const setupScript = R"JS(
(function (requestEvent) {
new QWebChannel(qt.webChannelTransport, function (channel) {
  window.velloricSink = channel.objects.clickSink;
});
document.addEventListener('submit', function (event) {
  if (event.isTrusted && navigator.userActivation.isActive && window.velloricSink && window.velloricDocument)
    window.velloricSink.userSent(window.velloricDocument);
}, true);
var lines = function (text) { return text.replace(/\r\n?/g, '\n'); };
var carriesArticle = function (body) {
  var article = lines(window.velloricArticle || '');
  if (!article)
    return true;
  var texts = [body];
  body.split('&').forEach(function (pair) {
    pair.split('=').forEach(function (part) {
      try { texts.push(decodeURIComponent(part.replace(/\+/g, ' '))); } catch (x) { }
    });
  });
  var strings = function (value) {
    if (typeof value === 'string')
      texts.push(value);
    else if (value && typeof value === 'object')
      Object.keys(value).forEach(function (key) { strings(value[key]); });
  };
  texts.slice().forEach(function (text) {
    if (/^\s*[[{"]/.test(text))
      try { strings(JSON.parse(text)); } catch (x) { }
  });
  return texts.some(function (text) { return lines(text).indexOf(article) >= 0; });
};
var innerTextOf = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'innerText').get;
var rootOf = Object.getOwnPropertyDescriptor(Document.prototype, 'documentElement').get;
var renderedText = function () {
  var root = rootOf.call(document);
  return root instanceof HTMLElement ? innerTextOf.call(root) : '';
};
var shown = null; // the rendered text while it is watched
var textWatch = new MutationObserver(function () {
  var text = renderedText();
  if (text === shown)
    return;
  shown = text;
  if (window.velloricSink)
    window.velloricSink.textChanged(performance.now());
});
window.velloricStopWatchingText = function () {
  textWatch.disconnect();
  shown = null;
};
document.addEventListener(requestEvent, function (event) {
  var sent = event.detail;
  if (!window.velloricSink || !sent || typeof sent.address !== 'string'
      || !(sent.body === null || carriesArticle(String(sent.body))))
    return;
  var at = performance.now();
  if (shown === null) {
    shown = renderedText();
    textWatch.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
  }
  window.velloricSink.articleSent(sent.address, sent.beacon === true, at);
}, true);
})
)JS";

    // Runs in every document of the page, in the page's own world before the page's scripts,
    // with the name of an event only the isolated world listens to: tells that world of each
    // request the page's scripts send with a body (not GET or HEAD) by fetch, XMLHttpRequest or
    // a beacon, with the body as text (null for data text does not show: a file, bytes, a
    // stream, a Request's own body), before it goes. The page cannot learn the name, so it
    // hears nothing of this; what it does to these wrappers can only hide a send of its own or
    // make up one it did not make, which gains it nothing it could not have by sending. Nothing
    // of the channel is in this world.
    const char* const requestsScript = R"JS(
(function (requestEvent) {
  var apply = Reflect.apply, create = Object.create, Custom = CustomEvent, Url = URL,
      dispatch = EventTarget.prototype.dispatchEvent, baseOf = Object.getOwnPropertyDescriptor(Node.prototype, 'baseURI').get,
      paramsText = URLSearchParams.prototype.toString, eachOfForm = FormData.prototype.forEach,
      opened = new WeakMap(), openedGet = WeakMap.prototype.get, openedSet = WeakMap.prototype.set, doc = document;
  var unreadable = {};
  var textOf = function (body) {
    if (typeof body === 'string')
      return body;
    if (body instanceof URLSearchParams)
      return apply(paramsText, body, []);
    if (body instanceof FormData) {
      var values = [], readable = true;
      apply(eachOfForm, body, [function (value) {
        readable = readable && typeof value === 'string';
        values.push(value);
      }]);
      return readable ? values.join('\n') : null;
    }
    if (body === unreadable || body instanceof Blob || body instanceof ArrayBuffer || ArrayBuffer.isView(body)
        || body instanceof ReadableStream || body instanceof Document)
      return null;
    return String(body);
  };
  var tell = function (method, address, body, beacon) {
    try {
      if (body === undefined || body === null || /^(GET|HEAD)$/i.test(String(method)))
        return;
      var detail = create(null);
      detail.address = new Url(String(address), apply(baseOf, doc, [])).href;
      detail.body = textOf(body);
      detail.beacon = beacon;
      var init = create(null);
      init.detail = detail;
      apply(dispatch, doc, [new Custom(requestEvent, init)]);
    } catch (x) { }
  };
  var fetchFirst = window.fetch;
  window.fetch = function fetch(input, init) {
    try {
      var request = input instanceof Request;
      var given = init && init.body !== undefined && init.body !== null;
      tell(init && init.method !== undefined ? init.method : request ? input.method : 'GET', request ? input.url : input,
           given ? init.body : request ? unreadable : undefined, false);
    } catch (x) { }
    return apply(fetchFirst, this, arguments);
  };
  var requests = XMLHttpRequest.prototype, openFirst = requests.open, sendFirst = requests.send;
  requests.open = function open(method, address) {
    try { apply(openedSet, opened, [this, [method, address]]); } catch (x) { }
    return apply(openFirst, this, arguments);
  };
  requests.send = function send(body) {
    try {
      var request = apply(openedGet, opened, [this]);
      if (request)
        tell(request[0], request[1], body, false);
    } catch (x) { }
    return apply(sendFirst, this, arguments);
  };
  var beaconFirst = Navigator.prototype.sendBeacon;
  Navigator.prototype.sendBeacon = function sendBeacon(address, data) {
    tell('POST', address, data, true);
    return apply(beaconFirst, this, arguments);
  };
})
)JS";

    // Put before each script. A form's fields shadow the form's own properties ("tagName",
    // "action", "attributes", even "getAttribute"), and named elements those of the document:
    // properties are read, and methods called, through the prototypes. The page's scripts
    // cannot change the prototypes of this world, so what a prototype gives for a name is
    // looked up once.
    const char* const readersScript = R"JS(
var velloricDescriptors = new Map(); // prototype -> Map(name -> descriptor, null for none)
function velloricProperty(o, name) {
  var proto = Object.getPrototypeOf(o);
  var names = velloricDescriptors.get(proto);
  if (!names)
    velloricDescriptors.set(proto, names = new Map());
  var d = names.get(name);
  if (d === undefined) {
    d = null;
    for (var p = proto; p && !d; p = Object.getPrototypeOf(p))
      d = Object.getOwnPropertyDescriptor(p, name) || null;
    names.set(name, d);
  }
  return !d ? undefined : d.get ? d.get.call(o) : d.value;
}
function velloricCall(o, name) {
  return velloricProperty(o, name).apply(o, Array.prototype.slice.call(arguments, 2));
}
// The full address a form's text `action` sends to.
function velloricAddress(action) {
  var P = velloricProperty;
  try { return new URL(action || P(document, 'URL'), P(document, 'baseURI')).href; } catch (x) { return 'about:invalid'; }
}
// The full address a click on `e` would send its form to; '' when it sends no form. Only a
// submit button's click sends one: a click into a field or a text area puts the cursor there.
function velloricTarget(e) {
  var P = velloricProperty, C = velloricCall;
  var tag = P(e, 'tagName').toLowerCase();
  if (tag === 'form')
    return velloricAddress(C(e, 'getAttribute', 'action'));
  var type = tag === 'input' || tag === 'button' ? P(e, 'type') : '';
  if (type !== 'submit' && !(tag === 'input' && type === 'image'))
    return '';
  var form = P(e, 'form');
  if (!(form instanceof HTMLFormElement))
    return '';
  if ((tag === 'input' || tag === 'button') && C(e, 'hasAttribute', 'formaction'))
    return velloricAddress(C(e, 'getAttribute', 'formaction'));
  return velloricAddress(C(form, 'getAttribute', 'action'));
}
)JS";

    // Argument: the phrases to look for. Each li, div and td element answers with the indexes of
    // the phrases its rendered text holds: the text a user sees, so none of an element that is
    // not rendered or is hidden (`innerText` would give such an element's whole text). Reading
    // the text of every such element would read nested text once per element around it; instead
    // each node's text is read once, and an element is answered from what its children
    // answered: their phrases, and the phrases across their joins, for which the first and last
    // characters of each child suffice.
    // Each element is read once, through getters taken from the prototypes at the start; what
    // an element does to the elements inside it is worked out once, however many fields it
    // holds. The costly look at a field (is it on top where it lies) is taken only for a field
    // that takes text and passed the cheaper tests.
    const char* const snapshotScript = R"JS(
(function (phrases) {
  var P = velloricProperty, C = velloricCall;
  var reader = function (proto, name) { var d = Object.getOwnPropertyDescriptor(proto, name); return d.get || d.value; };
  var tagNameOf = reader(Element.prototype, 'tagName'), parentOf = reader(Node.prototype, 'parentElement'),
      attributesOf = reader(Element.prototype, 'attributes'), classNameOf = reader(Element.prototype, 'className'),
      attributeOf = reader(Element.prototype, 'getAttribute'), hasAttributeOf = reader(Element.prototype, 'hasAttribute'),
      rectOf = reader(Element.prototype, 'getBoundingClientRect'), intoView = reader(Element.prototype, 'scrollIntoView'),
      elementsAt = reader(Document.prototype, 'elementsFromPoint'),
      scrollLeft = Object.getOwnPropertyDescriptor(Element.prototype, 'scrollLeft'),
      scrollTop = Object.getOwnPropertyDescriptor(Element.prototype, 'scrollTop'),
      firstChildOf = reader(Node.prototype, 'firstChild'), nextSiblingOf = reader(Node.prototype, 'nextSibling'),
      nodeTypeOf = reader(Node.prototype, 'nodeType'), dataOf = reader(CharacterData.prototype, 'data');
  var tagOf = function (e) { return tagNameOf.call(e).toLowerCase(); };
  // The element the engine draws `a` inside: the slot of a shadow tree it is given to, else its
  // parent, and for the top of a shadow tree that tree's host. Zoom, fading, filters, clipping,
  // scrolling and backgrounds come from there, not from where `a` stands in the document.
  var assignedSlotOf = reader(Element.prototype, 'assignedSlot'), parentNodeOf = reader(Node.prototype, 'parentNode'),
      hostOf = reader(ShadowRoot.prototype, 'host');
  var drawnParentOf = function (a) {
    var parent = assignedSlotOf.call(a) || parentNodeOf.call(a);
    return parent instanceof ShadowRoot ? hostOf.call(parent) : parent instanceof Element ? parent : null;
  };
  var styles = new Map();
  var styleOf = function (e) {
    var s = styles.get(e);
    if (!s)
      styles.set(e, s = getComputedStyle(e));
    return s;
  };
  // An element that makes no box of its own (a slot, display: contents) draws nothing: it fades,
  // veils, clips, fixes and colours nothing inside it. Its zoom still scales what it holds.
  var makesBox = function (a) { return styleOf(a).display !== 'contents'; };

  // Whether a user could see the field and type into it: it has a box of a usable size, on
  // the page, not clipped away, not see-through; nothing around it hides or clips it.
  // Every box and length is compared in the window's pixels: the window's size and scroll are
  // given in them, and the browser looks at a point in them. Under `zoom` the engine gives an
  // element's rectangle, scroll offsets and sizes in pixels of the element's own (under a zoom
  // of 0.9, a field 90 pixels wide in the window is 100 wide); the element that scrolls the
  // window gives the window's scroll offsets and extent, and the root (the body, in quirks
  // mode) the window's size for its own.
  var minimumSide = 4; // pixels of the window
  var page = P(document, 'documentElement');
  var windowScroller = P(document, 'scrollingElement');
  var windowSized = P(document, 'compatMode') === 'BackCompat' ? P(document, 'body') : page;
  var scrollX = window.scrollX, scrollY = window.scrollY;
  var viewWidth = window.innerWidth, viewHeight = window.innerHeight;
  // The element whose overflow is the window's: the root's, else the body's.
  var pageStyle = styleOf(page);
  var windowBox = pageStyle.overflowX === 'visible' && pageStyle.overflowY === 'visible' && P(document, 'body') || page;
  var everywhere = { left: -Infinity, top: -Infinity, right: Infinity, bottom: Infinity };
  var cut = function (box, by) {
    return !by ? box : { left: Math.max(box.left, by.left), top: Math.max(box.top, by.top),
                         right: Math.min(box.right, by.right), bottom: Math.min(box.bottom, by.bottom) };
  };
  // The box that `clip` leaves of an element placed absolutely; null when it clips nothing.
  var clipOf = function (style, at, zoom) {
    var clip = /^rect\((.*)\)$/.exec(style.clip);
    if (!clip || (style.position !== 'absolute' && style.position !== 'fixed'))
      return null;
    // top right bottom left; NaN: auto
    var edges = clip[1].split(/[ ,]+/).map(function (edge) { return parseFloat(edge) * zoom; });
    return { top: isNaN(edges[0]) ? at.top : at.top + edges[0], right: isNaN(edges[1]) ? at.right : at.left + edges[1],
             bottom: isNaN(edges[2]) ? at.bottom : at.top + edges[2], left: isNaN(edges[3]) ? at.left : at.left + edges[3] };
  };
  var clipsContent = function (style) {
    return style.overflowX !== 'visible' || style.overflowY !== 'visible' || /paint|strict|content/.test(style.contain);
  };
  // Filtered or masked: what it draws may not be what a user sees.
  var veils = function (style) {
    return style.filter !== 'none' || (style.webkitMaskImage || 'none') !== 'none' || (style.maskImage || 'none') !== 'none';
  };
  // A back face turned to the user, which is not drawn.
  var facesAway = function (style) {
    var m = /^matrix3d\((.*)\)$/.exec(style.transform);
    return style.backfaceVisibility === 'hidden' && !!m && parseFloat(m[1].split(',')[10]) < 0;
  };
  // Inside a closed details element, beside its summary.
  var foldedAway = function (a) {
    var parent = parentOf.call(a);
    return !!parent && tagOf(parent) === 'details' && !hasAttributeOf.call(parent, 'open')
        && !(tagOf(a) === 'summary' && P(parent, 'firstElementChild') === a);
  };
  // What an element does to everything inside it, with what the elements around it do: hides
  // it (leaves it unrendered, fades it out, clips it by a path, folds it away), fades it, veils
  // it, fixes it to the window (`pin`: the fixed element that carries it), zooms it (`zoom`:
  // window pixels in one of its own), the boxes that clip or scroll it (`clippers`, innermost
  // first), and whether one of those leaves no room to show anything (`shut`: a box of a pixel
  // that clips what it holds). A fixed element leaves the boxes around it behind.
  var arounds = new Map();
  var nothingAround = { hides: false, shut: false, clippers: null, opacity: 1, veiled: false, pin: null, zoom: 1 };
  var zoomIn = function (style) { return parseFloat(style.zoom) || 1; };
  var inWindow = function (r, zoom) {
    return { left: r.left * zoom, top: r.top * zoom, right: r.right * zoom, bottom: r.bottom * zoom };
  };
  var around = function (a) {
    if (!a)
      return nothingAround;
    var known = arounds.get(a);
    if (known)
      return known;
    var outer = around(drawnParentOf(a));
    var style = styleOf(a);
    if (!makesBox(a)) {
      var through = Object.assign({}, outer, { hides: outer.hides || foldedAway(a), zoom: outer.zoom * zoomIn(style) });
      arounds.set(a, through);
      return through;
    }
    var fixed = style.position === 'fixed';
    var result = { hides: outer.hides, shut: !fixed && outer.shut, clippers: fixed ? null : outer.clippers,
                   opacity: outer.opacity * parseFloat(style.opacity), veiled: outer.veiled || veils(style),
                   pin: fixed ? a : outer.pin, zoom: outer.zoom * zoomIn(style) };
    result.hides = result.hides || style.display === 'none' || result.opacity < 0.1 || style.clipPath !== 'none'
        || style.contentVisibility === 'hidden' || facesAway(style) || foldedAway(a);
    if (!result.hides && a !== page && a !== windowBox && (clipsContent(style) || style.clip !== 'auto')) {
      var clipper = { element: a, style: style, zoom: result.zoom, at: inWindow(rectOf.call(a), result.zoom), next: null };
      result.shut = result.shut || tooSmall(shownPart(everywhere, clipper));
      result.clippers = Object.assign(clipper, { next: result.clippers });
    }
    arounds.set(a, result);
    return result;
  };
  var zoomOf = function (a) { return around(drawnParentOf(a)).zoom * zoomIn(styleOf(a)); };
  var boxOf = function (a) { return inWindow(rectOf.call(a), zoomOf(a)); };
  var scrollUnit = function (a) { return a === windowScroller ? 1 : zoomOf(a); };
  var axes = [
    { start: 'left', end: 'right', overflow: 'overflowX', edge: 'clientLeft', shown: 'clientWidth', scrolled: scrollLeft,
      extent: 'scrollWidth' },
    { start: 'top', end: 'bottom', overflow: 'overflowY', edge: 'clientTop', shown: 'clientHeight', scrolled: scrollTop,
      extent: 'scrollHeight' },
  ];
  // What of `box` a clipping box shows along `axis`, and where. A box that scrolls along the
  // axis, with room to show something, shows anything of its content there once scrolled to
  // it: the box is moved into its view. Any other clips what lies outside it.
  var bringInto = function (box, clipper, axis) {
    var style = clipper.style, at = clipper.at, overflow = style[axis.overflow];
    if (overflow === 'visible' && !/paint|strict|content/.test(style.contain))
      return box;
    var a = clipper.element, zoom = clipper.zoom;
    var from = at[axis.start] + P(a, axis.edge) * zoom, room = P(a, axis.shown) * (a === windowSized ? 1 : zoom);
    var moved = {};
    moved[axis.start] = at[axis.start];
    moved[axis.end] = at[axis.end];
    if ((overflow === 'auto' || overflow === 'scroll') && room >= minimumSide) {
      var contentFrom = from - axis.scrolled.get.call(a) * zoom;
      var start = Math.max(box[axis.start], contentFrom);
      var end = Math.min(box[axis.end], contentFrom + P(a, axis.extent) * zoom);
      // As little as puts it in view, its start first when it is larger than the view.
      var by = start < from ? from - start : -Math.max(0, Math.min(end - (from + room), start - from));
      moved[axis.start] = from;
      moved[axis.end] = from + room;
      box = Object.assign({}, box);
      box[axis.start] = start + by;
      box[axis.end] = end + by;
    }
    return cut(box, Object.assign({}, everywhere, moved));
  };
  // Where scrolling the boxes around it brings `box`, and what of it they then show.
  var shownPart = function (box, clippers) {
    for (var c = clippers; c; c = c.next)
      box = cut(bringInto(bringInto(box, c, axes[0]), c, axes[1]), clipOf(c.style, c.at, c.zoom));
    return box;
  };
  var tooSmall = function (box) {
    return box.right - box.left < minimumSide || box.bottom - box.top < minimumSide;
  };
  // The window shows a fixed element where its offsets put it, whatever the scroll.
  var outsideWindow = function (box) {
    return box.bottom <= 0 || box.top >= viewHeight || box.right <= 0 || box.left >= viewWidth;
  };
  // Beyond where the page can be scrolled to; along an axis the window clips, beyond the window.
  var windowStyle = styleOf(windowBox);
  var windowClips = function (overflow) { return overflow === 'hidden' || overflow === 'clip'; };
  var pageRight = windowClips(windowStyle.overflowX) ? viewWidth : P(page, 'scrollWidth') * scrollUnit(page);
  var pageBottom = windowClips(windowStyle.overflowY) ? viewHeight : P(page, 'scrollHeight') * scrollUnit(page);
  var offPage = function (box) {
    return box.right + scrollX <= 0 || box.bottom + scrollY <= 0 || box.left + scrollX >= pageRight
        || box.top + scrollY >= pageBottom;
  };
  function hidden(e) {
    var style = styleOf(e);
    if (style.visibility !== 'visible' || facesAway(style) || foldedAway(e))
      return true;
    var outer = around(drawnParentOf(e));
    if (outer.hides || outer.opacity * parseFloat(style.opacity) < 0.1 || style.clipPath !== 'none')
      return true;
    var zoom = outer.zoom * zoomIn(style);
    var r = inWindow(rectOf.call(e), zoom);
    var fixed = style.position === 'fixed';
    var box = shownPart(cut(r, clipOf(style, r, zoom)), fixed ? null : outer.clippers);
    if (tooSmall(box))
      return true;
    return fixed || outer.pin ? outsideWindow(box) : offPage(box);
  }
  var isBox = function (e, tag) {
    var type = (attributeOf.call(e, 'type') || '').toLowerCase();
    return tag === 'input' && (type === 'checkbox' || type === 'radio');
  };
  // A styled box: the box itself is hidden, and its label drawn in its place.
  var labelShown = function (e) {
    return Array.prototype.some.call(P(e, 'labels') || [], function (label) { return !hidden(label); });
  };
  var takesText = function (e, tag) {
    if (tag === 'textarea')
      return true;
    var type = (attributeOf.call(e, 'type') || 'text').toLowerCase();
    return tag === 'input' && (type === 'text' || type === 'password' || type === 'textbox');
  };

  // The stricter test, for the fields that take text: the field is rendered, on top where it
  // lies, neither filtered nor masked, and its text stands out from its background.
  var minimumContrast = 2;
  var colours = new Map();
  var colourOf = function (text) { // [r, g, b, alpha] of a computed colour
    var c = colours.get(text);
    if (!c) {
      var m = /rgba?\(([^)]*)\)/.exec(text);
      c = m ? m[1].split(',').map(parseFloat) : [0, 0, 0, 0];
      if (c.length < 4)
        c.push(1);
      colours.set(text, c);
    }
    return c;
  };
  var mix = function (top, bottom, alpha) {
    return [0, 1, 2].map(function (i) { return top[i] * alpha + bottom[i] * (1 - alpha); });
  };
  var over = function (top, bottom) { return mix(top, bottom, top[3]); };
  var backgrounds = new Map();
  var backgroundOf = function (a) { // what shows inside `a` behind its content
    if (!a)
      return [255, 255, 255];
    var known = backgrounds.get(a);
    if (!known) {
      var behind = backgroundOf(drawnParentOf(a));
      backgrounds.set(a, known = makesBox(a) ? over(colourOf(styleOf(a).backgroundColor), behind) : behind);
    }
    return known;
  };
  var luminance = function (c) {
    var linear = c.map(function (v) { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  };
  var contrast = function (e, style, outer) {
    var behind = backgroundOf(drawnParentOf(e));
    var field = over(colourOf(style.backgroundColor), behind);
    var text = over(colourOf(style.webkitTextFillColor || style.color), field);
    var fade = outer.opacity * parseFloat(style.opacity);
    var a = luminance(mix(text, behind, fade)), b = luminance(mix(field, behind, fade));
    return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  };
  // Elements that let the pointer through (pointer-events:none) are left out of the browser's
  // look at a point: while the fields are looked at, they take it, so that one drawn over a
  // field is seen; then each gets its own style attribute back as it was.
  var passing = new Map(); // element -> its style attribute, null for none
  var takePointer = function () {
    // All are found before any is changed: an element that only inherits the value from one
    // changed first would read as taking the pointer itself (a closed modal's panel).
    Array.prototype.forEach.call(C(document, 'querySelectorAll', '*'), function (a) {
      if (styleOf(a).pointerEvents === 'none' && P(a, 'style')) // none for an element of no style
        passing.set(a, attributeOf.call(a, 'style'));
    });
    passing.forEach(function (was, a) { P(a, 'style').setProperty('pointer-events', 'auto', 'important'); });
  };
  var givePointerBack = function () {
    passing.forEach(function (was, a) {
      // The engine writes a style changed through its properties into the attribute only when
      // the attribute is next read: read it now, or it would come back after it is put back.
      attributeOf.call(a, 'style');
      if (was === null)
        C(a, 'removeAttribute', 'style');
      else
        C(a, 'setAttribute', 'style', was);
    });
  };
  var drawsBox = function (a) {
    var style = styleOf(a);
    if (around(a).opacity < 0.1)
      return false;
    var opaque = function (colour) { return colourOf(colour)[3] >= 0.5; };
    return opaque(style.backgroundColor) || style.backgroundImage !== 'none'
        || /^(img|svg|canvas|video|iframe|object|embed|input|textarea|select|button)$/.test(tagOf(a))
        || ['Top', 'Right', 'Bottom', 'Left'].some(function (side) {
             return parseFloat(style['border' + side + 'Width']) * zoomOf(a) >= minimumSide
                 && opaque(style['border' + side + 'Color']);
           });
  };
  var area = function (box) { return Math.max(0, box.right - box.left) * Math.max(0, box.bottom - box.top); };
  // An element drawn over the field leaves it to the user only when it passes the click to it
  // (a label of the field, or one that lets the pointer through) and hides at most half of it
  // (a label's text, or a small opaque one: what is typed still shows).
  var leavesField = function (a, e) {
    var passes = passing.has(a) || Array.prototype.some.call(P(e, 'labels') || [], function (label) {
      return label === a || C(label, 'contains', a);
    });
    if (!passes || !drawsBox(a))
      return passes;
    var field = boxOf(e);
    return area(cut(field, boxOf(a))) < area(field) / 2;
  };
  // What hides the field at the middle of what of it the band of the window (its top and
  // bottom) shows; null when nothing does. A field whose middle lies outside the window shows
  // at most a sliver at its edge: the document hides it.
  var coverIn = function (e, band) {
    var r = boxOf(e);
    var middleX = (r.left + r.right) / 2, middleY = (r.top + r.bottom) / 2;
    if (middleX < 0 || middleY < 0 || middleX >= viewWidth || middleY >= viewHeight)
      return document;
    var shown = cut(r, { left: 0, top: band.top, right: viewWidth, bottom: band.bottom });
    if (tooSmall(shown))
      return document;
    var stack = elementsAt.call(document, (shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    for (var i = 0; i < stack.length && stack[i] !== e; ++i) {
      if (!leavesField(stack[i], e))
        return stack[i];
    }
    return i < stack.length ? null : document;
  };
  // Stays where it is in the window when the page under it scrolls.
  var heldInWindow = function (a) {
    for (; a; a = drawnParentOf(a)) {
      var position = styleOf(a).position;
      if (makesBox(a) && (position === 'fixed' || position === 'sticky'))
        return true;
    }
    return false;
  };
  // The looks at the fields scroll the page and the boxes in it; all go back where they were.
  var kept = new Map(); // element -> [scrollLeft, scrollTop]
  var keepScroll = function (e) {
    for (var a = drawnParentOf(e); a; a = drawnParentOf(a)) {
      if (!kept.has(a))
        kept.set(a, [scrollLeft.get.call(a), scrollTop.get.call(a)]);
    }
  };
  var scrollBack = function () {
    kept.forEach(function (at, a) {
      scrollLeft.set.call(a, at[0]);
      scrollTop.set.call(a, at[1]);
    });
    window.scrollTo(scrollX, scrollY);
  };
  // Scrolls the boxes around the field, the innermost first, then the window (unless the
  // field is fixed to it), until its middle is at the middle of the band, or as near as they go.
  var moveInto = function (e, band) {
    var r = boxOf(e);
    var left = (r.top + r.bottom) / 2 - (band.top + band.bottom) / 2;
    var pinned = heldInWindow(e);
    for (var a = drawnParentOf(e); a && Math.abs(left) >= 1; a = drawnParentOf(a)) {
      var overflow = styleOf(a).overflowY;
      var scroller = a === page || a === windowBox ? !pinned && windowScroller
          : (overflow === 'auto' || overflow === 'scroll') && a;
      if (!scroller)
        continue;
      var unit = scrollUnit(scroller), before = scrollTop.get.call(scroller);
      scrollTop.set.call(scroller, before + left / unit);
      left -= (scrollTop.get.call(scroller) - before) * unit;
      if (styleOf(a).position === 'fixed')
        break; // nothing further out moves it
    }
  };
  // On top where it lies, or once scrolled into the middle of the window; a bar held in the
  // window (a header, a cookie bar, a chat button) hides only the band it lies in, so the
  // field is tried in what of the window it leaves.
  var onTop = function (e) {
    var band = { top: 0, bottom: viewHeight };
    if (!coverIn(e, band))
      return true;
    keepScroll(e);
    intoView.call(e, { block: 'center', inline: 'center' });
    for (var tries = 0; tries < 4; ++tries) {
      var cover = coverIn(e, band);
      if (!cover)
        return true;
      if (cover === document || !heldInWindow(cover))
        return false;
      var bar = boxOf(cover);
      band = bar.top - band.top >= band.bottom - bar.bottom ? { top: band.top, bottom: Math.min(band.bottom, bar.top) }
                                                            : { top: Math.max(band.top, bar.bottom), bottom: band.bottom };
      if (band.bottom - band.top < minimumSide)
        return false;
      moveInto(e, band);
    }
    return false;
  };
  // Wherever it lies: not rendered, filtered or masked, or its text not standing out.
  var unseen = function (e) {
    var style = styleOf(e);
    var outer = around(drawnParentOf(e));
    if (typeof e.checkVisibility === 'function' && !e.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true }))
      return true;
    return outer.veiled || veils(style) || contrast(e, style, outer) < minimumContrast;
  };
  // Of a field not on top: an element of the page lies over it where it lies now, rather than
  // the window leaving it out.
  var coveredNow = function (e) {
    var cover = coverIn(e, { top: 0, bottom: viewHeight });
    return !!cover && cover !== document;
  };

  var elements = Array.prototype.slice.call(C(document, 'querySelectorAll', 'input,textarea,select,li,div,td,form'));
  window.velloricElements = elements;
  var tags = elements.map(tagOf);
  var isRead = function (tag) { return tag === 'li' || tag === 'div' || tag === 'td'; };
  var reach = phrases.reduce(function (longest, p) { return Math.max(longest, p.length); }, 1) - 1;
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
  var nothingShown = summary('', []);
  // The text a user sees of an element: none of one that is not rendered, faded out, folded
  // away or clipped to nothing (by itself or by an element around it), nor the markup of a
  // list's options or of a text area's first value; none of its own text while its visibility
  // hides it, though an element inside it may show again.
  var summarize = function (node) {
    var outer = around(node);
    var tag = tagOf(node);
    if (outer.hides || outer.shut || tag === 'select' || tag === 'textarea')
      return nothingShown;
    var textShown = styleOf(node).visibility === 'visible';
    var hits = [];
    var pieces = [];
    for (var c = firstChildOf.call(node); c; c = nextSiblingOf.call(c)) {
      var type = nodeTypeOf.call(c);
      if (type === Node.TEXT_NODE) {
        if (textShown)
          pieces.push(dataOf.call(c).replace(/[ \t\n\r\f]+/g, ' '));
      } else if (type === Node.ELEMENT_NODE) {
        var style = styleOf(c);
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
  elements.forEach(function (e, i) {
    if (isRead(tags[i]) && !found.has(e))
      visit(e);
  });

  var indexOf = new Map();
  elements.forEach(function (e, i) { indexOf.set(e, i); });
  var targets = new Map(); // form -> the address it sends to
  var formTarget = function (form) {
    var t = targets.get(form);
    if (t === undefined)
      targets.set(form, t = velloricAddress(attributeOf.call(form, 'action')));
    return t;
  };
  var strict = [];
  var read = elements.map(function (e, index) {
    var attributes = {};
    var list = attributesOf.call(e);
    for (var i = 0; i < list.length; ++i)
      attributes[list[i].name.toLowerCase()] = list[i].value;
    var tag = tags[index];
    var r = { tag: tag, attributes: attributes, className: classNameOf.call(e), value: '', checked: false, phrases: [],
              optionTexts: [], selectedIndex: -1, hidden: false, obscured: false, covered: false, disabled: false,
              formAction: '', form: -1 };
    if (tag === 'form') {
      r.form = index;
      r.formAction = formTarget(e);
    } else if (tag === 'input' || tag === 'textarea' || tag === 'select') {
      var form = e.form;
      if (form instanceof HTMLFormElement) {
        r.form = indexOf.has(form) ? indexOf.get(form) : -1;
        r.formAction = tag === 'input' && hasAttributeOf.call(e, 'formaction')
            ? velloricAddress(attributeOf.call(e, 'formaction')) : formTarget(form);
      }
      r.hidden = hidden(e) && !(isBox(e, tag) && labelShown(e));
      r.disabled = C(e, 'matches', ':disabled'); // also inside a disabled fieldset
      if (!r.hidden && takesText(e, tag))
        strict.push(r, e);
      if (tag === 'select') {
        r.optionTexts = Array.prototype.map.call(e.options, function (o) { return o.text; });
        r.selectedIndex = e.selectedIndex;
      } else {
        r.value = e.value;
        r.checked = !!e.checked;
      }
    } else if (found.has(e)) {
      found.get(e).forEach(function (hit, i) { if (hit) r.phrases.push(i); });
    }
    return r;
  });
  // Scrolling moves the boxes the cheaper tests measured: these come after them all.
  if (strict.length > 0) {
    takePointer();
    try {
      for (var s = 0; s < strict.length; s += 2) {
        var seen = !unseen(strict[s + 1]);
        strict[s].obscured = !seen || !onTop(strict[s + 1]);
        strict[s].covered = seen && strict[s].obscured && coveredNow(strict[s + 1]);
      }
    } finally {
      givePointerBack();
      scrollBack();
    }
  }
  // How the browser came to the page, and the page's entry in its history: read from the
  // browser's own objects, which no named element stands in for.
  var visit = C(performance, 'getEntriesByType', 'navigation')[0];
  var navigation = Object.getOwnPropertyDescriptor(window, 'navigation');
  var entry = navigation && navigation.get ? P(navigation.get.call(window), 'currentEntry') : null;
  var arrival = visit ? P(visit, 'type') : 'navigate';
  return { location: location.href, // an own property no element can shadow
           elements: read, shownAgain: arrival === 'back_forward' || arrival === 'reload',
           historyEntry: entry ? P(entry, 'id') : '' };
})
)JS";

    // Arguments: kind, element index (-1 the document), value (for a click the address of the
    // directory whose site its form may send to), option. Answers "ok"; for a click, the number
    // of sink calls it caused and, for a click on a button that sends a form, what became of
    // the form: "sent", "elsewhere" (not clicked, or stopped, for it now sends to another
    // site), "stopped" (by a script of the page), "invalid" (the browser's check of its fields
    // refused it: the names of those `required` and left empty and of those `refused` for their
    // value) or "none" (no form set out); "" for a click on anything else; "not done: "
    // and the reason when it did nothing; anything else is the reason it failed.
    const char* const stepScript = R"JS(
(function (kind, index, value, option) {
  var P = velloricProperty, C = velloricCall;
  // Each document has its own isolated world: without the list, the page has changed.
  if (!window.velloricElements)
    return 'changed';
  var e = index < 0 ? document : window.velloricElements[index];
  if (!e || (index >= 0 && !P(e, 'isConnected')))
    return 'not done: The page has no element ' + index + '.';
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
    // A request of the page's scripts that carries the longest text written sends the form.
    var written = value.trim();
    if (written.length > (window.velloricArticle || '').length)
      window.velloricArticle = written;
    return 'ok';
  case 'tick':
    C(e, 'setAttribute', 'value', '1');
    // A click ticks it, so that the page's own click, input and change handlers run (many
    // enable the form's fields there); a box already ticked is not unticked.
    if (!P(e, 'checked'))
      C(e, 'click');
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
      return { sinkCalls: 0, form: 'elsewhere' };
    // The browser sends a form once its `submit` event has gone through uncancelled; the
    // event comes only after its check of the form's fields passed, which tells each field it
    // refuses by an `invalid` event. Both are dispatched within the click.
    // The buttons the run presses to send a form; a click elsewhere only puts the cursor there.
    var sendsForm = P(e, 'tagName').toLowerCase() === 'input' && /^(submit|image|button|hidden)$/.test(P(e, 'type'));
    var submits = [], invalid = [], turnedAway = false;
    var check = function (event) {
      if (submits.indexOf(event) < 0)
        submits.push(event);
      if (!staysOnSite(velloricTarget(event.submitter || event.target))) {
        turnedAway = true;
        event.preventDefault();
      }
    };
    var refused = function (event) { invalid.push(event.target); };
    // First and last to see the form go: before the page's handlers and after them.
    window.addEventListener('submit', check, true);
    window.addEventListener('submit', check, false);
    window.addEventListener('invalid', refused, true);
    // From the first click on, the program hears of each request of the page's scripts once
    // its answer is in: when it started, and from when the page could read the answer (its
    // first byte; its end where the site does not tell that). A script that sends the form that
    // way may write the answer into the page.
    if (!window.velloricAnswers) {
      window.velloricAnswers = new PerformanceObserver(function (list) {
        list.getEntries().forEach(function (entry) {
          if (window.velloricSink && /^(fetch|xmlhttprequest|beacon)$/.test(entry.initiatorType))
            window.velloricSink.requestAnswered(entry.name, entry.startTime, entry.responseStart || entry.responseEnd);
        });
      });
      window.velloricAnswers.observe({ entryTypes: ['resource'] });
    }
    // The page's text is watched afresh from this click's first request that carries the article.
    window.velloricStopWatchingText();
    window.velloricSinkCalls = 0;
    window.velloricClicking = e; // the program's own click reaches the sink, untrusted as it is
    try {
      C(e, 'click');
    } finally {
      window.velloricClicking = null;
      window.removeEventListener('submit', check, true);
      window.removeEventListener('submit', check, false);
      window.removeEventListener('invalid', refused, true);
    }
    var sent = submits.some(function (event) { return !event.defaultPrevented; });
    var form = !sendsForm ? '' : sent ? 'sent' : turnedAway ? 'elsewhere' : submits.length > 0 ? 'stopped'
        : invalid.length > 0 ? 'invalid' : 'none';
    // A field by the words its label gives it, without those of the fields inside the label,
    // else by its name.
    var textOf = function (node) {
      var text = '';
      for (var c = P(node, 'firstChild'); c; c = P(c, 'nextSibling')) {
        var nodeType = P(c, 'nodeType');
        if (nodeType === Node.TEXT_NODE)
          text += P(c, 'data');
        else if (nodeType === Node.ELEMENT_NODE && !/^(input|select|textarea|button|script|style)$/i.test(P(c, 'tagName')))
          text += textOf(c);
      }
      return text;
    };
    var nameOf = function (field) {
      var labels = P(field, 'labels');
      var label = labels && labels.length > 0 ? textOf(labels[0]) : '';
      // "Phone number: *" names the field "Phone number".
      label = label.replace(/\s+/g, ' ').replace(/^[\s*:]+|[\s*:]+$/g, '');
      return label || C(field, 'getAttribute', 'name') || C(field, 'getAttribute', 'id') || '';
    };
    var required = [], refusedFields = [];
    invalid.forEach(function (field) {
      var validity = P(field, 'validity');
      var list = validity && validity.valueMissing ? required : refusedFields;
      var name = nameOf(field);
      if (list.indexOf(name) < 0)
        list.push(name);
    });
    return { sinkCalls: window.velloricSinkCalls, form: form, required: required, refused: refusedFields };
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

    // Qt WebEngine ships the channel's client library as this resource, and setupScript needs its
    // QWebChannel class before it runs. A failure here propagates out of the LivePage constructor.
    QString channelLibrary()
    {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!file.open(QIODevice::ReadOnly))
            throw Failure(QStringLiteral("The web channel script is missing."));
        return QString::fromUtf8(file.readAll());
    }

    // Turns a script's array (the option texts of a list, or the field names from a click's
    // answer) into strings, item by item.
    QStringList strings(const QVariant& list)
    {
        QStringList out;
        for (const QVariant& item : list.toList())
            out.append(item.toString());
        return out;
    }

    // Rebuilds one entry of the snapshot script's `elements` array. A key that is absent yields
    // Qt's default (empty text, false, 0), and the script always sets every key.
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
        // The script answers with indexes into the phrase list that snapshot() passed to it, which
        // is ResultText::all() in the same order. Indexes [0, 2] therefore add the first and third
        // of those texts, and an index beyond the list adds an empty text.
        for (const QVariant& phrase : map.value(QStringLiteral("phrases")).toList())
            element.phrases.append(ResultText::all().value(phrase.toInt()));
        element.optionTexts = strings(map.value(QStringLiteral("optionTexts")));
        element.selectedIndex = map.value(QStringLiteral("selectedIndex")).toInt();
        element.hidden = map.value(QStringLiteral("hidden")).toBool();
        element.obscured = map.value(QStringLiteral("obscured")).toBool();
        element.covered = map.value(QStringLiteral("covered")).toBool();
        element.disabled = map.value(QStringLiteral("disabled")).toBool();
        element.formAction = map.value(QStringLiteral("formAction")).toString();
        // The index, within the same element list, of the form the element belongs to (or that it
        // is itself); -1 when there is none or when the form was not among the elements read.
        element.form = map.value(QStringLiteral("form")).toInt();
        return element;
    }

    // These names are the cases of stepScript's switch. An empty name reaches the script's default
    // case, and apply() then throws its "Unknown step" text as a Failure.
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

// Tells whether the page started loading a page of the directory's site since it was asked to
// watch (a form the browser sent, or any page of the site the page went to), and the port
// whenever the page starts loading any page: the document it watched is going. A navigation the
// browser refused never asks for its page.
class PageLoads final : public QWebEngineUrlRequestInterceptor {
public:
    // The page is the parent, so the interceptor lives as long as the page does. The port is held
    // through a QPointer, so a port that has gone is no longer told of loads.
    PageLoads(QWebEnginePage* page, LivePage* port)
        : QWebEngineUrlRequestInterceptor(page)
        , m_port(port)
    {
    }

    // Called for each click step: it resets the flag, so that only a load that starts after this
    // click counts as the click's send.
    void watch(const QUrl& site)
    {
        m_site = site;
        m_pageLoad = false;
    }
    // True once a main-frame request to the watched site has been seen since the last watch. It
    // stays true until the next watch, and endWatch does not clear it.
    bool pageLoad() const { return m_pageLoad; }

    // Only top-level navigations count. Images, frames and script requests go to the main frame's
    // document, and the script sink tells of those.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        // The flag only ever turns on, so a later load to another site does not undo the first one
        // that reached the directory's site.
        m_pageLoad = m_pageLoad || isOnDirectorySite(info.requestUrl(), m_site);
        // Any top-level load, whatever its site, means the watched document is leaving, so what
        // was watched of it is dropped. A late answer or text change from that document is then
        // ignored.
        if (m_port)
            m_port->forgetClick();
    }

private:
    // Null once the port is destroyed, which makes the forgetClick call above a no-op.
    QPointer<LivePage> m_port;
    // The directory address that watch() was given.
    QUrl m_site; // none: nothing is watched
    bool m_pageLoad = false;
};

// The port owns the sink, and the web channel exposes it to the page's isolated world under the
// name "clickSink".
ClickSink::ClickSink(LivePage* port)
    : QObject(port)
    , m_port(port)
{
}

// Reached from the hook that stepScript's "hook" step adds. It fires for a trusted click by the
// user, or for the program's own click while `velloricClicking` marks its element.
void ClickSink::click()
{
    // Called by page script over the channel: nothing above it would catch a failure.
    atErrorBoundary(QStringLiteral("HTML_Click"), [this] {
        // The count is raised before the signal goes out: settleClick waits until this count
        // reaches the number of sink calls the click script reported.
        ++m_port->m_sinkCalls;
        emit m_port->clicked();
    });
}

// The document number comes from the `velloricDocument` that currentDocument() stored in that
// document's isolated world. setupScript calls this only for a trusted submit made during user
// activation.
void ClickSink::userSent(int document)
{
    atErrorBoundary(QStringLiteral("HTML_Click"), [this, document] { emit m_port->userSent(document); });
}

// These may show the answer, which runs the form filling: nothing above them would catch a
// failure either.
void ClickSink::articleSent(const QString& address, bool beacon, double at)
{
    // Converts the address into a QUrl for the port, which matches article requests by address
    // without their fragment.
    atErrorBoundary(QStringLiteral("HTML_DownloadComplete"),
        [this, &address, beacon, at] { m_port->articleSent(QUrl(address), beacon, at); });
}

// Both times are `performance.now()` values of the same document, so they compare with the `at`
// given to articleSent.
void ClickSink::requestAnswered(const QString& address, double startedAt, double at)
{
    atErrorBoundary(QStringLiteral("HTML_DownloadComplete"),
        [this, &address, startedAt, at] { m_port->requestAnswered(QUrl(address), startedAt, at); });
}

// Any change of the rendered text while it is watched, timed on the document's own clock.
void ClickSink::textChanged(double at)
{
    atErrorBoundary(QStringLiteral("HTML_DownloadComplete"), [this, at] { m_port->textChanged(at); });
}

// Builds the port around an existing page. The page is not owned, and m_page goes null if it is
// destroyed, which runScript turns into a Failure.
LivePage::LivePage(QWebEnginePage* page, QObject* parent)
    : PagePort(parent)
    , m_page(page)
    , m_channel(new QWebChannel(this))
    , m_loads(new PageLoads(page, this))
    , m_answerDue(new QTimer(this))
{
    // From here on, each main-frame request of this page goes through PageLoads::interceptRequest.
    page->setUrlRequestInterceptor(m_loads);
    // The name must match `channel.objects.clickSink` in setupScript.
    m_channel->registerObject(QStringLiteral("clickSink"), new ClickSink(this));
    // The channel transport is offered only in the isolated world, so the page's main-world
    // scripts cannot call the sink.
    page->setWebChannel(m_channel, world);
    // One answer deadline per watched click, started by the first article request (articleSent)
    // and stopped by watchClick and endWatch.
    m_answerDue->setSingleShot(true);
    // On timeout, answerDue runs inside an error boundary, since nothing above a timer slot would
    // catch a failure.
    connect(m_answerDue, &QTimer::timeout, this,
        [this] { atErrorBoundary(QStringLiteral("HTML_DownloadComplete"), [this] { answerDue(); }); });
    // The event by which the page's own world tells the isolated one of its requests: a name
    // the page cannot guess.
    QByteArray token(16, Qt::Uninitialized);
    // Sixteen random bytes, filled as four 32-bit words from the system generator. Their hex form
    // gives a 32-character suffix that is new for every port.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), token.size() / 4);
    // The quotes make the name a JavaScript string literal, so it can be passed straight as the
    // argument of both scripts' wrapping functions.
    const QString requestEvent = QStringLiteral("\"velloric-%1\"").arg(QString::fromLatin1(token.toHex()));
    // Each script is injected at document creation, ahead of the page's own scripts, and only into
    // the top frame. Forms and requests inside frames are therefore not seen by these hooks.
    const auto script = [&](const char* name, quint32 worldId, const QString& source) {
        QWebEngineScript added;
        added.setName(QString::fromLatin1(name));
        added.setWorldId(worldId);
        added.setInjectionPoint(QWebEngineScript::DocumentCreation);
        added.setRunsOnSubFrames(false);
        added.setSourceCode(source);
        page->scripts().insert(added);
    };
    // The channel library comes first because setupScript constructs a QWebChannel as soon as it
    // runs. The setup function is then called with the event name.
    script("velloric-click-sink", world,
        channelLibrary() + QString::fromUtf8(setupScript) + QLatin1Char('(') + requestEvent + QStringLiteral(");"));
    // The request wrappers must be in the main world, because that is where the page's scripts
    // call fetch, XMLHttpRequest and sendBeacon. The only thing shared with the isolated world is
    // the event name.
    script("velloric-requests", QWebEngineScript::MainWorld,
        QString::fromUtf8(requestsScript) + QLatin1Char('(') + requestEvent + QStringLiteral(");"));
    // Without a WebBrowser for this page, no HTTP error is ever reported to the form filling.
    if (WebBrowser* browser = WebBrowser::of(page)) {
        // `read` is true when the load that failed is the one that the last snapshot recorded in
        // m_loadRead, meaning a run has already read that page.
        connect(browser, &WebBrowser::HttpError, this,
            [this](int status, int load) { emit httpErrorKnown(status, load == m_loadRead); });
    }
}

// Runs `script` in the isolated world and waits until it answers, turning a timeout, a stopped
// wait or a missing page into exceptions. A script that throws answers with an empty variant, and
// callers tell that apart by the shape of the answer.
QVariant LivePage::runScript(const QString& script)
{
    if (!m_page)
        throw Failure(QStringLiteral("The page is gone."));
    bool done = false;
    QVariant result;
    // The flag outlives this call when the page answers late.
    auto answered = std::make_shared<bool>(false);
    // The callback writes into this frame's locals. Once the call has returned, the shared flag
    // makes a late callback return before it touches them.
    m_page->runJavaScript(script, world, [&, answered](const QVariant& value) {
        if (*answered)
            return;
        result = value;
        done = true;
    });
    // The wait ends when the answer has arrived, when it is stopped, or when scriptWaitMs runs
    // out. It may also end early if the page is destroyed.
    const WaitEnd end = waitWhile([&] { return !done; }, scriptWaitMs, m_page);
    *answered = true;
    // A stopped wait is passed on as WaitStopped rather than a Failure, so callers can tell it
    // apart from a broken page.
    if (end.stopped)
        throw WaitStopped();
    // The message gives whole seconds: a wait of 7500 ms would read "7 seconds".
    if (!end.idle)
        throw Failure(QStringLiteral("The page %1 did not answer within %2 seconds.")
                          .arg(m_page->url().toString())
                          .arg(scriptWaitMs / 1000));
    return result;
}

bool LivePage::isSinkConnected()
{
    // True once setupScript's channel callback has run in the current document. A document that
    // has just been created may not have the sink yet.
    return runScript(QStringLiteral("!!window.velloricSink")).toBool();
}

// Reads the whole page through the snapshot script. The readers go first because the snapshot
// script calls velloricProperty and velloricCall, which they define in the same run.
PageSnapshot LivePage::snapshot()
{
    // The phrases travel as a compact JSON array literal, so no phrase text can alter the script
    // around it. Their order fixes the meaning of the indexes that elementFrom reads back.
    const QString phrases = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(ResultText::all())).toJson(QJsonDocument::Compact));
    const QVariant answer = runScript(QString::fromUtf8(readersScript) + QString::fromUtf8(snapshotScript)
        + QLatin1Char('(') + phrases + QLatin1Char(')'));
    // The script answers nothing when the page broke it.
    const QVariantMap map = answer.toMap();
    // Every successful answer has a location. Anything without one is treated as a page that could
    // not be read, which is the exception FormFilling::read counts as such.
    if (!map.contains(QStringLiteral("location")))
        throw Failure(
            QStringLiteral("The page %1 could not be read.").arg(m_page ? m_page->url().toString() : QString()));
    PageSnapshot page;
    page.location = map.value(QStringLiteral("location")).toString();
    page.shownAgain = map.value(QStringLiteral("shownAgain")).toBool();
    page.historyEntry = map.value(QStringLiteral("historyEntry")).toString();
    // Elements keep the script's order, so the index of an element here is the index that apply()
    // later passes to stepScript, which looks it up in `velloricElements`.
    for (const QVariant& element : map.value(QStringLiteral("elements")).toList())
        page.elements.append(elementFrom(element.toMap()));
    // Read once the page has answered: the engine tells the status as the load ends, mostly
    // before that; a page whose load is still under way tells none.
    if (WebBrowser* browser = m_page ? WebBrowser::of(m_page) : nullptr) {
        // The browser's current error status and load count are taken after the script answered.
        // The count marks which load this snapshot saw, for the HttpError connection in the
        // constructor.
        page.httpErrorStatus = browser->httpErrorStatus();
        m_loadRead = browser->loads();
    }
    return page;
}

// Hands the rule for allowed form submissions to the browser of this page. Without a WebBrowser,
// the rule is not set.
void LivePage::checkFormSubmissions(const FormCheck& allowed)
{
    if (WebBrowser* browser = m_page ? WebBrowser::of(m_page) : nullptr)
        browser->setFormCheck(allowed);
}

// Returns the number of the document shown now, kept in that document's isolated world. A document
// that has no number yet takes the next one; one that already has a number keeps it across calls.
int LivePage::currentDocument()
{
    // The isolated world starts afresh with every document: a number kept there is that
    // document's own. A page that has shown the answer to its form in itself is numbered anew,
    // as a page after the one that sent the form.
    const int next = newDocumentNumber();
    // Normally the number is assigned only when missing. After an answer shown in place, it is
    // overwritten, so the page that answers counts as a later document than the one whose form was
    // sent. Document 5 showing its answer would thus read as the new number next.
    const QVariant number
        = runScript((m_answerShown ? QStringLiteral("window.velloricDocument = %1")
                                   : QStringLiteral("window.velloricDocument || (window.velloricDocument = %1)"))
                        .arg(next));
    // A missing, non-numeric or non-positive answer means the script did not run in a usable
    // document.
    if (!number.canConvert<int>() || number.toInt() <= 0)
        throw Failure(QStringLiteral("The page has no number."));
    // Cleared only after a number was read: if this call throws, the next call still renumbers the
    // document.
    m_answerShown = false;
    return number.toInt();
}

// Applies one plan step through stepScript and maps its answer onto either a normal return or one
// of several exceptions.
void LivePage::apply(const PageStep& step)
{
    // The arguments as JSON, so no text of the step can change what the script does.
    const QJsonArray arguments { kindName(step.kind), step.element, step.value, step.option };
    // The brackets of the JSON array are dropped, so its items become the argument list. A click
    // on element 3 with option 0 becomes ("click",3,"<directory address>",0).
    const QString list = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)); // "[...]"
    const QString call = QString::fromUtf8(readersScript) + QString::fromUtf8(stepScript) + QLatin1Char('(')
        + list.mid(1, list.size() - 2) + QLatin1Char(')');
    // Taken before the script runs, because sink calls caused by the click may arrive over the
    // channel while it runs.
    const int sinkCallsBefore = m_sinkCalls;
    // What a click's form led to comes a moment after the click's script has answered, or even
    // while it runs.
    if (step.kind == PageStep::Kind::Click)
        watchClick(QUrl(step.value));
    const QVariant answer = runScript(call);
    // Only a click answers with an object. That includes the early "elsewhere" answer, which
    // settleClick turns into FormNotSent.
    if (answer.typeId() == QMetaType::QVariantMap) {
        settleClick(answer.toMap(), sinkCallsBefore);
        return;
    }
    const QString text = answer.toString();
    // The element list is missing from the isolated world, which means a new document replaced the
    // one that was read.
    if (text == QLatin1String("changed"))
        throw PageChanged(QStringLiteral("The page has changed."));
    const QLatin1String notDone("not done: ");
    // The element has gone or is detached from the document, and the step did nothing.
    if (text.startsWith(notDone))
        throw StepNotApplied(text.mid(notDone.size()));
    // Any other text, such as "The list has no option 4.", is the script's reason for failing.
    if (text != QLatin1String("ok"))
        throw Failure(text);
}

// Finishes a click. It waits for the click's sink calls, then either returns (no form was
// involved, the form was sent, or a send was seen later) or throws FormNotSent with the reason.
void LivePage::settleClick(const QVariantMap& answer, int sinkCallsBefore)
{
    // A click's sink calls travel over the channel; wait until the program has seen them.
    const int sinkCalls = answer.value(QStringLiteral("sinkCalls")).toInt();
    // With 2 sink calls counted before and 1 reported by the script, the wait lasts until the port
    // has counted 3.
    const int expected = sinkCallsBefore + sinkCalls;
    const WaitEnd end = waitWhile([&] { return m_sinkCalls < expected; }, scriptWaitMs, this);
    if (end.stopped)
        throw WaitStopped();
    // The calls did not arrive within scriptWaitMs. This is a failure of the run, not a form that
    // went unsent.
    if (!end.idle)
        throw Failure(QStringLiteral("The click did not reach the program."));
    const QString form = answer.value(QStringLiteral("form")).toString();
    // Only a click whose form set out and was not sent by the browser is watched further.
    if (form.isEmpty() || form == QLatin1String("sent") || form == QLatin1String("elsewhere"))
        endWatch();
    if (form == QLatin1String("elsewhere"))
        throw FormNotSent(FormNotSent::Why::SendsElsewhere);
    if (form.isEmpty() || form == QLatin1String("sent"))
        return;
    // No form went through its submit event, but a script of the page may send one itself:
    // form.submit() skips the event and the check of the fields, and a script that stopped the
    // event may send the form's values by a request of its own, often only after a check with
    // another site or a pause. A form the browser's check refused, or that no submit event set
    // out for, is sent at once if at all; one a script stopped is waited for as long as the answer
    // to a sent form. A load the click sink started is the program's own. A send that comes
    // later still shows its answer (see watchClick).
    if (sinkCalls == 0 && sentWithin(form == QLatin1String("stopped") ? answerWaitMs() : sendWaitMs)) {
        // A send was seen. If it was made by script requests, this waits for their answer to be
        // written in place. If it was a page load, this returns at once and the run reads the new
        // page.
        awaitAnswerInPlace();
        return;
    }
    if (form == QLatin1String("stopped"))
        throw FormNotSent(FormNotSent::Why::StoppedByPage);
    if (form == QLatin1String("invalid"))
        throw FormNotSent(FormNotSent::Why::FieldsInvalid, strings(answer.value(QStringLiteral("required"))),
            strings(answer.value(QStringLiteral("refused"))));
    // "none": the button set out no form, and nothing was sent within the wait.
    throw FormNotSent(FormNotSent::Why::NothingSent);
}

// Read from the settings each time, so a change applies from the next watch on.
int LivePage::answerWaitMs()
{
    return Settings::waitMs(Settings::Key::LateResultWaitSeconds);
}

// Either a top-level load of the directory's site has started since the watch, or a script request
// on that site has carried the article.
bool LivePage::sent() const
{
    return (m_loads && m_loads->pageLoad()) || !m_articleRequests.isEmpty();
}

// Waits up to `ms` for a send, then checks once more, so a send that lands just as the wait ends
// still counts.
bool LivePage::sentWithin(int ms)
{
    const WaitEnd sending = waitWhile([this] { return !sent(); }, ms, this);
    if (sending.stopped)
        throw WaitStopped();
    return sent();
}

// Waits until the answer is shown, or until the deadline that the first article request started
// has passed.
void LivePage::awaitAnswerInPlace()
{
    // An inactive timer reports -1 as its remaining time. That becomes 0, so with no article
    // request there is no wait.
    const WaitEnd end = waitWhile([this] { return awaitsAnswer(); }, std::max(0, m_answerDue->remainingTime()), this);
    if (end.stopped)
        throw WaitStopped();
    // If the wait ended before the timer fired, answerDue runs here, so the outcome is settled
    // before the click returns either way.
    if (awaitsAnswer())
        answerDue(); // the wait ran out a moment before the timer
}

// Called by the interceptor for every top-level load: the watched document is leaving, so the
// watch ends. The text watch is stopped in the page only when a click was being watched.
void LivePage::forgetClick()
{
    if (!m_watched.isEmpty())
        stopWatchingText();
    endWatch();
}

// Starts watching the click that apply() is about to make. All state from an earlier click is
// reset, and the deadline is cleared until this click's first article request.
void LivePage::watchClick(const QUrl& directory)
{
    if (m_loads)
        m_loads->watch(directory);
    m_watched = directory;
    m_articleRequests.clear();
    m_textChangedAt = -1;
    m_pastDue = false;
    // The timer is stopped so that a deadline left over from the previous click cannot fire into
    // this one.
    m_answerDue->stop();
}

// Stops taking article requests, answers and text changes for the click, and cancels the deadline.
// The requests recorded so far, and the interceptor's flag, are kept: sent() still reflects what
// happened.
void LivePage::endWatch()
{
    m_watched.clear();
    m_answerDue->stop();
}

// True between the first article request of a watched click and either its answer being shown or
// its deadline passing.
bool LivePage::awaitsAnswer() const
{
    return !m_watched.isEmpty() && !m_articleRequests.isEmpty() && !m_pastDue;
}

// Records a request that carried the article, as long as a click is watched and the request goes
// to the directory's site.
void LivePage::articleSent(const QUrl& address, bool beacon, double at)
{
    // Without its fragment, the same request address always maps to one entry.
    const QUrl request = address.adjusted(QUrl::RemoveFragment);
    // Only the first request to each address is kept, so its earlier send time is the one that
    // later answers are checked against.
    if (m_watched.isEmpty() || !isOnDirectorySite(request, m_watched) || m_articleRequests.contains(request))
        return;
    // The first article request of a click starts the deadline, and later ones do not extend it.
    if (m_articleRequests.isEmpty())
        m_answerDue->start(answerWaitMs());
    m_articleRequests.insert(request, { at, beacon, std::nullopt });
}

// Matches a resource-timing entry to a recorded article request by its address without the
// fragment. Only the first fitting answer is kept for each request.
void LivePage::requestAnswered(const QUrl& address, double startedAt, double at)
{
    // An answer to a request that started before the one that carried the article is not its.
    const auto request = m_articleRequests.find(address.adjusted(QUrl::RemoveFragment));
    // An answer whose request started before the article was sent belongs to an earlier request to
    // the same address. For example, with a send at 1200 ms, an entry that started at 900 ms is
    // skipped.
    if (m_watched.isEmpty() || request == m_articleRequests.end() || request->answeredAt || startedAt < request->sentAt)
        return;
    request->answeredAt = at;
    showAnswerOnceWritten();
}

// Only the latest change is kept, and only it is compared against answer times.
void LivePage::textChanged(double at)
{
    m_textChangedAt = at;
    showAnswerOnceWritten();
}

// Shows the answer once the page's text has changed at or after a request's answer arrived. A
// beacon gets no answer the page could read, so for a beacon the send time is the bar instead.
void LivePage::showAnswerOnceWritten()
{
    // The page writes an answer once it has it; it never has a beacon's.
    const bool written
        = std::any_of(m_articleRequests.cbegin(), m_articleRequests.cend(), [this](const ArticleRequest& r) {
              // A request sent at 1200, answered at 1500, with a text change at 1620 counts as
              // written, since 1620 ≥ 1500. A change at 1400 would not count, and neither would
              // any request that has no answer yet.
              return r.answeredAt && m_textChangedAt >= (r.beacon ? r.sentAt : *r.answeredAt);
          });
    // After endWatch or forgetClick, a late change or answer shows nothing.
    if (!m_watched.isEmpty() && written)
        showAnswer();
}

// The deadline has passed: the click is no longer awaited. If an article request was answered,
// that answer is taken as shown even without a text change. Otherwise nothing is emitted, and the
// run's wait ends with no answer.
void LivePage::answerDue()
{
    m_pastDue = true;
    const bool answered = std::any_of(m_articleRequests.cbegin(), m_articleRequests.cend(),
        [](const ArticleRequest& r) { return r.answeredAt.has_value(); });
    if (!m_watched.isEmpty() && answered)
        showAnswer();
}

// Ends the watch before the signal is emitted, so a second change or the deadline cannot emit it
// again. The flag makes the next currentDocument give the page a new number.
void LivePage::showAnswer()
{
    stopWatchingText();
    endWatch();
    m_answerShown = true;
    emit answeredInPlace();
}

// Sent without waiting for a reply. The guard in the script covers a document where setupScript
// has not defined the function.
void LivePage::stopWatchingText()
{
    if (m_page)
        m_page->runJavaScript(QStringLiteral("window.velloricStopWatchingText && velloricStopWatchingText()"), world);
}

} // namespace Autofill
