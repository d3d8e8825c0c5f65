/*
 * A typed test suite that every PagePort is checked against, with the opener type as its
 * parameter. SetUp opens the contract page through the opener and takes one snapshot; the tests
 * pick elements by their index in that snapshot, send steps through apply with those indices, and
 * read a fresh snapshot to see the effect. Some tests open a fixture page of their own through the
 * opener and compare it with phrasesById. A port's test binds the suite to its opener with
 * INSTANTIATE_TYPED_TEST_SUITE_P, after the registration at the end.
 */
#pragma once

// What every page port must do, on one fixture page. A port's test instantiates the suite
// with an opener: a type with
//   static std::unique_ptr<PagePort> open(const QString& fixture); // a file of fixtures/autofill
//   static QString location(const QString& fixture); // the address it opened the page at

#include "autofill/PagePort.h"
#include "platform/Failure.h"

#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

// Takes the list by value and sorts that copy, so the caller's list is left as it was; comparisons
// then do not depend on the order in which a port reports phrases.
inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The phrases each element with an id shows, sorted, by its id.
inline QMap<QString, QStringList> phrasesById(const Autofill::PageSnapshot& page)
{
    // Only elements carrying an id attribute are keyed; an element with an id but no phrases still
    // gets an entry, an empty list. With duplicate ids, QMap::insert replaces the entry, so the
    // last such element in the snapshot wins.
    QMap<QString, QStringList> byId;
    for (const Autofill::PageElement& element : page.elements) {
        if (element.attributes.contains(QStringLiteral("id")))
            byId.insert(element.attribute(QStringLiteral("id")), sorted(element.phrases));
    }
    return byId;
}

// The fixture shared by every test of the suite; Opener supplies the static open and location
// functions described above.
template <typename Opener> class PagePortContract : public testing::Test {
protected:
    void SetUp() override
    {
        port = Opener::open(QStringLiteral("contract.html"));
        // A fatal failure in SetUp keeps gtest from running the test body, so no test indexes into
        // a snapshot of a page that never opened.
        ASSERT_TRUE(port);
        // Taken once, before any step; the tests reuse these indices on later snapshots, so they
        // rely on the port listing the same elements in the same order after a step.
        page = port->snapshot();
    }

    // The index of the element of `tag` whose attribute `name` is `value`.
    int find(const QString& tag, const QString& name, const QString& value) const
    {
        // Walks the elements of the tag in document order and returns the first whose attribute
        // matches.
        for (int i : page.byTag(tag)) {
            if (page.elements[i].attribute(name) == value)
                return i;
        }
        // A non-fatal failure: the test goes on with index 0 and is still reported as failed.
        ADD_FAILURE() << "no " << tag.toStdString() << " with " << name.toStdString() << "=" << value.toStdString();
        return 0;
    }

    std::unique_ptr<Autofill::PagePort> port;
    Autofill::PageSnapshot page;
};

TYPED_TEST_SUITE_P(PagePortContract);

// Only the tags the port reads are listed: 22 elements in document order, from the first form to
// the last list item. The location must equal the address the opener reports for the page.
TYPED_TEST_P(PagePortContract, ListsTheElementsOfTheReadTagsInDocumentOrder)
{
    QStringList tags;
    for (const Autofill::PageElement& element : this->page.elements)
        tags.append(element.tag);
    EXPECT_EQ(tags.join(QLatin1Char(' ')),
        QStringLiteral(
            "form input input input input textarea select input input input input input form input input input input "
            "li li div td li"));
    EXPECT_EQ(this->page.location, TypeParam::location(QStringLiteral("contract.html")));
}

