/*
 * Tests the form-filling planner by running planFormFilling on small HTML pages and comparing what
 * it returns, written as short texts, with an expected string. Each case's body goes through
 * parsed into a page snapshot, then inputFor fills a FillInput, stepsFor plans with a flavour and
 * site renames, and described turns each step into a few words joined by "; ". The two plan
 * overloads bundle this chain for a body or for a snapshot already made. Tests that need other
 * login values, covered elements or the raw steps build the snapshot or input themselves and call
 * described or stepsFor directly. Expected strings hold only what described prints, so pauses show
 * up only when asked for.
 */
#include "autofill/FillPlan.h"
#include "autofill/ParsedPage.h"
#include "tests/support/QtPrinters.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

using Autofill::FillFlavour;
using Autofill::FillInput;
using Autofill::FillStep;
using Autofill::PageSnapshot;
using Autofill::PageStep;
using Autofill::ParsedPage;
using Autofill::planFormFilling;
using Autofill::SiteRenames;

namespace {

const QString location = QStringLiteral("http://dir.test/submit.php");

// The lookup the planner calls for a field's key. A key missing from the table gives an empty
// QString, which is why plans show steps such as "set email=" and "set author=" with nothing after
// the equals sign.
QString valueOf(const QString& key)
{
    // Keys compare exactly, so "Title" gives "T" while "title" gives nothing. The category value
    // "Business & Money" holds the text of two options, so a list offering either "Business" or
    // "Money" finds one. A list offering only "Arts" finds none.
    static const QHash<QString, QString> values {
        { QStringLiteral("Title"), QStringLiteral("T") },
        { QStringLiteral("Content"), QStringLiteral("B") },
        { QStringLiteral("Password"), QStringLiteral("pw") },
        { QStringLiteral("UserName"), QStringLiteral("me") },
        { QStringLiteral("Category"), QStringLiteral("Business & Money") },
        { QStringLiteral("Penname"), QStringLiteral("Ann Lee") },
        { QStringLiteral("authorfullname"), QStringLiteral("Ann Lee") },
    };
    // QHash::value returns a default-constructed, empty QString for a key it does not hold, so an
    // unknown key never fails the lookup.
    return values.value(key);
}

// Each case writes only the inner markup; this wraps it in html and body tags before parsing. `at`
// lets the rename test place the same fields on other hosts.
PageSnapshot parsed(const char* body, const QString& at = location)
{
    return ParsedPage(QByteArray("<html><body>") + body + "</body></html>", at).snapshot();
}

// What a run on a page of the directory's own address plans with, in automatic mode or by hand.
FillInput inputFor(const PageSnapshot& page, bool automatic, bool successRecorded = false)
{
    // Only the fields below are set; the rest keep FillInput's defaults in every case that goes
    // through here.
    FillInput input;
    input.automatic = automatic;
    // Set only by the test where a guarded success was already recorded; there the plan for a div
    // success shrinks to just "completed".
    input.successRecorded = successRecorded;
    // The free function converts to the planner's callable; withoutLogin later swaps in a lambda
    // on the same member.
    input.valueOf = valueOf;
    // Giving the page's own location as the directory address is what makes same-site forms count
    // as the directory's site in every case.
    input.directoryAddress = page.location;
    return input;
}

// Defaults to the submitter flavour and an empty rename list, so most cases only pass a body and
// the mode.
QList<FillStep> stepsFor(const PageSnapshot& page, bool automatic,
    const FillFlavour& flavour = FillFlavour::submitter(), const SiteRenames& renames = SiteRenames({}),
    bool successRecorded = false)
{
    return planFormFilling(page, inputFor(page, automatic, successRecorded), flavour, renames);
}

// Steps planned for a page as short texts; pauses are left out unless asked for.
std::string described(const PageSnapshot& page, const QList<FillStep>& steps, bool withPauses = false)
{
    // The page is passed in as well as the steps because a step names its element only by index
    // into page.elements.
    QStringList out;
    // Turns an element index into the text a case expects. PageStep::document gives "document". An
    // element with a name attribute gives that name; one without gives its tag. That is why the
    // button carrying only an id prints as "click input".
    const auto nameOf = [&](int element) {
        if (element == PageStep::document)
            return QStringLiteral("document");
        const QString name = page.elements[element].attribute(QStringLiteral("name"));
        return name.isEmpty() ? page.elements[element].tag : name;
    };
    using K = FillStep::Kind;
    using P = PageStep::Kind;
    for (const FillStep& step : steps) {
        // Only page steps carry an element index, so the name is looked up for them alone. Other
        // kinds would index with a value that is not an element.
        const QString name = step.kind == K::Page ? nameOf(step.page.element) : QString();
        switch (step.kind) {
        case K::Page:
            switch (step.page.kind) {
            case P::SetValue:
                // A value that came back empty still prints, as "set name=", so a field filled
                // with nothing shows up apart from a field left alone.
                out << QStringLiteral("set %1=%2").arg(name, step.page.value);
                break;
            case P::Tick:
                out << QStringLiteral("tick ") + name;
                break;
            case P::Select:
                // Prints the chosen option's text taken from the snapshot by the step's option
                // index. The case with the option " Business " expects "Business", without the
                // blanks around it in the markup.
                out << QStringLiteral("select %1:%2")
                           .arg(name, page.elements[step.page.element].optionTexts[step.page.option]);
                break;
            case P::Click:
                out << QStringLiteral("click ") + name;
                break;
            case P::HookClickSink:
                out << QStringLiteral("hook ") + name;
                break;
            }
            break;
        case K::Pause:
            // Pause steps still sit in the plan; leaving them out of the text keeps the expected
            // strings free of timings except in the one test that asks for them.
            if (withPauses)
                out << QStringLiteral("pause %1").arg(step.pauseMs);
            break;
        case K::MarkRowUnderWay:
            out << QStringLiteral("under way");
            break;
        case K::RecordSuccess:
            // " marked" follows the step's markRow flag and " guarded" its guarded flag. The
            // scheduled flavour's manual success, for example, prints "success marked", while a
            // plain div success by hand prints "success guarded".
            out << QStringLiteral("success") + (step.markRow ? QStringLiteral(" marked") : QString())
                    + (step.guarded ? QStringLiteral(" guarded") : QString());
            break;
        case K::RecordAlreadySubmitted:
            out << QStringLiteral("already submitted");
            break;
        case K::RecordFormLeftEmpty:
            out << QStringLiteral("left empty");
            break;
        case K::RecordFormCovered:
            out << QStringLiteral("covered");
            break;
        case K::RecordLoginLeftEmpty:
            out << QStringLiteral("login left empty");
            break;
        case K::RecordLoginNotKept:
            out << QStringLiteral("login not kept");
            break;
        case K::RecordLoginCovered:
            out << QStringLiteral("login covered");
            break;
        case K::RecordFormSendsElsewhere:
            out << QStringLiteral("sends elsewhere");
            break;
        case K::ReturnToDirectoryPage:
            out << QStringLiteral("back");
            break;
        case K::EndAutomaticMode:
            out << QStringLiteral("manual");
            break;
        case K::Completed:
            out << QStringLiteral("completed");
            break;
        }
    }
    // An empty plan gives an empty string, which several covered-field cases done by hand expect
    // once the trailing "completed" is removed.
    return out.join(QStringLiteral("; ")).toStdString();
}

// The plan for a page as short texts.
std::string plan(const PageSnapshot& page, bool automatic, const FillFlavour& flavour = FillFlavour::submitter(),
    const SiteRenames& renames = SiteRenames({}), bool successRecorded = false, bool withPauses = false)
{
    // Plans and describes a snapshot in one call. The covered-field test uses this form because it
    // edits the snapshot's elements between parsing and planning.
    return described(page, stepsFor(page, automatic, flavour, renames, successRecorded), withPauses);
}

// Same as above for a raw body. The trailing `at` lets a case parse the page at an address other
// than the default.
std::string plan(const char* body, bool automatic, const FillFlavour& flavour = FillFlavour::submitter(),
    const SiteRenames& renames = SiteRenames({}), bool successRecorded = false, bool withPauses = false,
    const QString& at = location)
{
    return plan(parsed(body, at), automatic, flavour, renames, successRecorded, withPauses);
}

// A login form whose button is `button`, above an article form whose button has the login's shape.
std::string loginAboveArticleForm(const char* button)
{
    // The given button is placed last in the first form, the login form. The second form's submit
    // always has the name "submit" and the value "Submit", the shape a login button can take, so
    // the cases can check which form's button is pressed.
    return std::string(R"(<form action="/login"><input name="username"><input type="password" name="password">)")
        + button + R"(</form><form action="/post"><input name="title"><textarea name="body"></textarea>
             <input type="submit" name="submit" value="Submit"></form>)";
}

