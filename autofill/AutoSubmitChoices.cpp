#include "autofill/AutoSubmitChoices.h"

namespace Autofill {

QString AutoSubmitChoices::categoryFor(const QString& directoryId, const QString& currentArticleId) const
{
    if (currentArticleId != articleId)
        return {};
    const QString separator = QStringLiteral("__CatId__");
    for (const QString& item : colDirArtCatId) {
        const qsizetype at = item.indexOf(separator);
        if (at >= 0 && item.left(at) == directoryId)
            return item.mid(at + separator.size()); // "" when the directory had no category
    }
    return {};
}

AutoSubmitChoices& autoSubmitChoices()
{
    static AutoSubmitChoices choices;
    return choices;
}

} // namespace Autofill
