#pragma once

#include <QString>
#include <QVariant>

// The registry value writer. The one key the programs write, the Run key that starts a
// program at log-on, lives here as a per-user XDG autostart entry: the value name names the
// entry ("$XDG_CONFIG_HOME/autostart/<name>.desktop") and the value is the program it starts.
// Other keys do not exist here.
namespace Registry {

enum class RootKey { CurrentUser, LocalMachine }; // both reach the user's own autostart entries

enum ValueType { REG_SZ = 1, REG_DWORD = 4 };

// Status codes, as the callers know them: 0 is success.
enum Status { Success = 0, KeyNotFound = 2, AccessDenied = 5, InvalidParameter = 87 };

inline const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// Writes one value into an existing key and returns its status; never creates a key other
// than the autostart folder itself. Shows nothing. A Run value is the program it starts, or a
// QStringList: the program and its arguments.
int SetRegistryValue(RootKey root, const QString& subKey, const QString& valueName, const QVariant& value, int type);

QString autostartFolder();
QString autostartEntryPath(const QString& valueName);

// Whether an Exec= line can carry `command`: no word holds a line break, a tab or another
// control character. A line break would end the line, and launchers do not agree on escapes
// for any of them.
bool execCanCarry(const QStringList& command);

// The Exec= value that runs `command` (the program, then its arguments), each word quoted as
// desktop entries want.
QString execLine(const QStringList& command);

} // namespace Registry