// One planner case: a label reported on failure, the page body, whether automatic mode is on, and
// the expected step text.
struct Case {
    const char* what;
    const char* body;
    bool automatic;
    const char* steps;
};

// The label is streamed into the failure message so a failing row of a case table can be told
// apart from its neighbours.
void check(const Case& c, const FillFlavour& flavour = FillFlavour::submitter())
{
    EXPECT_EQ(plan(c.body, c.automatic, flavour), c.steps) << c.what;
}

TEST(FillPlan, FillsFieldsTicksBoxesAndChoosesOptions)
{
    // The key table decides which fields get a value. "captcha" has no key and keeps what was
    // typed in it. "pwd" in a plain text field gets nothing even though "password" gets "pw" in a
    // password field. The "textbox" and "email" types still count as text fields. Only upper-case
    // agreement boxes are ticked. The pen name is set twice in a row.
    const Case cases[] = {
        { "an empty page", "", false, "completed" },
        { "text fields by key; no key and a password key outside a password field stay as they are",
            R"(<input name="title"><input type="TEXT" name="captcha" value="typed"><input type="password" name="password">
               <input name="pwd"><input type="textbox" name="user"><input type="email" name="email">)",
            false, "set title=T; set password=pw; set user=me; completed" },
        { "the agreement boxes only, in exact case",
            R"(<input type="checkbox" name="AGREERULES"><input type="checkbox" name="ATOS">
               <input type="checkbox" name="agreerules"><input type="checkbox" name="news">)",
            false, "tick AGREERULES; tick ATOS; completed" },
        { "text areas; clicked in automatic mode, also without a key",
            R"(<textarea name="body"></textarea><textarea name="captcha"></textarea>)", true,
            "set body=B; click body; click captcha; under way; completed" },
        { "the first option found in the value; an empty option never wins; an empty value selects nothing",
            R"(<select name="category"><option></option><option>Arts</option><option> Business </option><option>Money</option></select>
               <select name="country"><option>Here</option></select><select name="unknown"><option></option></select>)",
            false, "select category:Business; completed" },
        { "a pen name is written twice", R"(<input name="f_penname">)", false,
            "set f_penname=Ann Lee; set f_penname=Ann Lee; completed" },
    };
    // The cases are independent; each runs in manual mode unless its flag says otherwise, with the
    // submitter flavour.
    for (const Case& c : cases)
        check(c);
}

