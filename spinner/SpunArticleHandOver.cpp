/*
 * Decides which listed spun articles go to the submitter, then stores each one. choose turns the
 * list into names or a refusal. handOver reads each named file and passes it to
 * AddArticleToSubmitter. That function renames a clashing title through uniqueTitle, saves the
 * article, refills the selector and shows the new article.
 */
#include "spinner/SpunArticleHandOver.h"

#include "platform/Failure.h"
#include "store/Class1.h"

#include <QFile>

namespace SpunArticleHandOver {

namespace {

    const QString tooMany = QStringLiteral("Only 20 articles can be selected in single instance.");

    // The number after "Article" in `title`, when the rest of it is a whole number.
    std::optional<int> articleNumber(const QString& title)
    {
        static const QString prefix = QStringLiteral("Article");
        if (!title.startsWith(prefix))
            return std::nullopt;
        bool number = false;
        const int value = title.mid(prefix.size()).toInt(&number);
        // "Article" alone, "Articlex" and "Article-3" all give nothing.
        return number && value >= 0 ? std::optional<int>(value) : std::nullopt;
    }

} // namespace

Choice choose(const QList<Listed>& listed, bool checkAllTicked)
{
    Choice choice;
    // With check-all, every listed item goes whatever its tick, and more than 20 items are refused
    // outright.
    if (checkAllTicked) {
        if (listed.size() > maximum) {
            choice.refusal = tooMany;
            return choice;
        }
        for (const Listed& item : listed)
            choice.names.append(item.text);
        return choice;
    }
    for (const Listed& item : listed) {
        if (!item.ticked)
            continue;
        // A 21st ticked item discards the names gathered so far, so the caller gets only the
        // refusal.
        if (choice.names.size() == maximum) {
            choice.names.clear();
            choice.refusal = tooMany;
            return choice;
        }
        choice.names.append(item.text);
    }
    // With check-all, an empty list gives no names and no refusal; here, nothing ticked gives the
    // refusal.
    if (choice.names.isEmpty())
        choice.refusal = QStringLiteral("Please select article to proceed.");
    return choice;
}

QString uniqueTitle(const QString& title, const QStringList& selectorTitles)
{
    if (!selectorTitles.contains(title))
        return title;
    // Titles like "Articles on dogs" carry no number and take no part.
    int j = articleNumber(title).value_or(0);
    for (const QString& entry : selectorTitles) {
        // Example: title "Article3" with selector "Article3", "Article7", "Notes" moves j from 3
        // to 4, then to 8, giving "Article8".
        if (const auto n = articleNumber(entry); n && *n >= j)
            j = *n + 1;
    }
    return QStringLiteral("Article") + QString::number(j);
}

void AddArticleToSubmitter(SpunArticleReceiver& submitter, QString& title, const QString& body)
{
    Store::Article objArt;
    // title is rewritten before saving, so the caller learns the stored name.
    title = uniqueTitle(title, submitter.articleTitles());
    objArt.strArticleTitle = title;
    objArt.strArtBody = body;
    const Store::ArticleId stored = Class1().Save_Article(objArt);
    // The selector is refilled first, so the new article's item exists when it is shown.
    submitter.FillArticleCombo();
    submitter.showStoredArticle(stored);
}

QStringList handOver(SpunArticleReceiver& submitter, const QStringList& names, ArticleFiles::Format format)
{
    QStringList stored;
    for (const QString& name : names) {
        // Empty names are skipped without storing anything.
        if (name.isEmpty())
            continue;
        QFile file(ArticleFiles::filePath(name, format));
        if (!file.open(QIODevice::ReadOnly))
            throw Failure(QStringLiteral("The article file %1 cannot be read.").arg(file.fileName()));
        // The file's bytes are read as UTF-8.
        const QString body = QString::fromUtf8(file.readAll());
        // Marked for each file, so each store counts as a new article.
        submitter.markNewArticle();
        QString title = name;
        AddArticleToSubmitter(submitter, title, body);
        stored.append(title);
    }
    return stored;
}

} // namespace SpunArticleHandOver
