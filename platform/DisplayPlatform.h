#pragma once

#include <QByteArray>

// Window placement and raising need X11 (XWayland under Wayland); a platform the user chose
// stays. Call before the application object is made.
inline void chooseDisplayPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}
