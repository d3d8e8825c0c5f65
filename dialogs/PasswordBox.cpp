#include "dialogs/PasswordBox.h"

#include "platform/Messages.h"
#include "store/Passwords.h"

#include <QLineEdit>

namespace Dialogs {

void showStoredPassword(QLineEdit& box, const QString& password, bool unread)
{
    box.setText(password);
    // The box is narrow: its note is short, and its tooltip says the whole.
    box.setPlaceholderText(unread ? QStringLiteral("(could not be read)") : QString());
    box.setToolTip(unread ? Store::unreadPasswordText() : QString());
}

void tellUnreadPassword()
{
    Messages::showOk(Store::unreadPasswordText());
}

} // namespace Dialogs
