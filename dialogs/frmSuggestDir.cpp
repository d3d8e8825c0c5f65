/*
 * Collects a directory name and a web page and sends them as a GET request to the site link given
 * at construction. Done checks the page field and builds the address through suggestionAddress. It
 * then sends the request, closes the window, restores the main window and thanks the user. A
 * failed request throws before any of that happens.
 */
#include "dialogs/frmSuggestDir.h"

#include "dialogs/SubmitterDialogHost.h"
#include "platform/Failure.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QUrlQuery>

frmSuggestDir::frmSuggestDir(Dialogs::SubmitterDialogHost& submitter, const QString& siteLink, QWidget* parent)
    : PopupDialog(parent)
    , m_submitter(submitter)
    , m_siteLink(siteLink)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(6675), Twips::toPixels(2865));
    setTitleStrip(QStringLiteral("Suggest Directory"));
    Twips::place(new QLabel(QStringLiteral("Submit Name:"), this), "lblName", 300, 890, 1700, 375);
    Twips::place(new QLabel(QStringLiteral("Submit Webpage:"), this), "lblPage", 300, 1380, 1700, 375);
    txtDirectory = Twips::place(new QLineEdit(this), "txtDirectory", 2060, 890, 3855, 375);
    txtEmail = Twips::place(new QLineEdit(this), "txtEmail", 2060, 1380, 3855, 375);

    imgDone = m_buttons.addDone(2226, 2280);
    imgCancel = m_buttons.addCancel(3339, 2280);
    imgClose = m_buttons.addClose(6200);
    m_buttons.finish();
    m_buttons.onClick(imgDone, [this] { imgDone_Click(); });
    m_buttons.onClick(imgCancel, [this] { reject(); });
    m_buttons.onClick(imgClose, [this] { reject(); });
    setDefaultButton(imgDone);
}

QUrl frmSuggestDir::suggestionAddress(const QString& siteLink, const QString& name, const QString& page)
{
    // Items already in siteLink's query are kept and come first; v1 carries the name and v2 the
    // page.
    QUrl address(siteLink);
    QUrlQuery query(address);
    query.addQueryItem(QStringLiteral("v1"), name);
    query.addQueryItem(QStringLiteral("v2"), page);
    // Every key and value fully encoded: "+", "?" and "/" too, which a query may carry raw
    // but which servers read in different ways.
    QStringList pairs;
    // Example: the name "a+b/c d" becomes "a%2Bb%2Fc%20d"; letters, digits and - . _ ~ stay as
    // they are.
    const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        pairs.append(encoded(key) + QLatin1Char('=') + encoded(value));
    // The pairs are already percent-encoded, so the query is set from them as written.
    address.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return address;
}

void frmSuggestDir::imgDone_Click()
{
    // Only the page is required; an empty name is sent as an empty v1.
    if (txtEmail->text().isEmpty()) {
        Messages::showOk(QStringLiteral("Please enter Submit Webpage."));
        return;
    }
    // A Failure thrown here skips the accept, restore and thank-you below.
    SendDirectorySuggestion();
    accept();
    m_submitter.restoreMainWindow();
    Messages::showOk(QStringLiteral("Thank you: your directory suggestion has been sent."));
}

void frmSuggestDir::SendDirectorySuggestion()
{
    imgDone->setEnabled(false); // no second request while this one runs
    Http::Request request;
    request.url = suggestionAddress(m_siteLink, txtDirectory->text(), txtEmail->text());
    const Http::Reply reply = Http::get(request);
    // The button is re-enabled before the error check, so it works again even when the request
    // fails and throws.
    imgDone->setEnabled(true);
    // Any answer counts as sent; only no answer at all is a failure.
    if (!reply.error.isEmpty())
        throw Failure(QStringLiteral("The directory suggestion could not be sent. %1").arg(reply.error));
}
