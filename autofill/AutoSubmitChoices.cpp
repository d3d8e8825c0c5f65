#include "autofill/AutoSubmitChoices.h"

#include "store/Records.h"

namespace Autofill {

QString AutoSubmitChoices::categoryFor(const QString& directoryId, const QString& currentArticleId) const
{
    if (currentArticleId != articleId)
        return {};
    for (const QString& item : colDirArtCatId) {
        const std::optional<Store::CategoryChoice> choice = Store::CategoryChoiceText::parse(item);
        if (choice && QString::number(choice->directoryId) == directoryId)
            return choice->category.isNull() ? QStringLiteral("") : choice->category; // "": no category
    }
    return {};
}

AutoSubmitChoices& autoSubmitChoices()
{
    static AutoSubmitChoices choices;
    return choices;
}

} // namespace Autofill