TYPED_TEST_P(PagePortContract, ReadsAttributesValuesTextsAndOptions)
{
    const Autofill::PageSnapshot& page = this->page;
    const Autofill::PageElement& form = page.elements[page.byTag(QStringLiteral("form")).first()];
    EXPECT_EQ(form.attribute(QStringLiteral("name")), QStringLiteral("submitarticle"));
    EXPECT_EQ(form.attribute(QStringLiteral("action")), QStringLiteral("/submit/"));

    const Autofill::PageElement& title
        = page.elements[this->find(QStringLiteral("input"), QStringLiteral("name"), QStringLiteral("title"))];
    EXPECT_EQ(title.attribute(QStringLiteral("type")), QStringLiteral("text"));
    EXPECT_EQ(title.value, QStringLiteral("Old title"));
    const Autofill::PageElement& untyped
        = page.elements[this->find(QStringLiteral("input"), QStringLiteral("name"), QStringLiteral("untyped"))];
    EXPECT_FALSE(untyped.attributes.contains(QStringLiteral("type")));
    const Autofill::PageElement& password
        = page.elements[this->find(QStringLiteral("input"), QStringLiteral("id"), QStringLiteral("pw"))];
    EXPECT_EQ(password.attribute(QStringLiteral("name")), QStringLiteral("Password")); // value case kept
    const Autofill::PageElement& box
        = page.elements[this->find(QStringLiteral("input"), QStringLiteral("name"), QStringLiteral("AGREERULES"))];
    EXPECT_FALSE(box.checked);

    const Autofill::PageElement& body = page.elements[page.byTag(QStringLiteral("textarea")).first()];
    EXPECT_EQ(body.value, QStringLiteral("Body text"));

    const Autofill::PageElement& list = page.elements[page.byTag(QStringLiteral("select")).first()];
    // The first option has no text and counts in the list, so the selected index 2 is the third
    // option.
    EXPECT_EQ(
        list.optionTexts, (QStringList { QString(), QStringLiteral("Arts"), QStringLiteral("Business & Money") }));
    EXPECT_EQ(list.selectedIndex, 2);

    const QList<int> items = page.byTag(QStringLiteral("li"));
    ASSERT_EQ(items.size(), 3);
    // Of the three list items, the first shows one phrase; the second, of class Message, shows
    // none.
    EXPECT_EQ(page.elements[items[0]].phrases, QStringList { QStringLiteral("Article added") });
    EXPECT_EQ(page.elements[items[1]].className, QStringLiteral("Message"));
    EXPECT_TRUE(page.elements[items[1]].phrases.isEmpty());
    const Autofill::PageElement& message = page.elements[page.byTag(QStringLiteral("div")).first()];
    EXPECT_EQ(message.className, QStringLiteral("Message"));
    EXPECT_EQ(message.phrases, QStringList { QStringLiteral("Thanks for your submission.") });
    // A cell's text holds the text of the list inside it.
    const Autofill::PageElement& cell = page.elements[page.byTag(QStringLiteral("td")).first()];
    // Sorted because the cell reports two phrases and their order is not part of the contract.
    EXPECT_EQ(sorted(cell.phrases),
        (QStringList { QStringLiteral("Your article has been submitted"), QStringLiteral("has been submitted") }));
}

// Every element around a phrase shows it, however deep; a phrase runs across inline elements
// and across the ends of long texts, not across lines.
TYPED_TEST_P(PagePortContract, AnElementShowsThePhrasesOfItsWholeText)
{
    // Opened next to the fixture's own port; both pages stay open until this test ends.
    const std::unique_ptr<Autofill::PagePort> port = TypeParam::open(QStringLiteral("phrases.html"));
    ASSERT_TRUE(port);
    const QStringList database { QStringLiteral("Your article was added to our database.") };
    const QStringList penName { QStringLiteral("Pen Name Successfully Added") };
    // "split" maps to an empty list: the element has an id, so phrasesById keys it even with no
    // phrases.
    const QMap<QString, QStringList> expected {
        { QStringLiteral("outer"), database },
        { QStringLiteral("middle"), database },
        { QStringLiteral("inner"), database },
        { QStringLiteral("split"), {} },
        { QStringLiteral("long"), { QStringLiteral("Thanks for your submission.") } },
        { QStringLiteral("cell"), penName },
        { QStringLiteral("innercell"), penName },
    };
    EXPECT_EQ(phrasesById(port->snapshot()), expected);
}

// A phrase counts only in text a user sees: not in an element that is not rendered or is hidden
// (inline display:none, the hidden attribute, visibility:hidden), nor inside one, nor in a
// template or a script; an element around such text holds only what of it shows.
TYPED_TEST_P(PagePortContract, OnlyTextAUserSeesHoldsAPhrase)
{
    const std::unique_ptr<Autofill::PagePort> port = TypeParam::open(QStringLiteral("rendered.html"));
    ASSERT_TRUE(port);
    const QStringList none;
    const QMap<QString, QStringList> expected {
        { QStringLiteral("shown"), { QStringLiteral("Article added") } },
        { QStringLiteral("unrendered"), none },
        { QStringLiteral("hiddenAttribute"), none },
        { QStringLiteral("invisible"), none },
        { QStringLiteral("outside"), none },
        { QStringLiteral("inside"), none },
        { QStringLiteral("besideUnrendered"), none },
        { QStringLiteral("besideInvisible"), none },
        { QStringLiteral("besideTemplate"), none },
        { QStringLiteral("besideScript"), none },
        { QStringLiteral("item"), none },
        { QStringLiteral("cell"), none },
    };
    EXPECT_EQ(phrasesById(port->snapshot()), expected);
}

