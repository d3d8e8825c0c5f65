#pragma once

#include "autofill/PagePort.h"
#include "store/Ids.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace Autofill {

// How far the article got with each directory opened in a submission window: a page of its
// site was read, a field of its form was filled, a page showed success. Every report of a
// directory the article did not reach takes its reason from here.
class DirectoryOutcomes {
public:
    // `fillFormAtHand`: the user works at the window and can press its Fill Form button, so a
    // reason the user can mend there says how.
    explicit DirectoryOutcomes(bool fillFormAtHand = false)
        : m_fillFormAtHand(fillFormAtHand)
    {
    }

    // The reason for a directory that was never opened.
    static QString notInList();
    // The reason for a login that could not be read when nothing tells why.
    static QString loginUnreadByKeyring();

    // A new attempt: what an earlier opening of the directory got is forgotten.
    void opened(Store::DirectoryId directoryId);
    // A page of the directory's site was read; `formFilled`: a field of it was filled, or a
    // form of it is to be sent.
    void pageRead(Store::DirectoryId directoryId, bool formFilled);
    // A page loaded but could not be read (its markup broke the reading).
    void pageUnreadable(Store::DirectoryId directoryId);
    // A form of a page was left unsent: none of the article's text fields in it could be filled.
    void formLeftEmpty(Store::DirectoryId directoryId);
    // A login form of a page was left unsent: its user name or password could not be filled.
    void loginLeftEmpty(Store::DirectoryId directoryId);
    // The same, only for something on the page over the field.
    void loginCovered(Store::DirectoryId directoryId);
    // A login form of a page was left unsent for want of a login kept for the directory: it would
    // have gone empty.
    void loginNotKept(Store::DirectoryId directoryId);
    // A form that would take the article's values sends to another site: it got nothing.
    void formSendsElsewhere(Store::DirectoryId directoryId);
    // A form for the article was left unsent only for something on the page over its fields.
    void formCovered(Store::DirectoryId directoryId);
    // A page of the directory came with an HTTP error status; `answer`: the page answered a form
    // sent for it.
    void httpError(Store::DirectoryId directoryId, int status, bool answer);
    // A page with the HTTP error `status` came for the directory and was not read: it counts
    // while none of its pages was.
    void unreadPageError(Store::DirectoryId directoryId, int status);
    // The page that answered its form said the article had already been submitted there.
    void alreadySubmitted(Store::DirectoryId directoryId);
    // A form of its pages was sent, by the program's click or by the user.
    void formSent(Store::DirectoryId directoryId);
    // The form the program's click sent (told by formSent first) holds nothing of the article:
    // a login, a search box.
    void otherFormSent(Store::DirectoryId directoryId);
    // The program's click did not send a form: the browser held it back, as `notSent` says.
    void formNotSent(Store::DirectoryId directoryId, const FormNotSent& notSent);
    // The program's click sent the article's form, in which the fields of `emptyKeys` (field
    // keys, FieldMatching.h) went out empty.
    void articleSent(Store::DirectoryId directoryId, const QStringList& emptyKeys);
    void succeeded(Store::DirectoryId directoryId);
    // The directory was not opened: its stored login could not be read, and its page would
    // have got an empty password. `why`, in a report's words, when it is known ("its stored
    // login was kept for ...", "its stored login could not be read: the keyring ...").
    void loginUnread(Store::DirectoryId directoryId, const QString& why = {});
    bool isLoginUnread(Store::DirectoryId directoryId) const;
    QString loginUnreadWhy(Store::DirectoryId directoryId) const
    {
        return m_progress.value(directoryId).loginUnreadWhy;
    }
    // The site refused the directory's login: its login page came back after the login was
    // sent, or it said the login failed.
    void loginRefused(Store::DirectoryId directoryId);

    // Why the article did not reach the directory at its last opening: it was not opened,
    // its login could not be read, its login was refused, its page could not be reached, its page could not be read,
    // its login form was left unsent for want of a login kept for it, or for a user name or password that could not
    // be filled (or only for something over its field), its form was left unsent for something over its fields or
    // for want of a field that could be filled, its page came with an HTTP error, its form sends to another site, its
    // page had no form to fill, the browser held back the form the program's click was to send (and why), no form
    // was sent, or no page showed success: the site answered the article's form with an HTTP error or that the
    // article was submitted before, or nothing of either (after the form went with fields empty, or not), or only
    // forms other than the article's went.
    // Empty when it did.
    QString failureOf(Store::DirectoryId directoryId) const;

private:
    struct Progress {
        bool reached = false;
        bool unreadable = false; // a page came that could not be read
        bool leftEmpty = false; // a form for the article was left unsent
        bool formCovered = false; // the same, only for something over its fields
        int pageError = 0; // the HTTP error status of a page that answered no form
        int answerError = 0; // that of a page that answered a form sent
        bool alreadySubmitted = false; // the site said the article had been submitted before
        bool loginLeftEmpty = false; // a login form was left unsent
        bool loginNotKept = false; // the same, for want of a login kept for it
        bool loginCovered = false; // a login form was left unsent for something over its field
        bool sendsElsewhere = false; // a form for the article sends to another site
        int sent = 0; // the forms sent
        int othersSent = 0; // of them, those the program's click sent that held nothing of the article
        // Why the browser held back the form the program's click was last to send, as the whole reason in a
        // report's words; "" when a form went since.
        QString notSentWhy = {};
        QStringList sentEmpty = {}; // the keys of the fields the article's form went out without
        bool filled = false;
        bool succeeded = false;
        bool loginUnread = false;
        bool loginRefused = false;
        QString loginUnreadWhy; // "": not known
    };

    // "its page came with the HTTP error 404 Not Found", with the way to report a page gone.
    QString pageErrorInWords(int status) const;
    // What the site answered the form sent, in words: an HTTP error, that the article was
    // submitted before, or no success.
    static QString siteAnswer(const Progress& progress);
    // Sets `flag` of an opened directory's progress; one not opened is left alone.
    void mark(Store::DirectoryId directoryId, bool Progress::*flag);

    QHash<Store::DirectoryId, Progress> m_progress;
    bool m_fillFormAtHand;
};

} // namespace Autofill
