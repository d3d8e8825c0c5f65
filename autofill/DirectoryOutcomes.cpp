#include "autofill/DirectoryOutcomes.h"

namespace Autofill {

QString DirectoryOutcomes::notInList()
{
    return QStringLiteral("it is not in the directory list");
}

void DirectoryOutcomes::opened(Store::DirectoryId directoryId)
{
    m_progress[directoryId] = Progress();
}

void DirectoryOutcomes::pageRead(Store::DirectoryId directoryId, bool formFilled)
{
    const auto progress = m_progress.find(directoryId);
    if (progress == m_progress.end())
        return;
    progress->reached = true;
    progress->filled = progress->filled || formFilled;
}

void DirectoryOutcomes::mark(Store::DirectoryId directoryId, bool Progress::*flag)
{
    const auto progress = m_progress.find(directoryId);
    if (progress != m_progress.end())
        (*progress).*flag = true;
}

void DirectoryOutcomes::pageUnreadable(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::unreadable);
}

void DirectoryOutcomes::formLeftEmpty(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::leftEmpty);
}

void DirectoryOutcomes::loginLeftEmpty(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::loginLeftEmpty);
}

void DirectoryOutcomes::succeeded(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::succeeded);
}

void DirectoryOutcomes::loginUnread(Store::DirectoryId directoryId, const QString& why)
{
    m_progress[directoryId] = Progress { .loginUnread = true, .loginUnreadWhy = why };
}

bool DirectoryOutcomes::isLoginUnread(Store::DirectoryId directoryId) const
{
    return m_progress.value(directoryId).loginUnread;
}

void DirectoryOutcomes::loginRefused(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::loginRefused);
}

QString DirectoryOutcomes::failureOf(Store::DirectoryId directoryId) const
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
    if (progress->loginLeftEmpty)
        return QStringLiteral("the user name or password of its login could not be filled on its page, so its login "
                              "form was not sent");
    if (progress->leftEmpty)
        return QStringLiteral("none of the article's fields on its page could be filled, so its form was not sent");
    if (!progress->filled)
        return QStringLiteral("its page had no form to fill");
    return QStringLiteral("no page showed that the article was accepted");
}

} // namespace Autofill
