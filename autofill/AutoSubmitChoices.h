#pragma once

#include <QString>
#include <QStringList>

namespace Autofill {

// The category chosen for each directory at the auto-submit dialog's last Done: items
// "id__CatId__category" in row order, and the article they were chosen for. They outlive
// the dialog; the form filling reads them for that article only.
struct AutoSubmitChoices {
    QStringList colDirArtCatId;
    QString articleId;

    // The first choice for the directory when the article is the one chosen for; else null.
    QString categoryFor(const QString& directoryId, const QString& currentArticleId) const;
};

AutoSubmitChoices& autoSubmitChoices();

} // namespace Autofill
