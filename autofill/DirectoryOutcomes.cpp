/*
 * Records how far the article got with each directory opened in a submission window, and turns
 * that record into the one reason a report gives. Progress entries live in a hash keyed by
 * directory id. opened() starts a fresh entry, and each report method after it changes only an
 * entry that exists, except loginUnread(), which creates one. failureOf() then checks the entry's
 * fields in a fixed order and words the first that applies, so a directory shows one reason even
 * when several hold. The helpers at the top turn field keys, page field names and held-back forms
 * into phrases for those reasons.
 */
#include "autofill/DirectoryOutcomes.h"

#include "autofill/FieldMatching.h"
#include "autofill/FillFlavour.h"
#include "platform/OutsideText.h"
#include "platform/Settings.h"
#include "platform/WebBrowser.h"

namespace Autofill {

namespace {

    // "a", "a and b", "a, b and c".
    QString listInWords(QStringList items)
    {
        // Callers pass at least one item, as takeLast needs a non-empty list; each caller here
        // checks its list is not empty first.
        const QString last = items.takeLast();
        // For a, b, c: last is c and the rest join to "a, b", giving "a, b and c"; a single item
        // comes back alone.
        return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    }

    // "title", "title and e-mail", "title, body and e-mail".
    QString fieldsInWords(const QStringList& keys)
    {
        QStringList names;
        // Each key becomes the name a user knows it by; a key fieldInWords does not know stays as
        // it is.
        for (const QString& key : keys)
            names.append(fieldInWords(key));
        return listInWords(names);
    }

    // The fields a page names: "the field "Phone"", "the fields "Phone" and "Keywords"". The page
    // chose those names: a line break or a direction mark in one stays inside its quotes.
    QString namedFields(const QStringList& names)
    {
        QStringList quoted;
        for (const QString& name : names)
            quoted.append(QLatin1Char('"') + outsideText(name) + QLatin1Char('"'));
        // The wording follows the count of names: one gives "the field", more give "the fields".
        return (names.size() == 1 ? QStringLiteral("the field ") : QStringLiteral("the fields ")) + listInWords(quoted);
    }

    QString noSendingButton()
    {
        return QStringLiteral("its page had no button that sends it, or changed before it went");
    }

    QString whyNotSent(const FormNotSent& notSent)
    {
        switch (notSent.why) {
        case FormNotSent::Why::FieldsInvalid:
            // Empty required fields are reported before refused values; with neither listed, only
            // the browser's refusal is known.
            if (!notSent.required.isEmpty())
                return QStringLiteral("its page requires %1, which %2 left empty")
                    .arg(namedFields(notSent.required),
                        notSent.required.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
            if (!notSent.refused.isEmpty())
                return QStringLiteral("its page does not accept what %1 holds").arg(namedFields(notSent.refused));
            return QStringLiteral("the browser's check of its fields refused it");
        case FormNotSent::Why::SendsElsewhere:
            return QStringLiteral("it now sends to another site");
        case FormNotSent::Why::StoppedByPage:
        // StoppedByPage does not reach here through notSentInWords, which words it first;
        // NothingSent, and any value outside the enum, end in the missing-button reason.
        case FormNotSent::Why::NothingSent:
            break;
        }
        return noSendingButton();
    }

    // Why the browser sent no form at the program's click, as the whole reason.
    QString notSentInWords(const FormNotSent& notSent)
    {
        // The page's script may still send the form after the wait: nothing more is known.
        if (notSent.why == FormNotSent::Why::StoppedByPage)
            return QStringLiteral("its page's script held the form back and had not sent it within %1 seconds; check "
                                  "the site before sending it again")
                .arg(Settings::waitMs(Settings::Key::LateResultWaitSeconds) / 1000);
        // Every other cause is worded by whyNotSent after this shared opening.
        return QStringLiteral("its form was not sent: ") + whyNotSent(notSent);
    }

    // A page that is no longer there.
    bool isGone(int status)
    {
        // 404 Not Found and 410 Gone; only these add the Report Broken Link hint.
        return status == 404 || status == 410;
    }

} // namespace

// Its checks run in order: the already-submitted answer, then an HTTP error on the answer, then
// only other forms sent, else plain no success.
QString DirectoryOutcomes::siteAnswer(const Progress& progress)
{
    // The site's words, without their full stop: the reason ends the sentence.
    if (progress.alreadySubmitted)
        return QStringLiteral("its site answered \"%1\"").arg(ResultText::alreadySubmitted.chopped(1));
    if (progress.answerError)
        return QStringLiteral("its site answered the form with the HTTP error %1")
            .arg(WebBrowser::statusInWords(progress.answerError));
    // failureOf calls this only after at least one form went, so equal counts mean every form sent
    // held nothing of the article.
    if (progress.othersSent == progress.sent)
        return QStringLiteral("the article's form was not sent, only another form of its pages");
    return QStringLiteral("no page showed that the article was accepted");
}

QString DirectoryOutcomes::notInList()
{
    return QStringLiteral("it is not in the directory list");
}

QString DirectoryOutcomes::loginUnreadByKeyring()
{
    return QStringLiteral("its stored login could not be read (start or unlock the desktop's keyring)");
}

void DirectoryOutcomes::opened(Store::DirectoryId directoryId)
{
    // Assignment replaces the whole entry, which also clears a login marked unread before.
    m_progress[directoryId] = Progress();
}

void DirectoryOutcomes::pageRead(Store::DirectoryId directoryId, bool formFilled)
{
    const auto progress = m_progress.find(directoryId);
    // Reports for a directory not opened are dropped, here and in every report method but
    // loginUnread.
    if (progress == m_progress.end())
        return;
    progress->reached = true;
    // Once one page filled a field, filled stays true for later pages that filled nothing.
    progress->filled = progress->filled || formFilled;
}

void DirectoryOutcomes::mark(Store::DirectoryId directoryId, bool Progress::*flag)
{
    const auto progress = m_progress.find(directoryId);
    // The member pointer picks which bool to set, so each flag report shares this one lookup.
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

void DirectoryOutcomes::loginNotKept(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::loginNotKept);
}

void DirectoryOutcomes::loginCovered(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::loginCovered);
}

void DirectoryOutcomes::formSendsElsewhere(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::sendsElsewhere);
}

