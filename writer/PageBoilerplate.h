#pragma once

#include <QList>
#include <QString>

// The parts of a page around its article: navigation, side bars, footers, forms, and the
// boxes that blogs put in (cookie banners, newsletter sign-ups, comments, share buttons).
namespace PageBoilerplate {

// `html` with every such element, its content included, replaced by `marker`: a "<footer>",
// "<aside>", "<form>" or "<nav>" element or one in the role of these, and an element whose id or
// class names a footer, a side bar, a newsletter, comments or a share box in whole words
// ("site-footer", "comment-list"; not "commentary-body" nor a wrapper that "has-sidebar"), or a
// consent banner: "cookie" or "consent" with a word for a window, with "law" or with each other
// ("cookie-notice", "eu-cookie-law", "cookieConsent"), "privacy" with a word for a window
// ("privacy-notice"), or a consent service's name ("CybotCookiebotDialog"); not "cookie-recipe",
// "cookies", nor a box whose names say it holds content ("recipe-cookie-bars"). The page's frame
// stays, and the boxes in it go: the elements around the story's marks that have the fewest boxes
// around them, the marks being the main element (or the main role) when the page has one, else its
// articles, its "<h1>" and the elements named for content ("entry-content", "post"); none in a
// footer, an aside, a navigation or a header ("<header>", "site-header", "masthead"). A form around
// the whole page and a "content-sidebar-wrap" around a story so stay; a long side bar beside a
// short story goes. A form that holds more of the story's sentences (those outside the other boxes,
// in paragraphs or in lines, weighed as a reader reads them: a link or an emphasis inside a
// sentence counts, and so does a link with words of the sentence's own around it; a list of
// nothing but links does not) than any one text of several blocks or lines outside it stays as
// well, though the site's name, the story's title, a small paragraph or many small boxes (teaser
// cards, a copyright line, an "about" paragraph) stand outside it, unless a main element or an
// article lies outside it, or its names make it a comment or newsletter box; names of a footer or a
// side bar, or before "enabled" ("comment-enabled"), only say how it is laid out. An element that
// is never closed stays.
// Scripts, styles and comments must be gone before: what they hold is no markup.
QString RemoveBoilerplate(const QString& html, const QString& marker);

// The tags within a line of text, "<a>", "<em>", "<span>" and the like: the words in them belong
// to the sentence around them.
const QList<QLatin1StringView>& InlineTags();
bool IsInlineTag(QStringView name);

} // namespace PageBoilerplate