TEST(FillPlan, FillsAndSendsOnlyVisibleFieldsOfFormsThatStayOnTheSite)
{
    // Hiding by display, visibility, the hidden attribute or a zero width or height keeps a field
    // empty, including through an enclosing div. The agreement boxes are the exception: they are
    // ticked even when hidden or shrunk to one pixel. A form whose action points to another host
    // gets only the text area click and a "sends elsewhere" record.
    const Case cases[] = {
        { "fields hidden by style or attribute get nothing, in the form or around it",
            R"(<form action="/in"><input name="user" style="display: none"><input name="title" hidden>
               <div style="visibility:hidden"><input type="password" name="password"><textarea name="body"></textarea></div>
               <input type="password" name="pwd" style="width:0px"><input type="checkbox" name="news" style="height:0">
               <select name="category" style="display:none"><option>Arts</option></select></form>)",
            false, "completed" },
        { "a rules box is ticked in every shape: the page's script ticks it behind a box of its own",
            R"(<form action="/in"><input type="checkbox" name="AGREERULES" style="opacity:0;width:1px;height:1px">
               <input type="checkbox" name="ATOS" hidden></form>)",
            false, "tick AGREERULES; tick ATOS; completed" },
        { "a form that sends to another site is neither filled nor sent",
            R"(<form action="http://other.test/in"><input name="title"><input type="password" name="password">
               <input type="checkbox" name="AGREERULES"><textarea name="body"></textarea>
               <select name="category"><option>Arts</option></select><input type="submit" name="B7" value="Submit">
               <input type="image" name="submit"><input type="submit" name="submit" value="Submit Article"></form>)",
            true, "click body; sends elsewhere; under way; completed" },
        { "a button that sends elsewhere itself is not clicked",
            R"(<form action="/in"><input name="title"><input type="submit" name="B7" value="Submit" formaction="http://other.test/in"></form>)",
            true, "set title=T; under way; completed" },
        { "the directory's own site, also upgraded to https",
            R"(<form action="https://dir.test/in"><input type="password" name="password"><input type="submit" name="B7" value="Submit"></form>)",
            true, "set password=pw; click B7; hook document; under way; completed" },
        { "a list named for the password gets no choice",
            R"(<select name="password"><option>p</option><option>pw</option></select>)", false, "completed" },
    };
    // Each case again uses the submitter flavour, with its own automatic flag.
    for (const Case& c : cases)
        check(c);
}

TEST(FillPlan, PausesAfterEachFilledFieldAndAfterALoginClick)
{
    // The trace shows a pause of 500 after the filled title and 1000 after the login click. The
    // "nokey" field, which gets no value, adds no pause.
    EXPECT_EQ(plan(R"(<input name="title"><input name="nokey"><input type="submit" name="B7" value="Submit">)", true,
                  FillFlavour::submitter(), SiteRenames({}), false, true),
        "set title=T; pause 500; click B7; pause 1000; hook document; under way; completed");
}

TEST(FillPlan, ClicksLoginButtonsAndSubmitImagesInAutomaticModeOnly)
{
    // Login buttons are found by name, by id or by value with name and type. The plain value
    // "Login" on a button named "go" is not enough while "Log in" is. A submit named "submit"
    // counts as a login button inside a password form but as the final submit once a form named
    // "submitarticle" is on the page. Manual mode clicks none of them.
    const Case cases[] = {
        { "login by name", R"(<input type="submit" name="B7" value="Submit">)", true,
            "click B7; hook document; under way; completed" },
        { "login by id", R"(<input type="button" id="LoginButton" value="Login">)", true,
            "click input; hook document; under way; completed" },
        { "value, name and type", R"(<input type="submit" name="Submit" value="Login">)", true,
            "click Submit; hook document; under way; completed" },
        { "\"Login\" only through the tests of its own", R"(<input type="button" name="go" value="Login">)", true,
            "under way; completed" },
        { "\"Log in\" always", R"(<input type="button" name="go" value="Log in">)", true,
            "click go; hook document; under way; completed" },
        { "a submit named submit without an article form is a login in a login form",
            R"(<form action="/x"><input type="password" name="password"><input type="submit" name="submit" value="Submit"></form>)",
            true, "set password=pw; click submit; hook document; under way; click submit; manual; completed" },
        { "with an article form it is the final submit",
            R"(<form name="submitarticle"><input type="submit" name="submit" value="Submit"></form>)", true,
            "under way; click submit; manual; completed" },
        { "manual mode clicks nothing",
            R"(<input type="submit" name="B7" value="Submit"><input type="image" name="submit">)", false, "completed" },
        { "submit images", R"(<input type="image" name="subbut" src="../SiteImages/Submit-Article.jpg">
               <input type="image" name="subbut" src="other.jpg">)",
            true, "click subbut; hook document; under way; completed" },
    };
    // All cases use the submitter flavour.
    for (const Case& c : cases)
        check(c);
}

