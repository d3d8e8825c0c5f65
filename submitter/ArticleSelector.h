#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The article selector's items ("title__KRV___id") and the rules of the selector and of the
// offer of the writer's article, without a widget.
namespace ArticleSelector {

QString titleOf(const QString& item); // the item itself when it is no article item

// The id of the first item whose title equals `title` exactly; none when no title does.
std::optional<qint64> findArticleId(const QStringList& coll, const QString& title);

// The writer's preview as the offer takes it: the word-count header line with its line break
// and the empty line after it cut off, then leading line breaks (CR LF) and blanks dropped.
QString offeredWriterText(const QString& preview);

} // namespace ArticleSelector
