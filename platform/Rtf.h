#pragma once

#include "platform/CharFormat.h"

#include <QString>

// The rich-text format the programs store and exchange: a font table, a colour table,
// colours (\cf), underline (\ul, \ulnone), paragraphs (\par) and characters as \'hh
// (Windows-1252) or \u. Line breaks in the text are CR LF.
namespace Rtf {

struct RichText {
    QString text;
    CharFormats formats; // one per UTF-16 unit of `text`
};

// `formats` may be shorter than `text`; the missing units take the default format.
QString write(const QString& text, const CharFormats& formats);
inline QString write(const RichText& rich)
{
    return write(rich.text, rich.formats);
}

// Reads colours, underline, paragraphs and characters; skips fonts, styles, document
// information, embedded objects, pictures and field instructions (a field's shown text
// is kept). The closing paragraph mark that ends every document is not part of the text.
// A text that does not begin with "{\rtf" is taken as plain text, as a rich text box would.
RichText read(const QString& rtf);

} // namespace Rtf
