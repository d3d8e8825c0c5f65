#pragma once

#include <QString>

// The parts of a page around its article: navigation, side bars, footers, forms, and the
// boxes that blogs put in (cookie banners, newsletter sign-ups, comments, share buttons).
namespace PageBoilerplate {

// `html` with every such element, its content included, replaced by `marker`: a "<footer>",
// "<aside>", "<form>" or "<nav>" element or one in the role of these, and an element whose id or
// class names a footer, a side bar, a newsletter, comments or a share box in whole words
// ("site-footer", "comment-list"; not "commentary-body" nor a wrapper that "has-sidebar"), or a
// consent banner: "cookie" or "consent" with a word for a window ("cookie-notice", "consent-modal")
// or the two together ("cookieConsent"), or a consent service's name ("CybotCookiebotDialog");
// not "cookie-recipe" nor "cookies". The page's frame stays, and the boxes in it go: an element
// that holds the main element (or the main role), and one whose text, the boxes in it left out,
// is more than all the rest of the page's (a form around the whole page, a "content-sidebar-wrap"
// around a story and its side bar). So does an element that is never closed. Scripts, styles and
// comments must be gone before: what they hold is no markup.
QString RemoveBoilerplate(const QString& html, const QString& marker);

} // namespace PageBoilerplate
