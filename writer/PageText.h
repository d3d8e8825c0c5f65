#pragma once

#include <QString>

// Turns a fetched page's HTML into its meta keywords and its clean sentences. Widget-free and
// stateless: the research run and the tests call it directly. Character codes are those of
// Windows-1252; a character the code page cannot hold counts as one above 127.
namespace PageText {

inline constexpr QChar SentenceSeparator = QChar(0x00B6); // "¶"
inline const QString KeywordDivider = QStringLiteral("DivideKeywordParagraphFromHere");
inline const QString BreakMarker = QStringLiteral("teskmetatag");

// Keywords text, KeywordDivider, then CR LF + sentence, joined by "¶" (see FilterSentenceLength).
QString ExtractPageText(const QString& page);

QString GetBodyText(const QString& html);
QString ReplaceMarkup(const QString& text);
QString DecodeEntities(const QString& text);
// Control characters go; a run of line breaks and tabs becomes one blank, wherever it stands.
QString RemoveControlChars(const QString& text);
QString SplitSentences(const QString& text);
// `candidateStart` and `candidateLength` place the candidate in `text` (0-based).
bool IsSentenceEnd(qsizetype candidateStart, qsizetype candidateLength, const QString& text, bool atEnd);
QString FilterSentencePieces(const QString& pieces);
QString FilterSentenceLength(const QString& pieces);

// The keyword box's text with the characters a search cannot take ("\/:*?\"<>|") blanked.
QString CleanSearchKeyword(const QString& keyword);
// "" for a text of blanks only (or empty), else the text unchanged.
QString CheckSpaces(const QString& text);

QString trimSpaces(const QString& text); // blanks (code 32) only, not other white space

} // namespace PageText
