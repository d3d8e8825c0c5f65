#pragma once

#include "store/Records.h"

#include <QList>
#include <QString>

// What the article editor counts and checks, without the window.
namespace Dialogs::ArticleRules {

// A token is a word when it begins with a letter from "A" to "Z" or "a" to "z".
bool isWord(const QString& token);

// Words of a text: CR LF pairs become blanks, the text is cut at every blank, and the tokens
// that are words are counted. Tabs and lone line breaks separate nothing.
int countWords(const QString& text);

QString lengthCounter(const QString& text, int maxLength); // "(12 of 450 chars)"
QString bodyCounter(const QString& body); // "(11 chars, 2 words)"

// The message that refuses `article` at Done, or "" when it may be stored. `currentId` is the
// article being edited (null for a new one) and `articles` the selector's: no other article may
// carry the same title, whether it is added or renamed.
QString refusal(const Store::Article& article, Store::ArticleId currentId, const QList<Store::ArticleItem>& articles);

} // namespace Dialogs::ArticleRules
