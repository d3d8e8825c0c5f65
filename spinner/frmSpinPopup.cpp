/*
 * Builds the spin pop-up's controls at fixed twip positions, gives its picture buttons rollover
 * images, and checks the requested article count before accepting. The possible count comes from
 * the constructor and is shown in a disabled box. StartGeneration first rewrites the typed request
 * through RequestedArticles. It then works out how many articles to list against the possible
 * count, stores that number for articlesToList, and warns when fewer are listed than asked. format
 * reads the three radio buttons.
 */
#include "spinner/frmSpinPopup.h"

#include "platform/FittedText.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "spinner/ArticleCount.h"
#include "spinner/RequestedArticles.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QLabel* caption(QWidget* parent, const QString& text, int top)
{
    // Every caption shares the same left edge and size in twips; only the top differs.
    return Twips::place(new QLabel(text, parent), 600, top, 2800, 240);
}

// Why fewer articles are listed than the user asked for, and how to get more.
QString fewerThanRequested(qint32 listed)
{
    // At the cap, the message explains the shortfall by the cap itself; below it, the chosen
    // synonyms are the limit. For example, 1 listed gives "1 article is listed: the chosen
    // synonyms make no more than 1 different article."
    if (listed >= PossibleArticles::cap)
        return QStringLiteral("%1 articles are listed: that is the most one spin lists.").arg(listed);
    const bool one = listed == 1;
    // %1 appears twice in the template, and the one argument fills both places.
    return QStringLiteral("%1 %2 listed: the chosen synonyms make no more than %1 different %3. To get more, "
                          "choose more synonyms for the article's words and spin again.")
        .arg(QString::number(listed), one ? QStringLiteral("article is") : QStringLiteral("articles are"),
            one ? QStringLiteral("article") : QStringLiteral("articles"));
}

} // namespace

frmSpinPopup::frmSpinPopup(const QString& possible, QWidget* parent)
    : PopupDialog(parent)
{
    // The dialog size is given in twips and converted to pixels.
    setFixedSize(Twips::toPixels(6690), Twips::toPixels(2865));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(242, 242, 242));
    setPalette(background);

    caption(this, QStringLiteral("Number of possible articles:"), 920);
    caption(this, QStringLiteral("Number of articles to generate:"), 1410);
    // Disabled, so the count passed in can be read but not edited.
    txtPossibleArticles = Twips::place(new QLineEdit(possible, this), 3500, 920, 1950, 240);
    txtPossibleArticles->setObjectName(QStringLiteral("txtPossibleArticles"));
    txtPossibleArticles->setFrame(false);
    txtPossibleArticles->setEnabled(false);
    txtRequiredArticles = Twips::place(new QLineEdit(this), 3500, 1410, 1950, 240);
    txtRequiredArticles->setObjectName(QStringLiteral("txtRequiredArticles"));
    txtRequiredArticles->setFrame(false);
    // Seven characters cap the typed request.
    txtRequiredArticles->setMaxLength(7);

    Frame1 = Twips::place(new QFrame(this), 10, 1680, 6495, 615);
    opText = Twips::place(new QRadioButton(QStringLiteral("As Text Document"), Frame1), 720, 120, 1815, 375);
    opWord = Twips::place(new QRadioButton(QStringLiteral("As Word Document"), Frame1), 2520, 0, 1695, 615);
    opRTF = Twips::place(new QRadioButton(QStringLiteral("As Rich Text Format"), Frame1), 4440, 120, 1935, 375);
    opText->setObjectName(QStringLiteral("opText"));
    opWord->setObjectName(QStringLiteral("opWord"));
    opRTF->setObjectName(QStringLiteral("opRTF"));
    // Text is the format selected at the start.
    opText->setChecked(true);
    for (QRadioButton* option : { opText, opWord, opRTF })
        fitTextToWidth(option);

    imgOk = Twips::place(new PictureButton(this), 2368, 2340, 720, 480);
    imgCancel = Twips::place(new PictureButton(this), 3213, 2340, 1110, 480);
    imgClose = Twips::place(new PictureButton(this), 6200, 80, 345, 375);
    imgOk->setObjectName(QStringLiteral("imgOk"));
    imgCancel->setObjectName(QStringLiteral("imgCancel"));
    imgClose->setObjectName(QStringLiteral("imgClose"));
    const std::pair<QWidget*, QString> names[] = {
        { txtPossibleArticles, QStringLiteral("Number of possible articles") },
        { txtRequiredArticles, QStringLiteral("Number of articles to generate") },
        { imgOk, QStringLiteral("OK") },
        { imgCancel, QStringLiteral("Cancel") },
        { imgClose, QStringLiteral("Close") },
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(name);
    m_rollovers.add(imgClose, QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_normal_popup.bmp"));
    m_rollovers.add(imgCancel, QStringLiteral("btn_cancel.bmp"), QStringLiteral("btn_cancel_r.bmp"));
    m_rollovers.add(imgOk, QStringLiteral("btn_ok.bmp"), QStringLiteral("btn_ok_r.bmp"));
    m_rollovers.restoreAll();
    // Only OK and Cancel light up on a mouse move; the close picture uses the same image for both
    // of its states.
    for (PictureButton* button : { imgOk, imgCancel })
        connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    WindowBackground::dragging(this, m_rollovers);

    // OK and Return in the request box run the same check, and only that check can accept the
    // dialog.
    connect(imgOk, &PictureButton::clicked, this, &frmSpinPopup::StartGeneration);
    connect(txtRequiredArticles, &QLineEdit::returnPressed, this, &frmSpinPopup::StartGeneration);
    // Cancel and the close picture both reject, leaving articlesToList empty.
    connect(imgCancel, &PictureButton::clicked, this, &QDialog::reject);
    connect(imgClose, &PictureButton::clicked, this, &QDialog::reject);
}

QString frmSpinPopup::possibleArticles() const
{
    return txtPossibleArticles->text();
}

ArticleFiles::Format frmSpinPopup::format() const
{
    if (opWord->isChecked())
        return ArticleFiles::Format::Word;
    // When neither Word nor Text is checked, Rich Text is returned.
    return opText->isChecked() ? ArticleFiles::Format::Text : ArticleFiles::Format::RichText;
}

void frmSpinPopup::StartGeneration()
{
    // A blank request shows a prompt and keeps the dialog open.
    if (txtRequiredArticles->text().trimmed().isEmpty()) {
        Messages::showOk(QStringLiteral("Please enter the number of articles to be generated."));
        return;
    }
    // The rewritten form replaces the typed text, so the box shows the value that is parsed and
    // compared below.
    txtRequiredArticles->setText(RequestedArticles::rewritten(txtRequiredArticles->text()));
    const std::optional<qint32> toList
        = RequestedArticles::toList(txtRequiredArticles->text(), txtPossibleArticles->text().toInt());
    // An empty optional means the request is not valid; the dialog stays open.
    if (!toList) {
        Messages::showOk(QStringLiteral("Please enter a valid number of articles."));
        return;
    }
    m_toList = QString::number(*toList);
    // The shortfall message only informs: a request of 5000 with 120 listed shows it, then the
    // dialog still accepts with 120.
    if (*toList < txtRequiredArticles->text().toLongLong())
        Messages::showOk(fewerThanRequested(*toList));
    accept();
}
