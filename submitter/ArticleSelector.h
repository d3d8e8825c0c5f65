#pragma once

#include <QString>

// The rule of the offer of the writer's article, without a widget.
namespace ArticleSelector {

// The writer's preview as the offer takes it: the word-count header line with its line break
// and the empty line after it cut off, then leading line breaks (CR LF) and blanks dropped.
QString offeredWriterText(const QString& preview);

} // namespace ArticleSelector