void DirectoryOutcomes::formCovered(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::formCovered);
}

void DirectoryOutcomes::httpError(Store::DirectoryId directoryId, int status, bool answer)
{
    const auto progress = m_progress.find(directoryId);
    if (progress != m_progress.end())
        (answer ? progress->answerError : progress->pageError) = status;
}

void DirectoryOutcomes::unreadPageError(Store::DirectoryId directoryId, int status)
{
    const auto progress = m_progress.find(directoryId);
    // Once any page was read, this error no longer counts, since the site was reached after all.
    if (progress != m_progress.end() && !progress->reached)
        progress->pageError = status;
}

void DirectoryOutcomes::alreadySubmitted(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::alreadySubmitted);
}

void DirectoryOutcomes::formSent(Store::DirectoryId directoryId)
{
    const auto progress = m_progress.find(directoryId);
    if (progress == m_progress.end())
        return;
    ++progress->sent;
    // A form going clears the reason an earlier click was held back, so only a hold after the last
    // form sent is reported.
    progress->notSentWhy.clear();
}

void DirectoryOutcomes::otherFormSent(Store::DirectoryId directoryId)
{
    const auto progress = m_progress.find(directoryId);
    // It is told after formSent for the same form, so othersSent stays no larger than sent.
    if (progress != m_progress.end())
        ++progress->othersSent;
}

void DirectoryOutcomes::formNotSent(Store::DirectoryId directoryId, const FormNotSent& notSent)
{
    const auto progress = m_progress.find(directoryId);
    // The reason is worded now and kept; a later hold overwrites it.
    if (progress != m_progress.end())
        progress->notSentWhy = notSentInWords(notSent);
}

void DirectoryOutcomes::articleSent(Store::DirectoryId directoryId, const QStringList& emptyKeys)
{
    const auto progress = m_progress.find(directoryId);
    // The field keys of the latest article form sent replace any earlier list.
    if (progress != m_progress.end())
        progress->sentEmpty = emptyKeys;
}

void DirectoryOutcomes::succeeded(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::succeeded);
}

void DirectoryOutcomes::loginUnread(Store::DirectoryId directoryId, const QString& why)
{
    // Unlike the other reports, this creates the entry and resets every other field, so a
    // directory that was never opened still reports why.
    m_progress[directoryId] = Progress { .loginUnread = true, .loginUnreadWhy = why };
}