// A form that holds text fields for the article's values, none of which could take its value, is
// not sent, whichever element would send it, whatever its lists hold; a form that holds no such
// field is sent as before. A disabled field takes nothing; a read-only one does.
TEST(FillPlan, AFormNoneOfWhoseArticleFieldsCouldBeFilledIsNotSent)
{
    // A form whose article text fields all stay empty, because they are hidden, disabled or left
    // alone, is recorded as "left empty" instead of being sent. A form holding only a list is
    // still sent. A text area is clicked even when it is hidden. A read-only field, or one inside
    // the first legend of a disabled fieldset, still takes its value. The last-but-one case shows
    // a left-empty form being passed over for the next form.
    const Case cases[] = {
        { "no field shown",
            R"(<form action="/post"><input name="title" hidden><textarea name="body" style="display:none"></textarea>
               <input type="submit" name="submit" value="Submit Article"></form>)",
            true, "click body; under way; left empty; completed" },
        { "only the login went in",
            R"(<form action="/post"><input name="user"><input name="title" hidden>
               <input type="submit" name="submit" value="Submit Article"></form>)",
            true, "set user=me; under way; left empty; completed" },
        { "a list alone is sent with its own choice when none fits",
            R"(<form action="/post"><select name="category"><option>Arts</option></select>
               <input type="submit" name="submit" value="Submit Article"></form>)",
            true, "under way; click submit; manual; completed" },
        { "a list alone is sent with the choice that fits",
            R"(<form action="/post"><select name="category"><option>Money</option></select>
               <input type="submit" name="submit" value="Submit Article"></form>)",
            true, "select category:Money; under way; click submit; manual; completed" },
        { "a list decides nothing beside text fields not shown",
            R"(<form action="/post"><input name="title" hidden><select name="category"><option>Money</option></select>
               <input type="submit" name="submit" value="Submit Article"></form>)",
            true, "select category:Money; under way; left empty; completed" },
        { "disabled fields, also in a disabled fieldset",
            R"(<form action="/post"><input name="title" disabled><fieldset disabled><legend>Body</legend>
               <textarea name="body"></textarea></fieldset><select name="category" disabled><option>Money</option></select>
               <input type="submit" name="submit" value="Submit Article"></form>)",
            true, "click body; under way; left empty; completed" },
        { "a field in the first legend of a disabled fieldset takes its value",
            R"(<form action="/post"><fieldset disabled><legend><input name="title"></legend>
               <textarea name="body"></textarea></fieldset><input type="submit" name="submit" value="Submit Article">
               </form>)",
            true, "set title=T; click body; under way; click submit; manual; completed" },
        { "a read-only field takes its value",
            R"(<form action="/post"><input name="title" readonly>
               <input type="submit" name="submit" value="Submit Article"></form>)",
            true, "set title=T; under way; click submit; manual; completed" },
        { "a submit image, with a text area after it that is shown",
            R"(<form action="/post"><input name="title" hidden><input type="image" name="submit">
               <textarea name="body"></textarea></form>)",
            true, "set body=B; click body; click submit; under way; completed" },
        { "a submit image, with nothing shown",
            R"(<form action="/post"><input type="image" name="submit"><textarea name="body" hidden></textarea></form>)",
            true, "click body; left empty; under way; completed" },
        { "the form left empty is passed over for the next one",
            R"(<form action="/news"><input name="email" hidden><input type="submit" name="B1" value="Submit"></form>
               <form name="submitarticle" action="/post"><input name="title">
               <input type="submit" name="submit" value="Submit"></form>)",
            true, "set title=T; under way; left empty; click submit; manual; completed" },
        { "by hand nothing is clicked, and nothing said",
            R"(<form action="/post"><input name="title" hidden><input type="submit" name="submit" value="Submit Article">
               </form>)",
            false, "completed" },
    };
    for (const Case& c : cases)
        check(c);
    // The scheduled flavour plans the same steps for the first case but adds no "completed" at the
    // end.
    EXPECT_EQ(plan(cases[0].body, true, FillFlavour::scheduled()), "click body; under way; left empty");
}

