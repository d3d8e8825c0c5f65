/*
 * Sends opening addresses and documents, starting programs and finding them on the search path
 * through one Backend: the one setBackend installed, else a Desktop made on first use that calls
 * Qt's desktop services, QProcess and QStandardPaths. The two open calls check their input first,
 * so a refused one never reaches the backend.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace Shell {

namespace {

    class Desktop final : public Backend {
    public:
        bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
        bool startDetached(const QString& program, const QStringList& arguments) override
        {
            return QProcess::startDetached(program, arguments);
        }
        QString findProgram(const QString& name) override { return QStandardPaths::findExecutable(name); }
    };

    Backend* installed = nullptr;

    Backend& backend()
    {
        static Desktop desktop;
        return installed ? *installed : desktop;
    }

} // namespace

Backend* setBackend(Backend* b)
{
    return std::exchange(installed, b);
}

bool openWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return backend().openUrl(url);
}

bool openDocument(const QString& path)
{
    // A directory or a missing path gives false.
    if (!QFileInfo(path).isFile())
        return false;
    return backend().openUrl(QUrl::fromLocalFile(path));
}

bool startDetached(const QString& program, const QStringList& arguments)
{
    return backend().startDetached(program, arguments);
}

QString findProgram(const QString& name)
{
    return backend().findProgram(name);
}

} // namespace Shell
