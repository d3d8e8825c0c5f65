#pragma once

#include <QString>

namespace Autofill {

// Field name to field key, and field key to the text that goes into the field. Keys are the
// texts "SUBTITLE", "Articlesummary", "Content", ... "Penname"; "" is no key.

// By the case-insensitive pattern list; used on every page but the strict site's.
QString MatchFieldName(const QString& fieldName);
// By the shorter case-sensitive list of the strict site's submission page.
QString MatchFieldNameStrict(const QString& fieldName);

// The value of a key from the current article and login (objShared) and the account's
// postal address (objSharedAcc), read at the moment of the call. Other keys give "".
QString GetFieldValue(const QString& key);

} // namespace Autofill
