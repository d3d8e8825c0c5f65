#pragma once

#include "platform/Shell.h"
#include "tests/support/ScopedSeams.h"

#include <QList>
#include <QSet>

// Records what the programs open and start, installed while it lives. Only the programs
// named in `installed` are found; a start succeeds unless its program is in `failing`.
class RecordingShell final : public Shell::Backend {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    QList<QUrl> opened;
    QList<Start> started;
    QSet<QString> installed;
    QSet<QString> failing;
    bool openFails = false; // as without a browser

    bool openUrl(const QUrl& url) override
    {
        if (openFails)
            return false;
        opened.append(url);
        return true;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        if (failing.contains(program))
            return false;
        started.append({ program, arguments });
        return true;
    }
    QString findProgram(const QString& name) override
    {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    }

private:
    Installed<Shell::Backend> m_installed { Shell::setBackend, this };
};