// A login form whose user name or password could not be filled is not sent: the site would
// count an empty login against the account. A user name the site put in itself is no empty one.
// A login field beside the article's fields does not hold the article back.
TEST(FillPlan, ALoginFormWhoseUserNameOrPasswordCouldNotBeFilledIsNotSent)
{
    // A login form is sent only when both the user name and the password went in, or when the site
    // put the user name in itself. One hidden second password field beside a shown one does not
    // hold it back, and a hidden password beside the article fields does not stop the article
    // form.
    const Case cases[] = {
        { "both shown",
            R"(<form action="/login"><input name="username"><input type="password" name="password">
               <input type="submit" name="B7" value="Submit"></form>)",
            true, "set username=me; set password=pw; click B7; hook document; under way; completed" },
        { "the password not shown",
            R"(<form action="/login"><input name="username"><input type="password" name="password" hidden>
               <input type="submit" name="B7" value="Submit"></form>)",
            true, "set username=me; login left empty; under way; completed" },
        { "a second password field not shown beside the one shown",
            R"(<form action="/login"><input name="username"><input type="password" name="password">
               <input type="password" name="pwd" hidden><input type="submit" name="B7" value="Submit"></form>)",
            true, "set username=me; set password=pw; click B7; hook document; under way; completed" },
        { "the user name disabled, the button before the fields",
            R"(<form action="/login"><input type="button" name="go" value="Log in"><input name="username" disabled>
               <input type="password" name="password"></form>)",
            true, "set password=pw; login left empty; under way; completed" },
        { "the user name the site put in a field not shown, on a page that asks for the password",
            R"(<form action="/login"><input name="username" value="me" disabled><input name="login" value="me" hidden>
               <input type="password" name="password"><input type="submit" name="B7" value="Submit"></form>)",
            true, "set password=pw; click B7; hook document; under way; completed" },
        { "a submit image",
            R"(<form action="/login"><input type="password" name="password" style="display:none">
               <input type="image" name="submit"></form>)",
            true, "login left empty; under way; completed" },
        { "a login button of another form",
            R"(<form action="/login"><input type="password" name="password" hidden></form>
               <form action="/go"><input type="button" name="go" value="Log in"></form>)",
            true, "click go; under way; completed" },
        { "beside the article's fields",
            R"(<form name="submitarticle" action="/post"><input name="title"><input type="password" name="password" hidden>
               <input type="submit" name="submit" value="Submit"></form>)",
            true, "set title=T; under way; click submit; manual; completed" },
    };
    // Submitter flavour, automatic mode in every case.
    for (const Case& c : cases)
        check(c);
}

// A login button or a submit image of a form that holds a text area, or of a form without a
// password field, sends that form: it is pressed once, after the text areas and lists are
// filled, with no pause and no click sink, and not again by the final submit pass. Buttons of a
// login form of its own, and those outside any form, are pressed as before.
TEST(FillPlan, AFormsOwnLoginShapedButtonIsPressedOnceItsFieldsAreFilled)
{
    // An article form whose submit has the name and value a login button may have. The email field
    // has no value in the table, so it is set to nothing.
    const char* const articleForm = R"(<form action="/post"><input name="title"><input name="email">
        <textarea name="body"></textarea><input type="submit" name="submit" value="Submit"></form>)";
    // Kept in a named string so that the pointer handed to the case table below stays valid for
    // the whole test.
    const std::string loginAbove = loginAboveArticleForm(R"(<input type="submit" name="submit" value="Submit">)");
    // Each expected plan presses the form's own button right after its fields, with no "hook
    // document" after it, and the final pass does not press it again. The login form above an
    // article form is the exception: its button is hooked like any login button.
    const Case cases[] = {
        { "an article form whose button has the login shape", articleForm, true,
            "set title=T; set email=; set body=B; click body; click submit; under way; manual; completed" },
        { "a submit image of a form without a name",
            R"(<form action="/post"><input name="title"><input type="image" name="submit"><textarea name="body"></textarea>
               <select name="category"><option>Arts</option><option>Money</option></select></form>)",
            true, "set title=T; set body=B; click body; select category:Money; click submit; under way; completed" },
        { "a form with a password field and a text area",
            R"(<form action="/post"><input type="password" name="password"><textarea name="body"></textarea>
               <input type="submit" name="B7" value="Submit"></form>)",
            true, "set password=pw; set body=B; click body; click B7; under way; completed" },
        { "a search box",
            R"(<form action="/search"><input name="q"><input type="submit" name="submit" value="Submit"></form>)", true,
            "click submit; under way; manual; completed" },
        { "a pen name's form: pressed once, the final pass hooks nothing",
            R"(<form action="/post"><input name="f_penname"><input type="submit" name="submit" value="Submit"></form>)",
            true, "set f_penname=Ann Lee; set f_penname=Ann Lee; click submit; under way; completed" },
        { "a login form above the article form", loginAbove.c_str(), true,
            "set username=me; set password=pw; click submit; hook document; set title=T; set body=B; click body; "
            "click submit; under way; click submit; manual; completed" },
    };
    for (const Case& c : cases)
        check(c);
    // With the scheduled flavour the same form gives the same steps up to "under way", without the
    // "manual" and "completed" the submitter adds.
    EXPECT_EQ(plan(articleForm, true, FillFlavour::scheduled()),
        "set title=T; set email=; set body=B; click body; click submit; under way");
}

