#pragma once

#include "platform/Failure.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace Autofill {

// The form filling works on a page through this port: it takes a snapshot of the elements it
// looks at, then applies steps to them. One port is the live page of the browser, another a
// parsed HTML text; both pass the same contract test.

// One element of the page, as the form filling reads it.
struct PageElement {
    QString tag; // lower case: "input", "textarea", "select", "li", "div", "td" or "form"
    QMap<QString, QString> attributes; // names in lower case, values as the markup has them
    QString value; // the current value of an input or a text area, "" for other elements
    bool checked = false; // a check box's or a radio button's current state
    QString className;
    // Of the texts the result passes look for (ResultText::all()), those that the element's
    // rendered text holds, the text of the elements inside it included: only text a user sees,
    // none of an element that is not rendered or is hidden (display:none, the "hidden"
    // attribute, invisible, see-through, clipped to nothing), nor of a template, a script or a
    // style; a port that lays no page out goes by the markup. li, div and td only: the texts
    // themselves are not kept, since nested elements would copy them again and again.
    QStringList phrases;
    QStringList optionTexts; // a select's options, in order
    int selectedIndex = -1; // a select's chosen option; -1 when it has none
    // A field a user could not see and type into: hidden by style, by the "hidden" attribute
    // or by its type, see-through, too small, clipped away or off the page. Only input,
    // textarea and select elements say so. A check box or a radio button a user sees through
    // its own label (a styled box) is not hidden.
    bool hidden = false;
    // Of a field that takes text and is not hidden: a user would still not see what goes into
    // it. It is not rendered, or not on top where it lies (another element covers it), or it
    // is filtered or masked, or its text does not stand out from its background. Only a port
    // that lays the page out can tell.
    bool obscured = false;
    // Of an obscured field: only something on the page lies over it where it lies (a bar, a
    // banner, an overlay), even once scrolled to; closing that would show it.
    bool covered = false;
    // An input, text area or list that takes no input: disabled itself, or inside a disabled
    // fieldset (not in its first legend). The browser leaves it out of what its form sends.
    bool disabled = false;
    // The index of the form it belongs to (its own for a form); -1 outside a form.
    int form = -1;
    // The full address its form sends to (the element's own for a form, a button's own where
    // it has one); "" outside a form.
    QString formAction;

    QString attribute(const QString& lowerCaseName) const { return attributes.value(lowerCaseName); }
    bool shows(const QString& phrase) const { return phrases.contains(phrase); }
};

// The elements of the tags above in document order; an element's index is its handle in the
// steps. Other elements are not listed.
struct PageSnapshot {
    QString location; // the page's address
    QList<PageElement> elements;
    // The browser shows again a page of its history (back, forward or a reload), rather than
    // one that a link, a form, a script or a typed address led to.
    bool shownAgain = false;
    // The browser's own name for the page's entry in its history: the same when the entry is
    // shown again, never one the page's scripts chose. "" when the port cannot tell.
    QString historyEntry;
    // The HTTP error status (400 and up) the page came with; 0 when none, or when the port cannot
    // tell yet.
    int httpErrorStatus = 0;

    QList<int> byTag(const QString& tag) const;
};

// One change to the page. `element` is an index of the snapshot the step was planned on.
struct PageStep {
    enum class Kind {
        SetValue, // write `value` into the field
        // Tick a check box (value "1") as a click ticks it, so the page's own handlers run; a
        // box already ticked is left as it is.
        Tick,
        Select, // choose option `option` of a select
        // Click as a user would; a submit button submits its form. Where the form sends is
        // checked at the click: one that would leave the site of `value` (the directory's
        // address) is not sent. A click on an input of type submit, image, button or hidden
        // after which neither the browser nor, within the time it is given, a script of the page
        // sends a form fails with FormNotSent (a port with no browser tells only a form that
        // would leave the site). A script sends the form by loading a page of the site, or by a
        // request to the site (fetch, XMLHttpRequest, a beacon; not GET or HEAD) that carries
        // the article, the longest text written into the page: a request that carries none of
        // it (a tracker, an autosave, a check) sends no form.
        Click,
        HookClickSink, // from now on a click on the target emits PagePort::clicked
    };
    static constexpr int document = -1;

