#pragma once

#include <QString>
#include <QTextDocument>

// A tooltip draws a text that looks like markup as markup. A text from the catalogue or a page
// is shown as it stands: escaped when it looks like markup, as it is otherwise.
inline QString plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}
