// Class1: storing, listing, loading and deleting articles.

#include "store/Class1.h"

#include "store/Class2.h"
#include "store/Shared.h"
#include "store/StoredQuery.h"
#include "store/SubmissionWindow.h"

namespace {

constexpr int longText = 60000;

// The sixteen article texts in the order proc_Insert and proc_EditArticle take them.
QVariantList articleTexts(const Class1& a)
{
    return { textParameter(a.strArticleTitle, longText), textParameter(a.strArtSubTitle, longText),
        textParameter(a.strArticleCategory, longText), textParameter(a.strAuthorFname, longText),
        textParameter(a.strAuthorLname, longText), textParameter(a.strEmail, longText),
        textParameter(a.strArtUrl, longText), textParameter(a.strArtEmail, longText), textParameter(a.strBioInfo, 450),
        textParameter(a.strResourceInfo, 250), textParameter(a.strResourceHtml, 250),
        textParameter(a.strKeywords, longText), textParameter(a.strDescription, longText),
        textParameter(a.strDescHtml, longText), textParameter(a.strArtBody, longText),
        textParameter(a.strArtHtmlBody, longText) };
}

} // namespace

bool Class1::Save_Article(const Class1& objArtc)
{
    QVariantList parameters = articleTexts(objArtc);
    if (idParameter(submissionWindow().currentArticleId()).toLongLong() == 0) {
        runStoredQuery(QStringLiteral("proc_Insert"), parameters);
    } else {
        parameters.append(Article_Id);
        runStoredQuery(QStringLiteral("proc_EditArticle"), parameters);
    }
    return true;
}

QStringList Class1::GetArticleName(bool)
{
    QStringList items;
    for (const Db::Row& row : runStoredQuery(QStringLiteral("proc_GetArtName")).rows) {
        strArticleTitle = row.text(QStringLiteral("strArtTitle")) + QStringLiteral("__KRV___")
            + QString::number(row.integer(QStringLiteral("intArtId")));
        items.append(strArticleTitle);
    }
    return items;
}

void Class1::GetArticleDetails(bool)
{
    const QVariant id = idParameter(submissionWindow().currentArticleId());
    for (const Db::Row& row : runStoredQuery(QStringLiteral("proc_GetArtDetails"), { id }).rows) {
        strArtBody = row.text(QStringLiteral("strArtBody"));
        strArtEmail = row.text(QStringLiteral("strArtEmail"));
        strArtHtmlBody = row.text(QStringLiteral("strArtHtmlBody"));
        strArticleTitle = row.text(QStringLiteral("strArtTitle"));
        strArtSubTitle = row.text(QStringLiteral("strArtSubTitle"));
        strArtUrl = row.text(QStringLiteral("strArtUrl"));
        strAuthorFname = row.text(QStringLiteral("strAuthorFname"));
        strAuthorLname = row.text(QStringLiteral("strAuthorLname"));
        strBioInfo = row.text(QStringLiteral("strBioInfo"));
        strArticleCategory = row.text(QStringLiteral("strCategory"));
        strDescHtml = row.text(QStringLiteral("strDescHtml"));
        strDescription = row.text(QStringLiteral("strDescription"));
        strEmail = row.text(QStringLiteral("strEmail"));
        strKeywords = row.text(QStringLiteral("strKeywords"));
        strResourceHtml = row.text(QStringLiteral("strResourceHtml"));
        strResourceInfo = row.text(QStringLiteral("strResourceInfo"));
    }
    objSharedAcc().GetAccInfo(true);
}

void Class1::DeleteArticle()
{
    runStoredQuery(QStringLiteral("proc_DeleteArticle"), { idParameter(submissionWindow().currentArticleId()) });
}