bool DirectoryOutcomes::isLoginUnread(Store::DirectoryId directoryId) const
{
    // value() gives a default Progress for an unknown id, so such a directory reads as false.
    return m_progress.value(directoryId).loginUnread;
}

void DirectoryOutcomes::loginRefused(Store::DirectoryId directoryId)
{
    mark(directoryId, &Progress::loginRefused);
}

QString DirectoryOutcomes::pageErrorInWords(int status) const
{
    // For 404 with fillFormAtHand set, the Report Broken Link hint follows the status words;
    // without it, or for other statuses, nothing is appended.
    return QStringLiteral("its page came with the HTTP error %1").arg(WebBrowser::statusInWords(status))
        + (isGone(status) && m_fillFormAtHand
                ? QStringLiteral(" (its address may no longer work: select it and press Report Broken Link)")
                : QString());
}

QString DirectoryOutcomes::failureOf(Store::DirectoryId directoryId) const
{
    const auto progress = m_progress.constFind(directoryId);
    // No entry means the directory was neither opened nor marked unread in this window.
    if (progress == m_progress.cend())
        return notInList();
    // Success outranks every flag set along the way.
    if (progress->succeeded)
        return {};
    // An empty why falls back to the keyring reason; either way the sentence says the directory
    // was not opened.
    if (progress->loginUnread)
        return (progress->loginUnreadWhy.isEmpty() ? loginUnreadByKeyring() : progress->loginUnreadWhy)
            + QStringLiteral(", so it was not opened");
    if (progress->loginRefused)
        return QStringLiteral("its login was refused (check the user name and password kept for it)");
    // A page error counts only while no form was sent.
    const bool pageErred = progress->pageError && !progress->sent;
    // Reasons for a site never reached come first, in order: an HTTP error, an unreadable page,
    // then plain no reach.
    if (!progress->reached && pageErred)
        return pageErrorInWords(progress->pageError);
    if (!progress->reached && progress->unreadable)
        return QStringLiteral("its page could not be read");
    if (!progress->reached)
        return QStringLiteral("its page could not be reached");
    // From here a page was reached: login problems are named before those of the article's form,
    // and the how-to hints appear only when the user works at the window.
    if (progress->loginNotKept)
        return QStringLiteral("its page asks for a login and none is kept for it")
            + (m_fillFormAtHand ? QStringLiteral(" (click the Add/Edit Login Info icon in its row of the directory "
                                                 "list, fill in its user name and password and press Done)")
                                : QString());
    if (progress->loginLeftEmpty)
        return QStringLiteral("the user name or password of its login could not be filled on its page, so its login "
                              "form was not sent");
    if (progress->loginCovered)
        return QStringLiteral("something on its page covers the user name or password field of its login, so its "
                              "login form was not sent")
            + (m_fillFormAtHand ? QStringLiteral(" (open it, close what covers the field and press Fill Form)")
                                : QString());
    if (progress->formCovered)
        return QStringLiteral("something on its page covers the article's fields, so its form was not sent")
            + (m_fillFormAtHand ? QStringLiteral(" (open it, close what covers the fields and press Fill Form)")
                                : QString());
    if (progress->leftEmpty)
        return QStringLiteral("none of the article's fields on its page could be filled, so its form was not sent");
    // A page was reached, yet an error page came, no form was sent, and none of the causes above
    // holds.
    if (pageErred)
        return pageErrorInWords(progress->pageError);
    // Sending elsewhere explains the failure only when no field was filled at all.
    if (!progress->filled && progress->sendsElsewhere)
        return QStringLiteral("its form sends to another site, so it was not filled");
    if (!progress->filled)
        return QStringLiteral("its page had no form to fill");
    // The browser's hold on the program's click is named before the count of forms sent.
    if (!progress->notSentWhy.isEmpty())
        return progress->notSentWhy;
    if (!progress->sent)
        return QStringLiteral("its form was not sent: ") + noSendingButton();
    const QString noSuccess = siteAnswer(*progress);
    // For keys worded title and e-mail, this gives "its form was sent with its title and e-mail
    // empty, and " followed by siteAnswer's words.
    if (!progress->sentEmpty.isEmpty())
        return QStringLiteral("its form was sent with its %1 empty, and ").arg(fieldsInWords(progress->sentEmpty))
            + noSuccess;
    return noSuccess;
}

} // namespace Autofill