// A login form is not sent with an empty user name or password, whatever its button: where no
// login is kept for the directory it is left unsent and says so, in automatic mode; the article
// form beside it is sent as ever.
TEST(FillPlan, ALoginFormIsNotSentWhenNoLoginIsKept)
{
    // A plain login form, used both in the table and for the scheduled-flavour check at the end of
    // the test.
    const char* const login = R"(<form action="/login"><input name="username"><input type="password" name="password">
        <input type="submit" name="B7" value="Submit"></form>)";
    // Here the login form's button has the name "Submit" and the value "Login", a shape the
    // login-button cases above do click.
    const std::string loginAbove = loginAboveArticleForm(R"(<input type="submit" name="Submit" value="Login">)");
    // With no login kept, both login fields are set to nothing and the form is recorded as "login
    // not kept" instead of being sent. The article form below still goes out, and a user name the
    // site put in itself is left as it is.
    const Case cases[] = {
        { "a login form", login, true, "set username=; set password=; login not kept; under way; completed" },
        { "its button named Submit with the value Login, above the article form", loginAbove.c_str(), true,
            "set username=; set password=; set title=T; set body=B; click body; login not kept; click submit; "
            "under way; manual; completed" },
        { "a submit image",
            R"(<form action="/login"><input name="username"><input type="password" name="password">
               <input type="image" name="submit"></form>)",
            true, "set username=; set password=; login not kept; under way; completed" },
        { "a user name the site put in, where none is kept for the password",
            R"(<form action="/login"><input name="username" value="me" hidden><input type="password" name="password">
               <input type="submit" name="B7" value="Submit"></form>)",
            true, "set password=; login not kept; under way; completed" },
    };
    // Plans a body with a lookup that gives nothing for any key isLoginKey accepts and the usual
    // table for the rest, as a directory with no stored login would.
    const auto withoutLogin = [](const char* body, bool automatic, const FillFlavour& flavour) {
        const PageSnapshot page = parsed(body);
        FillInput input = inputFor(page, automatic);
        // Only login keys are blanked, so article values such as the title still show up in the
        // plans.
        input.valueOf = [](const QString& key) { return Autofill::isLoginKey(key) ? QString() : valueOf(key); };
        return described(page, planFormFilling(page, input, flavour, SiteRenames({})));
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutLogin(c.body, c.automatic, FillFlavour::submitter()), c.steps) << c.what;
    // The scheduled flavour records the same "login not kept" but ends at "under way".
    EXPECT_EQ(
        withoutLogin(login, true, FillFlavour::scheduled()), "set username=; set password=; login not kept; under way");
}

// A login field left empty only for something on the page over it is told apart, in automatic mode
// where its form is not sent and by hand, in both programs: the user may close what covers it. A
// login field beside it that is hidden, or covered beside one hidden, leaves the login empty as
// before, and by hand nothing is said of it. So is an article form none of whose fields took its
// value, one of them for something over it, in automatic mode.
TEST(FillPlan, AFieldSomethingCoversIsToldApart)
{
    // Both fields are shown; only the case's covered list decides whether something lies over
    // them.
    const char* const login = R"(<form action="/login"><input name="username"><input type="password" name="password">
        <input type="submit" name="B7" value="Submit"></form>)";
    // The title is shown and the body hidden, so covering the title leaves no article field that
    // could take its value.
    const char* const article = R"(<form name="submitarticle" action="/post"><input name="title">
        <textarea name="body" hidden></textarea><input type="submit" name="submit" value="Submit"></form>)";
    // The user name is hidden, so a covered password beside it counts as an empty login, not a
    // covered one.
    const char* const unshownUserName = R"(<form action="/login"><input name="username" hidden>
        <input type="password" name="password"><input type="submit" name="B7" value="Submit"></form>)";
    struct Case {
        const char* what;
        const char* body;
        QStringList covered; // the names of the fields something lies over
        bool automatic;
        const char* steps; // but the status "Completed" only one program shows
    };
    // Covered login fields are recorded as "login covered", both in automatic mode, where the form
    // is not sent, and by hand. A hidden field beside them turns this back into "login left empty"
    // in automatic mode and into nothing said by hand. The article form with a covered title and a
    // hidden body is recorded as "covered" in automatic mode only.
    const Case cases[] = {
        { "the password covered", login, { QStringLiteral("password") }, true,
            "set username=me; login covered; under way" },
        { "both covered", login, { QStringLiteral("username"), QStringLiteral("password") }, true,
            "login covered; under way" },
        { "the password covered, the user name hidden", unshownUserName, { QStringLiteral("password") }, true,
            "login left empty; under way" },
        { "by hand", login, { QStringLiteral("password") }, false, "set username=me; login covered" },
        { "by hand, the user name hidden", unshownUserName, { QStringLiteral("password") }, false, "" },
        { "by hand, nothing covered", login, {}, false, "set username=me; set password=pw" },
        { "the article's title covered, its body hidden", article, { QStringLiteral("title") }, true,
            "click body; under way; covered" },
        { "by hand, the article's title covered", article, { QStringLiteral("title") }, false, "" },
    };
    // The two programs differ in printing "completed", so this strips it. "; completed" is tried
    // first so a longer plan loses the separator too, while a plan of only "completed" becomes an
    // empty string.
    const auto withoutCompleted = [](std::string steps) {
        for (const char* completed : { "; completed", "completed" }) {
            if (steps.ends_with(completed))
                return steps.substr(0, steps.size() - std::strlen(completed));
        }
        return steps;
    };
    // Every case must give the same text under both flavours once the trailing "completed" is
    // removed.
    for (const FillFlavour* flavour : { &FillFlavour::submitter(), &FillFlavour::scheduled() }) {
        for (const Case& c : cases) {
            // A mutable copy, so that covered fields can be flagged after parsing, which the
            // markup alone cannot express.
            PageSnapshot page = parsed(c.body);
            for (Autofill::PageElement& element : page.elements) {
                // Both flags are set together on every element whose name is listed. The
                // expectations therefore do not tell the two flags apart.
                if (c.covered.contains(element.attribute(QStringLiteral("name"))))
                    element.obscured = element.covered = true;
            }
            EXPECT_EQ(withoutCompleted(plan(page, c.automatic, *flavour)), c.steps) << c.what;
        }
    }
}