TYPED_TEST_P(PagePortContract, TellsHiddenFieldsAndWhereEachFormSends)
{
    // The form's relative action "/submit/" resolved against the page's address: a port must
    // report each form's action as an absolute address.
    const QString own = QUrl(TypeParam::location(QStringLiteral("contract.html")))
                            .resolved(QUrl(QStringLiteral("/submit/")))
                            .toString();
    const QString foreign = QStringLiteral("http://elsewhere.test/steal");
    struct Case {
        const char* name;
        bool hidden;
        // Held by reference: besides the expected action, which of the two strings it refers to
        // tells which form the field belongs to.
        const QString& formAction;
    };
    const Case cases[] = {
        { "title", false, own },
        { "Password", false, own },
        { "seeThrough", true, own },
        { "offPage", true, own },
        { "tiny", true, own },
        { "clipped", true, own },
        { "styled", true, foreign },
        { "invisible", true, foreign },
        { "flat", true, foreign },
    };
    const QList<int> forms = this->page.byTag(QStringLiteral("form"));
    for (const Case& c : cases) {
        const Autofill::PageElement& field
            = this->page
                  .elements[this->find(QStringLiteral("input"), QStringLiteral("name"), QString::fromLatin1(c.name))];
        EXPECT_EQ(field.hidden, c.hidden) << c.name;
        EXPECT_EQ(field.formAction, c.formAction) << c.name;
        // The address comparison picks the form: a case holding own expects the first form, one
        // holding foreign the second.
        EXPECT_EQ(field.form, &c.formAction == &own ? forms[0] : forms[1]) << c.name;
    }
    // A form's own form index is its own index, not -1.
    EXPECT_EQ(this->page.elements[forms[1]].form, forms[1]) << "a form is its own";
    EXPECT_EQ(this->page.elements[forms[0]].formAction, own);
    EXPECT_EQ(this->page.elements[forms[1]].formAction, foreign);
    // A list item outside any form has an empty form action and form index -1.
    EXPECT_EQ(this->page.elements[this->page.byTag(QStringLiteral("li")).first()].formAction, QString()) << "no form";
    EXPECT_EQ(this->page.elements[this->page.byTag(QStringLiteral("li")).first()].form, -1);
}

// A check box or radio button styled away behind its label (wrapped by it, or named by its
// "for") is seen through the label; one whose label is hidden too, and a text field, are not.
TYPED_TEST_P(PagePortContract, ABoxIsSeenThroughItsLabel)
{
    const std::unique_ptr<Autofill::PagePort> port = TypeParam::open(QStringLiteral("boxes.html"));
    ASSERT_TRUE(port);
    // Keyed by name, so each input of the fixture must carry a name of its own to be checked.
    QMap<QString, bool> hidden;
    for (const Autofill::PageElement& element : port->snapshot().elements) {
        if (element.tag == QLatin1String("input"))
            hidden.insert(element.attribute(QStringLiteral("name")), element.hidden);
    }
    const QMap<QString, bool> expected {
        { QStringLiteral("plain"), false },
        { QStringLiteral("wrapped"), false },
        { QStringLiteral("named"), false },
        { QStringLiteral("radio"), false },
        { QStringLiteral("unlabelled"), true },
        { QStringLiteral("hiddenLabel"), true },
        { QStringLiteral("textField"), true },
    };
    EXPECT_EQ(hidden, expected);
}

