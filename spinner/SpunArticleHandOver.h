#pragma once

#include "spinner/ArticleFiles.h"
#include "store/Ids.h"

#include <QList>
#include <QString>
#include <QStringList>

// The submitter window as the hand-over of spun articles uses it.
class SpunArticleReceiver {
public:
    virtual ~SpunArticleReceiver() = default;

    virtual QStringList articleTitles() const = 0; // the entries of its article selector
    virtual void markNewArticle() = 0; // `Label1` = "0": the next stored article is a new one
    virtual void FillArticleCombo() = 0;
    // Shows the article's item in the selector and runs its Click, so that article becomes current.
    virtual void showStoredArticle(Store::ArticleId article) = 0;
    // Hides the spinner and the writer, shows the submit tab as chosen and shows the submitter
    // without offering an article.
    virtual void showSubmitterWithoutOffer() = 0;
};

namespace SpunArticleHandOver {

constexpr int maximum = 20;

// One listed spun article: its text ("Article3") and whether it is ticked.
struct Listed {
    QString text;
    bool ticked = false;
};

// The articles to hand over, in list order, or the refusal to show.
struct Choice {
    QStringList names;
    QString refusal;
};
Choice choose(const QList<Listed>& listed, bool checkAllTicked);

// `title` when the selector does not list it; else "Article" followed by one more than the
// largest number of the selector's titles "Article<number>" (and of the title's own number).
QString uniqueTitle(const QString& title, const QStringList& selectorTitles);

// Stores one article as a new article of the submitter and makes it current; `title` receives
// the title it was stored under. A failure to store passes to the caller.
void AddArticleToSubmitter(SpunArticleReceiver& submitter, QString& title, const QString& body);

// Stores every chosen article from its file; the file's text is the body. Returns the titles
// stored, in order. A file that cannot be read or an article that cannot be stored passes its
// failure to the caller; what was stored before stays.
QStringList handOver(SpunArticleReceiver& submitter, const QStringList& names, ArticleFiles::Format format);

} // namespace SpunArticleHandOver
