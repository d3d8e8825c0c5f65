// The spin: all-words entries, the count of possible articles, the pop-up and the spun
// articles. A handler of the spinner window, kept beside the spin's own code.

#include "spinner/frmSpinner.h"

#include "dictionary/modSynonyms.h"
#include "platform/Failure.h"
#include "platform/Messages.h"
#include "spinner/AllWordsEntries.h"
#include "spinner/ArticleCount.h"
#include "spinner/ReservedKeywords.h"
#include "spinner/SpunArticle.h"
#include "spinner/TitleVariants.h"
#include "spinner/frmSpinPopup.h"
#include "spinner/frmSpinnedArticles.h"

#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

void selectFormat(frmSpinner& spinner, ArticleFiles::Format format)
{
    spinner.opWord->setChecked(format == ArticleFiles::Format::Word);
    spinner.opText->setChecked(format == ArticleFiles::Format::Text);
    spinner.opRTF->setChecked(format == ArticleFiles::Format::RichText);
}

} // namespace

void frmSpinner::imgSpin_Click()
{
    if (rtbArticle->text().trimmed().isEmpty()) {
        Messages::showOk(QStringLiteral("Please select an article to spin."));
        return;
    }
    const SpinMode mode = opAll->isChecked() ? SpinMode::AllWords : SpinMode::SelectionsOnly;
    const QString store = modSynonyms::storePath();
    globalOption = mode == SpinMode::AllWords;
    setEnabled(false);
    // However the spin ends, the spin's entries leave the store and the window comes back.
    const auto end = qScopeGuard([this, mode, store] {
        // A blue item without a key has no entry to take back.
        if (mode == SpinMode::AllWords)
            continueAfterFailure([&] { removeAllWordsEntries(store, colWrdsinBlue, colUnwanted); });
        ProgressBar1->hide();
        Label4->hide();
        opAll->setChecked(mode == SpinMode::AllWords);
        opSelected->setChecked(mode == SpinMode::SelectionsOnly);
        setEnabled(true);
    });

    if (mode == SpinMode::AllWords) {
        ProgressBar1->show();
        Label4->show();
        for (QWidget* waitSign : { static_cast<QWidget*>(ProgressBar1), static_cast<QWidget*>(Label4) })
            waitSign->repaint(); // the spin runs before the event loop could paint them
        const AllWordsEntries added
            = buildAllWordsEntries(colWrdsinBlue, colBuffer, ReplacementSnapshot::read(store), rtbArticle->text());
        colUnwanted.append(added.unwanted);
        ProgressBar1->setValue(10);
        appendAllWordsEntries(store, added.entries);
    } else {
        opAll->setChecked(false);
        opSelected->setChecked(true);
    }

    const ReplacementSnapshot entries = ReplacementSnapshot::read(store);
    PossibleArticles count = countPossibleArticles(entries, ReservedKeywords(strReserved), mode);
    if (mode == SpinMode::AllWords) {
        // Readings that repeat, and the spinner's own article, give no article: the pop-up
        // states only as many as the spin can give different.
        const SpunArticleBuilder builder(rtbArticle->text(), entries, mode, ReservedKeywords(strReserved));
        count.shown = qint32(builder.distinctArticles(count.shown));
    }
    ProgressBar1->setValue(100);
    if (count.aboveCap)
        inumsyn1 = *count.aboveCap;
    lblTotalArticles->setText(QString::number(count.shown));

    frmSpinPopup popup(lblTotalArticles->text(), window());
    if (popup.exec() != QDialog::Accepted)
        return;
    Label1->setText(popup.possibleArticles());
    Label2->setText(popup.articlesToList());
    selectFormat(*this, popup.format());

    SpunArticlesInput input;
    input.article = rtbArticle->text();
    input.store = entries;
    input.reserved = strReserved;
    input.mode = mode;
    input.allWordsSpin = globalOption;
    input.possible = Label1->text().toInt();
    input.aboveCap = inumsyn1;
    input.toList = Label2->text().toInt();
    input.format = popup.format();
    input.titleVariants = titleVariants(txtArticleTitle->text(), input.article, ReservedKeywords(strReserved));
    input.selectInSpinner = [this](int start, int length) { rtbArticle->select(start, length); };
    input.submitter = submitter;
    frmSpinnedArticles spun(input, window());
    spun.exec();
}
