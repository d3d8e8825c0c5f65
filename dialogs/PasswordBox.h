#pragma once

#include <QString>

class QLineEdit;

namespace Dialogs {

// The password box of the account dialog and of the directory editor: it holds the stored
// password as password characters, so emptying it stores none. When the keyring could not
// give the password the box stays empty and says so, and the user is told what to do.
void showStoredPassword(QLineEdit& box, const QString& password, bool unread);

// Tells the user, once the dialog shows, that the stored password could not be read.
void tellUnreadPassword();

} // namespace Dialogs
