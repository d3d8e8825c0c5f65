#include "autofill/DirectoryOutcomes.h"

namespace Autofill {

QString DirectoryOutcomes::notInList()
{
    return QStringLiteral("it is not in the directory list");
}

void DirectoryOutcomes::opened(const QString& directoryId)
{
    m_progress[directoryId] = Progress();
}

void DirectoryOutcomes::pageRead(const QString& directoryId, bool formFilled)
{
    const auto progress = m_progress.find(directoryId);
    if (progress == m_progress.end())
        return;
    progress->reached = true;
    progress->filled = progress->filled || formFilled;
}

void DirectoryOutcomes::pageUnreadable(const QString& directoryId)
{
    const auto progress = m_progress.find(directoryId);
    if (progress != m_progress.end())
        progress->unreadable = true;
}

void DirectoryOutcomes::succeeded(const QString& directoryId)
{
    const auto progress = m_progress.find(directoryId);
    if (progress != m_progress.end())
        progress->succeeded = true;
}

void DirectoryOutcomes::loginUnread(const QString& directoryId, const QString& why)
{
    m_progress[directoryId] = Progress { .loginUnread = true, .loginUnreadWhy = why };
}

bool DirectoryOutcomes::isLoginUnread(const QString& directoryId) const
{
    return m_progress.value(directoryId).loginUnread;
}

void DirectoryOutcomes::loginRefused(const QString& directoryId)
{
    const auto progress = m_progress.find(directoryId);
    if (progress != m_progress.end())
        progress->loginRefused = true;
}

QString DirectoryOutcomes::failureOf(const QString& directoryId) const
{
    const auto progress = m_progress.constFind(directoryId);
    if (progress == m_progress.cend())
        return notInList();
    if (progress->succeeded)
        return {};
    if (progress->loginUnread)
        return (progress->loginUnreadWhy.isEmpty()
                       ? QStringLiteral("its stored login could not be read (start or unlock the desktop's keyring)")
                       : progress->loginUnreadWhy)
            + QStringLiteral(", so it was not opened");
    if (progress->loginRefused)
        return QStringLiteral("its login was refused (check the user name and password kept for it)");
    if (!progress->reached && progress->unreadable)
        return QStringLiteral("its page could not be read");
    if (!progress->reached)
        return QStringLiteral("its page could not be reached");
    if (!progress->filled)
        return QStringLiteral("its page had no form to fill");
    return QStringLiteral("no page showed that the article was accepted");
}

} // namespace Autofill