// The click that sends a form names the article's fields that go out empty in it: one with no
// value for it, one no value could go into, unless the site put one in, and a disabled one. A
// value that goes out in another field of the form is no empty one. A submit image says so too.
TEST(FillPlan, AClickThatSendsAFormNamesTheArticlesFieldsThatGoOutEmpty)
{
    // Each case pairs a page with the article keys expected on the click that sends its form. The
    // keys are key names such as "Email", not field names.
    const struct {
        const char* what;
        const char* body;
        QStringList leftEmpty;
    } cases[] = {
        { "all filled",
            R"(<form name="submitarticle" action="/post"><input name="title"><textarea name="body"></textarea>
               <input type="submit" name="submit" value="Submit"></form>)",
            {} },
        { "no value, not shown, disabled",
            R"(<form name="submitarticle" action="/post"><input name="title"><input name="email"><input name="summary" hidden>
               <input name="keywords" value="k" disabled><input type="submit" name="submit" value="Submit"></form>)",
            { QStringLiteral("Email"), QStringLiteral("Articlesummary"), QStringLiteral("Keywords") } },
        { "a value the site put in, a value in another field, a list",
            R"(<form name="submitarticle" action="/post"><input name="summary" value="s" hidden><input name="title" hidden>
               <input name="subject"><select name="category"><option>Arts</option></select>
               <input type="submit" name="submit" value="Submit"></form>)",
            {} },
        { "a submit image",
            R"(<form action="/post"><input type="image" name="submit"><input name="title"><input name="email"></form>)",
            { QStringLiteral("Email") } },
    };
    // SCOPED_TRACE puts the case's label on any failure raised in this iteration, including those
    // inside the loop below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PageSnapshot page = parsed(c.body);
        QList<QStringList> sent;
        // Automatic mode, submitter flavour, so sending clicks are actually planned.
        for (const FillStep& step : stepsFor(page, true)) {
            // Only clicks on input elements are collected. Text area clicks such as "click body"
            // appear in many plans but send nothing, so they are left out.
            if (step.kind == FillStep::Kind::Page && step.page.kind == PageStep::Kind::Click
                && page.elements[step.page.element].tag == QLatin1String("input"))
                sent.append(step.leftEmpty);
        }
        // Exactly one sending click is expected per page. Two clicks, or none, would make the
        // list's size differ even when the keys are right.
        EXPECT_EQ(sent, QList<QStringList> { c.leftEmpty });
    }
}

TEST(FillPlan, TheSubmitterRecordsResultsByPhraseAndMode)
{
    // Success and failure phrases are matched by the element holding them and by mode. A list item
    // with "Article added" ends an automatic run with a marked success. A plain div counts only by
    // hand, and then as guarded. A table cell with "Article Added" counts only in automatic mode.
    // A failed login, or "Enter the ", ends the run before any submit is clicked.
    const Case cases[] = {
        { "li success ends an automatic run", "<ul><li>Article added</li><li>Thanks for your submission.</li></ul>",
            true, "under way; success marked" },
        { "nested li: one record per page", "<ul><li>Hi<ul><li>Article added</li></ul></li></ul>", false,
            "success; completed" },
        { "a td inside a li is recorded by the li pass, which ends the run",
            R"(<ul><li><table><tr><td>Article added</td></tr></table></li></ul><input type="hidden" name="submit" value="1">)",
            true, "under way; success marked" },
        { "already submitted", "<ul><li>Sorry, this article has already been submitted.</li></ul>", true,
            "under way; already submitted" },
        { "already submitted, manual", "<ul><li>Sorry, this article has already been submitted.</li></ul>", false,
            "already submitted; completed" },
        { "pen name taken", "<ul><li>This Pen Name was already used by someone</li></ul>", true, "under way; back" },
        { "\"Enter the \" ends the run",
            R"(<ul><li>Enter the code</li></ul><input type="hidden" name="submit" value="1">)", true, "under way" },
        { "div of class Message, automatic list", R"(<div class="Message">It has been submitted</div>)", true,
            "under way; success marked" },
        { "accepted for review is a manual div text only",
            R"(<div class="Message">Your article has been accepted for review.</div>)", true, "under way; completed" },
        { "other divs only by hand, guarded", "<div><p>Article added</p></div>", false, "success guarded; completed" },
        { "other divs are skipped in automatic mode", "<div>Article added</div>", true, "under way; completed" },
        { "td lists", "<table><tr><td>Article Added</td></tr></table>", true, "under way; success marked" },
        { "td manual list lacks \"Article Added\"", "<table><tr><td>Article Added</td></tr></table>", false,
            "completed" },
        { "login failed ends before the submit pass",
            R"(<table><tr><td>Sorry, your login attempt failed.</td></tr></table><form name="submitarticle"></form>
               <input type="submit" name="submit" value="Submit">)",
            true, "under way" },
    };
    // All cases use the submitter flavour.
    for (const Case& c : cases)
        check(c);
    // With a success already recorded for the directory, the guarded success a plain div would
    // give by hand is left out.
    EXPECT_EQ(plan("<div>Article added</div>", false, FillFlavour::submitter(), SiteRenames({}), true), "completed")
        << "a guarded success was already recorded for this directory";
}

