#pragma once

#include "store/Records.h"

#include <QList>
#include <QString>

namespace Autofill {

// The category chosen for each directory at the auto-submit dialog's last Done, in row order,
// and the article they were chosen for. They outlive the dialog; the form filling reads them
// for that article only.
struct AutoSubmitChoices {
    QList<Store::CategoryChoice> categories;
    Store::ArticleId articleId;

    // The first choice for the directory when the article is the one chosen for; else null.
    QString categoryFor(Store::DirectoryId directory, Store::ArticleId article) const;
};

AutoSubmitChoices& autoSubmitChoices();

} // namespace Autofill
