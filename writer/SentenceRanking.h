#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

// One row for the sentence list with the address of the page it came from.
struct ListedSentence {
    QString sentence;
    QString url;

    bool operator==(const ListedSentence&) const = default;
};

inline void PrintTo(const ListedSentence& row, std::ostream* out)
{
    *out << '{' << row.sentence.toStdString() << " | " << row.url.toStdString() << '}';
}

// The limit of the sentences-per-search option: 50 or 100 when that item is ticked, else
// (" Maximum") 30000. The " 100" item wins when both are ticked.
int sentenceLimit(bool ticked50, bool ticked100);

// Cleans every pool item ("index¶sentence") and lists the sentences closest to the keyword
// first: those that begin with it, then those holding one of its words of three or more
// characters, then the rest, each group in pool order, at most `limit` in all. `resultUrls`
// holds the run's result addresses, URL index 1 first; an item whose index has no address
// is left out.
QList<ListedSentence> RankSentencePool(
    const QString& researchKeyword, const QStringList& pool, const QStringList& resultUrls, int limit);