// A field that is disabled, itself or by a fieldset around it (outside its first legend), takes
// no typing; a read-only one is not disabled.
TYPED_TEST_P(PagePortContract, TellsDisabledFields)
{
    const std::unique_ptr<Autofill::PagePort> port = TypeParam::open(QStringLiteral("disabled.html"));
    ASSERT_TRUE(port);
    QMap<QString, bool> disabled;
    for (const Autofill::PageElement& element : port->snapshot().elements) {
        // Every element except forms is keyed by its name attribute, whatever its tag.
        if (element.tag != QLatin1String("form"))
            disabled.insert(element.attribute(QStringLiteral("name")), element.disabled);
    }
    const QMap<QString, bool> expected {
        { QStringLiteral("plain"), false },
        { QStringLiteral("readOnly"), false },
        { QStringLiteral("off"), true },
        { QStringLiteral("offArea"), true },
        { QStringLiteral("offList"), true },
        { QStringLiteral("inFirstLegend"), false },
        { QStringLiteral("inFieldset"), true },
        { QStringLiteral("areaInFieldset"), true },
        { QStringLiteral("nested"), true },
        { QStringLiteral("inSecondLegend"), true },
        { QStringLiteral("openFieldset"), false },
    };
    EXPECT_EQ(disabled, expected);
}

TYPED_TEST_P(PagePortContract, StepsChangeWhatTheNextSnapshotReads)
{
    const int title = this->find(QStringLiteral("input"), QStringLiteral("name"), QStringLiteral("title"));
    const int box = this->find(QStringLiteral("input"), QStringLiteral("name"), QStringLiteral("AGREERULES"));
    const int body = this->page.byTag(QStringLiteral("textarea")).first();
    const int list = this->page.byTag(QStringLiteral("select")).first();
    using K = Autofill::PageStep::Kind;
    // Quotes and markup in the value must be read back exactly as typed, not parsed or escaped.
    this->port->apply({ K::SetValue, title, QStringLiteral("New \"title\" <b>") });
    this->port->apply({ K::SetValue, body, QStringLiteral("Line one\nLine two") });
    this->port->apply({ K::Tick, box });
    this->port->apply({ K::Tick, box }); // a box ticked already stays ticked
    // Select takes no text, hence the empty third member; the fourth is the option's index.
    this->port->apply({ K::Select, list, {}, 1 });

    const Autofill::PageSnapshot after = this->port->snapshot();
    EXPECT_EQ(after.elements[title].value, QStringLiteral("New \"title\" <b>"));
    EXPECT_EQ(after.elements[body].value, QStringLiteral("Line one\nLine two"));
    EXPECT_TRUE(after.elements[box].checked);
    // A ticked box reads back with the value "1".
    EXPECT_EQ(after.elements[box].value, QStringLiteral("1"));
    EXPECT_EQ(after.elements[list].selectedIndex, 1);
}

TYPED_TEST_P(PagePortContract, AClickReachesTheHookedSinkOnce)
{
    const QList<int> items = this->page.byTag(QStringLiteral("li"));
    using K = Autofill::PageStep::Kind;
    QSignalSpy clicks(this->port.get(), &Autofill::PagePort::clicked);

    // Before any sink is hooked, a click raises no clicked signal.
    this->port->apply({ K::Click, items[0] });
    EXPECT_EQ(clicks.count(), 0) << "no sink yet";

    // A sink hooked on the second item; a click on the first item must not reach it.
    this->port->apply({ K::HookClickSink, items[1] });
    this->port->apply({ K::Click, items[0] });
    EXPECT_EQ(clicks.count(), 0) << "a sink on another element";
    this->port->apply({ K::HookClickSink, items[1] });
    // The sink was hooked twice on the same element, yet one click gives a single signal: hooking
    // again must not add a second listener.
    this->port->apply({ K::Click, items[1] });
    EXPECT_EQ(clicks.count(), 1) << "hooked twice, called once";

    // Resets the count so the document sink is judged on its own.
    clicks.clear();
    // Hooked on the document, a sink hears a click on any element, once even when hooked twice.
    this->port->apply({ K::HookClickSink, Autofill::PageStep::document });
    this->port->apply({ K::HookClickSink, Autofill::PageStep::document });
    this->port->apply({ K::Click, items[2] });
    EXPECT_EQ(clicks.count(), 1) << "any element's click reaches the document's sink";
}