    Kind kind = Kind::SetValue;
    int element = document; // the document itself for HookClickSink
    QString value;
    int option = -1;

    PageStep() = default;
    PageStep(Kind kind, int element, const QString& value = {}, int option = -1)
        : kind(kind)
        , element(element)
        , value(value)
        , option(option)
    {
    }

    bool operator==(const PageStep&) const = default;
};

// A step that certainly did nothing: its element is gone, the page has changed, or its form
// would leave the site.
class StepNotApplied : public Failure {
public:
    using Failure::Failure;
};

// A click that the browser did not follow by sending a form: the browser's check of the form's
// fields refused it (`required`: the fields the page requires that were left empty; `refused`:
// those whose value the page does not accept; each by its label, else its name), a script of
// the page held it back and had not sent it by the end of the answer wait, it now sends to
// another site, or the click sent nothing at all. The page is still there, and may still send
// it (see PagePort::answeredInPlace).
class FormNotSent final : public StepNotApplied {
public:
    enum class Why { FieldsInvalid, StoppedByPage, SendsElsewhere, NothingSent };
    explicit FormNotSent(Why why, const QStringList& required = {}, const QStringList& refused = {});

    Why why;
    QStringList required;
    QStringList refused;
};

// The page of the last snapshot is gone: another document took its place, so no later step
// planned on that snapshot can reach it.
class PageChanged final : public StepNotApplied {
public:
    using StepNotApplied::StepNotApplied;
};

// A page the form filling can read and change. Only one click sink exists per target: hooking
// it again replaces it, so a click gives one signal. A click on an element also reaches a sink
// hooked on the document. Only the user's clicks and the port's own Click steps reach a sink;
// a click by a page's script does not. The port throws a Failure when it cannot read a page.
class PagePort : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The page as it stands; elements are numbered afresh.
    virtual PageSnapshot snapshot() = 0;
    // The number of the document shown now. A document gets its number the first time a port
    // is asked; one that came later has a higher number, whatever port shows it.
    virtual int currentDocument() = 0;
    // Applies one step to the page of the last snapshot. Throws a Failure when the element
    // is gone or the step does not fit it (StepNotApplied when it did nothing), a PageChanged
    // when the page itself is.
    virtual void apply(const PageStep& step) = 0;
    // From now on a form of the page is sent only where `allowed` says, from the address of
    // the page to the address the form sends to, whatever the page's scripts do to it: the
    // browser refuses any other. A port with no browser sends nothing.
    using FormCheck = std::function<bool(const QUrl& from, const QUrl& to)>;
    virtual void checkFormSubmissions(const FormCheck& allowed) { Q_UNUSED(allowed) }
    // The run has moved on from the last click: nothing the page does from now on answers it
    // (no answeredInPlace for it). The next click, or another document, does the same.
    virtual void forgetClick() { }

signals:
    void clicked(); // a click reached a hooked click sink
    // The user sent a form of document `document` (a number currentDocument gave).
    void userSent(int document);
    // A script of the page sent the form of the program's last click by a request of its own,
    // the site has answered it with no page loading, and the page has written something since
    // (or the answer wait from the send ran out): the page as it stands, which currentDocument
    // now numbers as a new document, is that answer. It comes once per click, during the click
    // or later, also after the click failed with FormNotSent (a page that sent the form late),
    // until the next click, another document or forgetClick.
    void answeredInPlace();
    // The page shown ended its load with the HTTP error `status`; `read`: a snapshot of it was
    // taken before (the engine tells the status only as the load ends, so a page is often read
    // first). Not read, it may be one the browser made itself for an answer with nothing in it.
    void httpErrorKnown(int status, bool read);

protected:
    static int newDocumentNumber(); // higher than every number given before
};

} // namespace Autofill
