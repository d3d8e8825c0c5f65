// Class1: storing, listing, loading and deleting articles.

#include "store/Class1.h"

#include "store/Class2.h"
#include "store/Records.h"
#include "store/Shared.h"
#include "store/StoredQuery.h"

namespace {

constexpr int longText = 60000;

// The sixteen article texts in the order proc_Insert and proc_EditArticle take them.
QVariantList articleTexts(const Class1& a)
{
    return { Store::textParameter(a.strArticleTitle, longText), Store::textParameter(a.strArtSubTitle, longText),
        Store::textParameter(a.strArticleCategory, longText), Store::textParameter(a.strAuthorFname, longText),
        Store::textParameter(a.strAuthorLname, longText), Store::textParameter(a.strEmail, longText),
        Store::textParameter(a.strArtUrl, longText), Store::textParameter(a.strArtEmail, longText),
        Store::textParameter(a.strBioInfo, 450), Store::textParameter(a.strResourceInfo, 250),
        Store::textParameter(a.strResourceHtml, 250), Store::textParameter(a.strKeywords, longText),
        Store::textParameter(a.strDescription, longText), Store::textParameter(a.strDescHtml, longText),
        Store::textParameter(a.strArtBody, longText), Store::textParameter(a.strArtHtmlBody, longText) };
}

} // namespace

bool Class1::Save_Article(const Class1& objArtc)
{
    QVariantList parameters = articleTexts(objArtc);
    // The record says which article it is, so nothing that changes the current article while
    // it is being written can turn a new article into an edit of another.
    if (objArtc.Article_Id == 0) {
        Store::runStoredQuery(QStringLiteral("proc_Insert"), parameters);
    } else {
        parameters.append(objArtc.Article_Id);
        Store::runStoredQuery(QStringLiteral("proc_EditArticle"), parameters);
    }
    return true;
}

QStringList Class1::GetArticleName(bool)
{
    QStringList items;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetArtName")).rows) {
        strArticleTitle = Store::ArticleItemText::build(
            { row.integer(QStringLiteral("intArtId")), row.text(QStringLiteral("strArtTitle")) });
        items.append(strArticleTitle);
    }
    return items;
}

void Class1::GetArticleDetails(qint64 articleId)
{
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetArtDetails"), { articleId }).rows) {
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
    Store::objSharedAcc().GetAccInfo(true);
}

void Class1::DeleteArticle(qint64 articleId)
{
    Store::runStoredQuery(QStringLiteral("proc_DeleteArticle"), { articleId });
}
