/*
 * Finds the category chosen for a directory, for the chosen article only, in one store shared by
 * the whole process.
 */
#include "autofill/AutoSubmitChoices.h"

namespace Autofill {

QString AutoSubmitChoices::categoryFor(Store::DirectoryId directory, Store::ArticleId article) const
{
    if (article != articleId)
        return {};
    for (const Store::CategoryChoice& choice : categories) {
        if (choice.directoryId == directory)
            return choice.category.isNull() ? QStringLiteral("") : choice.category; // "": no category
    }
    return {};
}

AutoSubmitChoices& autoSubmitChoices()
{
    static AutoSubmitChoices choices;
    return choices;
}

} // namespace Autofill
