/*
 * Lists the shapes a rules box takes on a page, from a plain checkbox to boxes hidden by opacity,
 * clipping or display:none, and builds the article page around any of them. Each shape's markup
 * goes between the body field and the submit button, and its field is the name the box is posted
 * under.
 */
#include "tests/support/RulesBoxes.h"

QList<RulesBoxShape> rulesBoxShapes()
{
    // A box of the page's own drawing: its script ticks the real box, which nobody sees.
    const std::string drawnBox = R"(<span role="checkbox" style="display:inline-block;width:12px;height:12px;)"
                                 R"(border:1px solid #333" onclick="var box = document.forms[0].AGREERULES; )"
                                 R"(box.checked = !box.checked;"></span> I accept the rules)";
    // Every box starts with value "0"; the last shape appends drawnBox, whose click handler flips
    // the real box by the name AGREERULES, so it works only with that shape's field.
    return {
        { "a plain box", "AGREERULES", R"(<input type="checkbox" name="AGREERULES" value="0"> I accept the rules)" },
        { "a box hidden behind its label", "AGREERULES",
            R"(<label><input type="checkbox" name="AGREERULES" value="0" style="position:absolute;opacity:0">)"
            R"(<span style="display:inline-block;width:12px;height:12px;border:1px solid #333"></span>)"
            R"( I accept the rules</label>)" },
        { "a box clipped inside its label", "AGREERULES",
            R"(<label style="position:relative"><input type="checkbox" name="AGREERULES" value="0")"
            R"html( style="position:absolute;clip:rect(0,0,0,0)"> I accept the rules</label>)html" },
        { "a box out of the layout, with its label elsewhere on the page", "ATOS",
            R"(<input type="checkbox" id="terms" name="ATOS" value="0" style="display:none">)"
            R"(<p><label for="terms">I accept the terms</label></p>)" },
        { "a see-through box of one pixel with no label", "AGREERULES",
            R"(<input type="checkbox" name="AGREERULES" value="0")"
            R"( style="position:absolute;opacity:0;width:1px;height:1px;margin:0">)"
                + drawnBox },
    };
}

std::string articlePageWith(const RulesBoxShape& shape)
{
    // The form's name and its action /post are the same for every shape, so each is posted to one
    // route.
    return R"(<html><body><form name="submitarticle" action="/post" method="post">)"
           R"(<input name="title"><textarea name="body"></textarea>)"
        + shape.markup + R"(<input type="submit" name="submit" value="Submit"></form></body></html>)";
}
