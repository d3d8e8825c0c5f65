// Class1: storing, listing, loading and deleting articles.

#include "store/Class1.h"

#include "store/Records.h"
#include "store/StoredQuery.h"

namespace {

// The length limit passed with each article text that has no narrower column of its own; only the
// bio (450) and the two resource texts (250) get a smaller one.
constexpr int longText = 60000;

// The sixteen article texts in the order proc_Insert and proc_EditArticle take them.
QVariantList articleTexts(const Store::Article& a)
{
    // The order here is the procedures' parameter order: a text moved in this list lands in
    // another column. An edit appends the article id after the sixteenth.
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

Store::ArticleId Class1::Save_Article(const Store::Article& objArtc)
{
    QVariantList parameters = articleTexts(objArtc);
    // The record says which article it is, so nothing that changes the current article while
    // it is being written can turn a new article into an edit of another.
    if (!objArtc.Article_Id.isNull()) {
        // The id goes after the sixteen texts as proc_EditArticle's last parameter, and the same
        // id is returned unchanged.
        parameters.append(objArtc.Article_Id.value());
        Store::runStoredQuery(QStringLiteral("proc_EditArticle"), parameters);
        return objArtc.Article_Id;
    }
    // The new row's id is read on the connection that inserted it: two articles may share a title.
    Store::LocalBatch batch;
    // last_insert_rowid() takes a single row, so rows.first() is always there once the insert
    // succeeded; a throw from the insert leaves before any id is read.
    Store::runStoredQuery(QStringLiteral("proc_Insert"), parameters);
    return Store::ArticleId(Store::runLocalStatement(QStringLiteral("select last_insert_rowid() as intArtId"))
                                .rows.first()
                                .integer(QStringLiteral("intArtId")));
}

QList<Store::ArticleItem> Class1::GetArticleName()
{
    QList<Store::ArticleItem> items;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetArtName")).rows) {
        items.append(
            { Store::ArticleId(row.integer(QStringLiteral("intArtId"))), row.text(QStringLiteral("strArtTitle")) });
    }
    return items;
}

std::optional<Store::Article> Class1::GetArticleDetails(Store::ArticleId articleId)
{
    // Only the last returned row is used, so duplicate rows for one id load the final one.
    const Db::Result result = Store::runStoredQuery(QStringLiteral("proc_GetArtDetails"), { articleId.value() });
    if (result.rows.isEmpty())
        return std::nullopt;
    const Db::Row& row = result.rows.last();
    const auto text = [&row](const char* column) { return row.text(QString::fromLatin1(column)); };
    Store::Article article;
    // The id comes from the argument, not from a column of the row.
    article.Article_Id = articleId;
    article.strArticleTitle = text("strArtTitle");
    article.strArtSubTitle = text("strArtSubTitle");
    // The record's strArticleCategory is read from the column strCategory, not from a column of
    // the same name.
    article.strArticleCategory = text("strCategory");
    article.strAuthorFname = text("strAuthorFname");
    article.strAuthorLname = text("strAuthorLname");
    article.strEmail = text("strEmail");
    article.strArtUrl = text("strArtUrl");
    article.strArtEmail = text("strArtEmail");
    article.strBioInfo = text("strBioInfo");
    article.strResourceInfo = text("strResourceInfo");
    article.strResourceHtml = text("strResourceHtml");
    article.strKeywords = text("strKeywords");
    article.strDescription = text("strDescription");
    article.strDescHtml = text("strDescHtml");
    article.strArtBody = text("strArtBody");
    article.strArtHtmlBody = text("strArtHtmlBody");
    return article;
}

void Class1::DeleteArticle(Store::ArticleId articleId)
{
    // No row count is checked, so deleting an id that no longer exists passes silently.
    Store::runStoredQuery(QStringLiteral("proc_DeleteArticle"), { articleId.value() });
}
