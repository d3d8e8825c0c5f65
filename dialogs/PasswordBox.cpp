#include "dialogs/PasswordBox.h"

#include "platform/Messages.h"
#include "store/Passwords.h"

#include <QCoreApplication>
#include <QLineEdit>

void showStoredPassword(QLineEdit& box, const QString& password, bool unread)
{
    box.setText(password);
    box.setPlaceholderText(
        unread ? QCoreApplication::translate("PasswordBox", "(the stored password could not be read)") : QString());
}

void tellUnreadPassword()
{
    Messages::showOk(Store::unreadPasswordText());
}
