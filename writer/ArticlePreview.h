#pragma once

#include <QString>
#include <QStringList>

// The article preview's text: sections under sub-topic headings and the word-count header
// "(Words  N )" with an empty line after it. Widget-free; line breaks are CR LF.
namespace ArticlePreview {

// `preview` with `sentences` (trimmed, one blank after each, LF made a blank) appended to the
// paragraph under the heading line that equals `subTopic` (trimmed, ignoring case), or under
// a new heading at the end when there is none.
QString PreviewArticle(const QString& preview, const QString& subTopic, const QStringList& sentences);

// `preview` trimmed, without its header when it begins with one, under a fresh header; no
// run of more than two line breaks. A preview without words stays empty: a header there would
// be the only text of an article nobody wrote.
QString WordCountPreviewArticle(const QString& preview);

// The article a preview holds, as it is published: without the word-count header, trimmed of
// blanks. Empty when the preview has no article.
QString PublishedText(const QString& preview);

// Words are runs of characters other than blanks and CR LF pairs.
int CountWords(const QString& text);

// `preview` without a leading header line and the empty line after it.
QString WithoutHeader(const QString& preview);

} // namespace ArticlePreview