// A page's fields may shadow the properties of their form, and named forms those of the
// document: the page is read all the same.
TYPED_TEST_P(PagePortContract, FieldsNamedLikePropertiesDoNotBreakTheReading)
{
    const std::unique_ptr<Autofill::PagePort> port = TypeParam::open(QStringLiteral("shadowing.html"));
    ASSERT_TRUE(port);
    const Autofill::PageSnapshot page = port->snapshot();
    QStringList tags;
    for (const Autofill::PageElement& element : page.elements)
        tags.append(element.tag);
    EXPECT_EQ(tags.join(QLatin1Char(' ')),
        QStringLiteral("form input input input input input input input input div form input"));
    const QString location = TypeParam::location(QStringLiteral("shadowing.html"));
    const QString own = QUrl(location).resolved(QUrl(QStringLiteral("/own/"))).toString();
    EXPECT_EQ(page.elements[0].attribute(QStringLiteral("name")), QStringLiteral("querySelectorAll"));
    // Indices 0 to 8 are the first form and its eight inputs, all sending to the form's resolved
    // action, even though a field named "action" shadows the form's property.
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(page.elements[i].formAction, own) << i;
    EXPECT_EQ(page.elements[3].attribute(QStringLiteral("name")), QStringLiteral("action"));
    EXPECT_EQ(page.elements[3].value, QStringLiteral("a"));
    EXPECT_EQ(page.elements[9].phrases, QStringList { QStringLiteral("Article added") });
    // Element 11 is the input of the second form, which has no action attribute, so it sends to
    // the page's own address.
    EXPECT_EQ(page.elements[11].formAction, location) << "a form without an action sends to the page's address";
    EXPECT_EQ(page.location, location);
    // A step still reaches the field by index on a page whose names shadow properties.
    port->apply({ Autofill::PageStep::Kind::SetValue, 1, QStringLiteral("filled") });
    EXPECT_EQ(port->snapshot().elements[1].value, QStringLiteral("filled"));
}

// Where a form sends is checked at the click of its button: a form that would leave the site
// is not sent. A click into a field sends nothing, whatever its form.
TYPED_TEST_P(PagePortContract, AClickThatWouldSendTheFormElsewhereFails)
{
    const QString location = TypeParam::location(QStringLiteral("contract.html"));
    using K = Autofill::PageStep::Kind;
    // The button of the second form, whose action leaves the site; the third member of the step is
    // the address of the page the click is made on.
    const int foreignButton = this->find(QStringLiteral("input"), QStringLiteral("name"), QStringLiteral("steal"));
    try {
        this->port->apply({ K::Click, foreignButton, location });
        // Reached only when apply returns without throwing, that is, when the port let the form
        // go.
        ADD_FAILURE() << "the form was sent elsewhere";
    } catch (const Autofill::FormNotSent& notSent) {
        EXPECT_EQ(notSent.why, Autofill::FormNotSent::Why::SendsElsewhere);
    }
    const int foreignField = this->find(QStringLiteral("input"), QStringLiteral("name"), QStringLiteral("styled"));
    // A field of the same foreign form: clicking into it sends nothing, so no FormNotSent is
    // thrown.
    EXPECT_NO_THROW(this->port->apply({ K::Click, foreignField, location }));
    const int ownField = this->find(QStringLiteral("input"), QStringLiteral("name"), QStringLiteral("title"));
    EXPECT_NO_THROW(this->port->apply({ K::Click, ownField, location }));
}

TYPED_TEST_P(PagePortContract, AStepOnAnElementThatIsNotThereFails)
{
    // The element count is the first index past the end of the snapshot.
    const int beyond = int(this->page.elements.size());
    using K = Autofill::PageStep::Kind;
    EXPECT_THROW(this->port->apply({ K::SetValue, beyond, QStringLiteral("x") }), Failure);
    EXPECT_THROW(this->port->apply({ K::Click, beyond }), Failure);
    const int list = this->page.byTag(QStringLiteral("select")).first();
    // The list has three options, so index 7 lies outside it and the step must throw Failure.
    EXPECT_THROW(this->port->apply({ K::Select, list, {}, 7 }), Failure);
}

// Every TYPED_TEST_P above has to be named here; gtest reports a test that is defined but not
// registered, and one registered but not defined.
REGISTER_TYPED_TEST_SUITE_P(PagePortContract, ListsTheElementsOfTheReadTagsInDocumentOrder,
    ReadsAttributesValuesTextsAndOptions, AnElementShowsThePhrasesOfItsWholeText, OnlyTextAUserSeesHoldsAPhrase,
    TellsHiddenFieldsAndWhereEachFormSends, ABoxIsSeenThroughItsLabel, TellsDisabledFields,
    StepsChangeWhatTheNextSnapshotReads, AClickReachesTheHookedSinkOnce, FieldsNamedLikePropertiesDoNotBreakTheReading,
    AClickThatWouldSendTheFormElsewhereFails, AStepOnAnElementThatIsNotThereFails);
