#pragma once

#include <QString>

// A text from outside the program (a directory's name, a keyring's label, a keyring's error)
// as a part of one of the program's own lines: its control characters (C0, C1, line and
// paragraph separators and the direction controls) are shown escaped, as "\n" or "\u202E", so
// none of them starts a new line or turns the text around it. A text that held such a character,
// or holds right-to-left letters, is set apart between Unicode isolates (FSI ... PDI) so that
// its direction stays inside it; any other text is returned as it is.
QString outsideText(const QString& text);
