#pragma once

#include <QHash>
#include <QString>

namespace Autofill {

// How far the article got with each directory opened in a submission window: a page of its
// site was read, a field of its form was filled, a page showed success. Every report of a
// directory the article did not reach takes its reason from here.
class DirectoryOutcomes {
public:
    // The reason for a directory that was never opened.
    static QString notInList();

    // A new attempt: what an earlier opening of the directory got is forgotten.
    void opened(const QString& directoryId);
    // A page of the directory's site was read; `formFilled`: a field of it was filled.
    void pageRead(const QString& directoryId, bool formFilled);
    // A page loaded but could not be read (its markup broke the reading).
    void pageUnreadable(const QString& directoryId);
    void succeeded(const QString& directoryId);
    // The directory was not opened: its stored login could not be read, and its page would
    // have got an empty password. `why`, in a report's words, when the keyring is not the
    // cause ("its stored login was kept for ...").
    void loginUnread(const QString& directoryId, const QString& why = {});
    bool isLoginUnread(const QString& directoryId) const;
    // The site refused the directory's login: its login page came back after the login was
    // sent, or it said the login failed.
    void loginRefused(const QString& directoryId);

    // Why the article did not reach the directory at its last opening: it was not opened,
    // its login could not be read, its login was refused, its page could not be reached, its page could not be read,
    // its page had no form to fill, or no page showed success. Empty when it did.
    QString failureOf(const QString& directoryId) const;

private:
    struct Progress {
        bool reached = false;
        bool unreadable = false; // a page came that could not be read
        bool filled = false;
        bool succeeded = false;
        bool loginUnread = false;
        bool loginRefused = false;
        QString loginUnreadWhy; // "": the keyring could not give it
    };

    QHash<QString, Progress> m_progress;
};

} // namespace Autofill