TEST(FillPlan, TheFinalSubmitPassCarriesItsChoiceAcrossElements)
{
    // The final pass remembers the submit it chose while it walks the page's elements. A name
    // outside its list keeps the earlier choice, another value such as "Preview" clears it, and a
    // form whose action contains "/login" ends the pass with nothing clicked. After a pen name,
    // the click is followed by "hook submit" and the run stays automatic.
    const Case cases[] = {
        { "a hidden submit with the value 1",
            R"(<form action="/go"></form><input type="hidden" name="submit" value="1">)", true,
            "under way; click submit; manual; completed" },
        { "a login form ends the pass", R"(<form action="/search"></form><form action="/login/"></form>
               <input type="button" name="submit" value="Submit">)",
            true, "under way; completed" },
        { "a name outside the list keeps the choice before it",
            R"(<form action="/go"></form><input type="submit" name="x" value="Submit Article">
               <input type="submit" name="other" value="Submit">)",
            true, "under way; click x; manual; completed" },
        { "an other value clears the choice",
            R"(<input type="submit" name="x" value="Submit Article"><input type="submit" name="y" value="Preview">
               <input type="submit" name="z" value="Submit">)",
            true, "under way; click x; manual; completed" },
        { "after a pen name the click hooks the element and stays automatic",
            R"(<form name="submitarticle"><input name="f_penname"><input type="submit" name="submit" value="Submit"></form>)",
            true, "set f_penname=Ann Lee; set f_penname=Ann Lee; under way; click submit; hook submit; completed" },
        { "manual mode chooses but clicks nothing", R"(<input type="submit" name="x" value="Submit Article">)", false,
            "completed" },
    };
    // Submitter flavour; only manual mode is expected to click nothing.
    for (const Case& c : cases)
        check(c);
}

TEST(FillPlan, TheScheduledFlavourDiffersWhereItsRulesSay)
{
    // The scheduled flavour; its plans never end in "completed", as the expected strings below
    // show.
    const FillFlavour& scheduled = FillFlavour::scheduled();
    // Compared with the submitter: a success does not stop at "Enter the code", a pen name adds a
    // "back" step, a success by hand is marked and not guarded, only divs of class Message count
    // by hand, "is submitted" in a cell is no success, "publish" is no submit name, and the final
    // click leaves automatic mode on and goes on to the next hidden submit.
    const Case cases[] = {
        { "a success goes on to the next test", "<ul><li>Article added. Enter the code</li></ul>", true,
            "under way; success marked" },
        { "a success and a pen name", "<ul><li>Article added. Pen Name Successfully Added</li></ul>", true,
            "under way; success marked; back" },
        { "already submitted ends the run", "<ul><li>Sorry, this article has already been submitted.</li></ul>", true,
            "under way; already submitted" },
        { "manual successes mark the row", "<ul><li>Article added</li></ul>", false, "success marked" },
        { "divs of class Message only", R"(<div class="Message">has been submitted</div><div>Article added</div>)",
            false, "success marked" },
        { "no \"is submitted\"", "<table><tr><td>is submitted</td></tr></table>", true, "under way" },
        { "\"publish\" is not a submit name",
            R"(<form action="/go"></form><input type="submit" name="publish" value="Submit">)", true, "under way" },
        { "the submit click leaves automatic mode on",
            R"(<form action="/go"></form><input type="hidden" name="submit" value="1"><input type="hidden" name="B1" value="1">)",
            true, "under way; click submit; click B1" },
    };
    // Each case is checked with the scheduled flavour instead of the default.
    for (const Case& c : cases)
        check(c, scheduled);
}

TEST(FillPlan, SiteRulesRenameFieldsAndTheStrictPageMatchesByCase)
{
    const SiteRenames renames({ QStringLiteral("a.test"), QStringLiteral("b.test"), QStringLiteral("c.test"), {}, {},
        QStringLiteral("g.test"), {}, {}, QStringLiteral("http://www.f.test/submit-article.php") });
    // The same six fields are planned at every address, so only the host or address changes which
    // values they get.
    const char* fields = R"(<input name="name"><input name="reginfo[email]"><input name="author"><input name="text">
        <input name="Title"><textarea name="article_summary"></textarea>)";
    struct At {
        const char* address;
        const char* steps;
    };
    // Each expected plan differs from the others only in the fields that host's rule changes.
    // Without a rule, "name" gets the author's full name and "author" gets nothing.
    const At cases[] = {
        { "http://a.test/x", "set name=me; set author=; set text=B; set Title=T; set article_summary=; completed" },
        { "http://www.b.test/x",
            "set name=Ann Lee; set reginfo[email]=; set author=; set text=B; set Title=T; set article_summary=; "
            "completed" },
        { "http://b.test/x",
            "set name=Ann Lee; set author=; set text=B; set Title=T; set article_summary=; completed" }, // www form
                                                                                                         // needed
        { "http://www.c.test/x", "set name=Ann Lee; set author=Ann Lee; set Title=T; set article_summary=; completed" },
        { "http://www.g.test/x",
            "set name=Ann Lee; set author=; set text=B; set Title=T; set article_summary=B; completed" },
        { "http://www.f.test/submit-article.php",
            "set name=Ann Lee; set author=Ann Lee; set text=B; set article_summary=; completed" },
    };
    for (const At& c : cases) {
        // Manual mode with no pauses, so the expected text lists only set steps and "completed",
        // and `at` moves the page to the case's address.
        EXPECT_EQ(plan(fields, false, FillFlavour::submitter(), renames, false, false, QString::fromLatin1(c.address)),
            c.steps)
            << c.address;
    }
}

} // namespace
