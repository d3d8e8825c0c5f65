#pragma once

#include <QString>

// The parts of a page around its article: navigation, side bars, footers, forms, and the
// boxes that blogs put in (cookie banners, newsletter sign-ups, comments, share buttons).
namespace PageBoilerplate {

// `html` with every such element, its content included, replaced by `marker`: a "<footer>",
// "<aside>", "<form>" or "<nav>" element or one in the role of these, and an element whose id or
// class names a footer, a side bar, a consent banner, a newsletter, comments or a share box in
// whole words ("site-footer", "comment-list", "CybotCookiebotDialog"; not "commentary-body" nor
// a wrapper that "has-sidebar"). The page's frame stays: an element that holds the main element
// (or the main role), and a form that holds half of the page or more. So does an element that
// is never closed. Scripts, styles and comments must be gone before: what they hold is no markup.
QString RemoveBoilerplate(const QString& html, const QString& marker);

} // namespace PageBoilerplate
