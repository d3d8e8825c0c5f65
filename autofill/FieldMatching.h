#pragma once

#include "store/Class2.h"
#include "store/Records.h"

#include <QString>

namespace Autofill {

// Field name to field key, and field key to the text that goes into the field. Keys are the
// texts "SUBTITLE", "Articlesummary", "Content", ... "Penname"; "" is no key.

// By the case-insensitive pattern list; used on every page but the strict site's.
QString MatchFieldName(const QString& fieldName);
// By the shorter case-sensitive list of the strict site's submission page.
QString MatchFieldNameStrict(const QString& fieldName);

// What the fields of a page are filled from: the article, the login of the directory the
// page is of, and the account's postal address.
struct FieldSources {
    const Store::Article& article;
    const Store::DirectoryLogin& login; // its user name and password
    const Class2& account;
};

// The value of a key from `sources`. Other keys give "".
QString GetFieldValue(const QString& key, const FieldSources& sources);

// What a user calls the value of a key of the article or the account, lower case: "title",
// "body", "e-mail". Any other key stays as it is.
QString fieldInWords(const QString& key);

} // namespace Autofill
