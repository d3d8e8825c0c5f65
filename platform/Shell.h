#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The desktop's shell: open a web address or a document with the application the desktop
// associates with it, find and start a program. One seam, so tests see what would be
// opened or started instead of opening it.
namespace Shell {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    // Started without a shell and without waiting; false when it cannot be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // The full path of a program found on the search path, or "".
    virtual QString findProgram(const QString& name) = 0;
};

// Not owned; null restores the desktop's. Returns the backend installed before.
Backend* setBackend(Backend* backend);

// Opens an http or https address in the user's browser; any other scheme is refused.
bool openWebAddress(const QUrl& url);
// Opens a local file with the application the desktop associates with its type.
bool openDocument(const QString& path);

bool startDetached(const QString& program, const QStringList& arguments);
QString findProgram(const QString& name);

} // namespace Shell
