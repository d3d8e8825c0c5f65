#pragma once

#include <QList>

#include <string>

// The shapes a directory's page gives the box that accepts its rules. Whatever the shape, the
// form filling ticks it, so the form is sent with the box's value "1".
struct RulesBoxShape {
    const char* name;
    const char* field; // the box's name
    std::string markup; // the box, and what the page draws for it
};

QList<RulesBoxShape> rulesBoxShapes();

// An article form (title, body, submit button) with the shape's box, posting to /post.
std::string articlePageWith(const RulesBoxShape& shape);
