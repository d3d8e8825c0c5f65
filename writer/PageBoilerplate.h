#pragma once

#include <QString>

// The parts of a page around its article: navigation, side bars, footers, forms, and the
// boxes that blogs put in (cookie banners, newsletter sign-ups, comments, share buttons).
namespace PageBoilerplate {

// `html` with every such element, its content included, replaced by `marker`: a "<footer>",
// "<aside>", "<form>" or "<nav>" element, and an element whose id or class names a footer, a
// side bar, a cookie banner, a newsletter, comments or a share box. An element that holds half of the page or
// more is the page's frame (a form around the whole page, a class the body's wrapper carries)
// and stays; so does an element that is never closed. Scripts, styles and comments must be
// gone before: what they hold is no markup.
QString RemoveBoilerplate(const QString& html, const QString& marker);

} // namespace PageBoilerplate
