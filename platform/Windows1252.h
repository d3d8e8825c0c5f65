#pragma once

#include <QChar>

// The "ANSI code page" of the stored texts: Windows-1252. Its codes 0x80..0x9F hold
// typographic marks that Latin-1 does not; the rest equals Latin-1.
namespace Windows1252 {

// The code of `c` in the code page, or -1 when the page has no such character.
int codeOf(QChar c);

// The character a code of the page stands for; the five unused codes map to themselves.
QChar charOf(unsigned char code);

} // namespace Windows1252
