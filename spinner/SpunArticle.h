#pragma once

#include "spinner/ArticleCount.h"
#include "spinner/ReplacementSnapshot.h"

#include <QHash>

#include <optional>

class ReservedKeywords;

// The article number K built for a list item and the count N its picks divide.
struct ArticleNumber {
    qint64 k = 1;
    qint64 n = 1;

    friend bool operator==(const ArticleNumber&, const ArticleNumber&) = default;
};

// What article numbering keeps from one build to the next for the whole program run: whether
// an article was built in the selections-only mode, and the numbers above the cap handed out.
struct CapNumbering {
    bool builtSelectionsOnly = false;
    qint32 lastArticle = 0;
    qint32 extraArticle = 0;
};

// Turns list items into article numbers for one spun-article window. Above the cap, articles
// beyond 10000 are handed out one after the other; an item keeps the number it got first, so
// building it again, or saving it, gives the article the list showed.
class ArticleNumbering final {
public:
    // `possible`: the count handed to the window (at most 10000); `aboveCap`: the uncapped
    // count of the last spin that exceeded 10000; `allWordsSpin`: the last spin's mode.
    ArticleNumbering(CapNumbering& state, qint32 possible, qint32 aboveCap, bool allWordsSpin);

    ArticleNumber numberOf(qint32 item);

private:
    CapNumbering& m_state;
    qint32 m_possible;
    qint32 m_aboveCap;
    bool m_allWordsSpin;
    QHash<qint32, ArticleNumber> m_given;
};

// Odd articles keep their number; even ones count down from the end (N rounded down to even).
// Only selections-only spins number their articles so.
qint64 mirrored(qint64 k, qint64 n);

// Builds article K from the store and the spinner's article. Everything that does not depend
// on K (order, values, reserved and skipped entries) is worked out once, so a build is one
// pass over the entries and one over the article.
class SpunArticleBuilder final {
public:
    // Throws SpinError on a malformed key or an entry without values.
    SpunArticleBuilder(
        const QString& article, const ReplacementSnapshot& store, SpinMode mode, const ReservedKeywords& reserved);

    // The picks: for each entry that gets one, the index of its chosen value.
    QList<qint32> picks(const ArticleNumber& number) const;
    QString build(const ArticleNumber& number) const;
    // Whether a build records picks (an entry that is neither skipped nor absent).
    bool hasPicks() const;
    // All-words spins: how many articles other than the spinner's own the entries can give, at
    // most `limit`. Article K from 1 to that number is a different text for every K.
    qint64 distinctArticles(qint64 limit) const;
    // The range of the last entry that gets a pick: a build leaves the spinner's editor
    // selecting it. Empty when no entry gets one.
    std::optional<KeyNumbers> lastPickedRange() const;

private:
    struct Entry {
        KeyNumbers range;
        QStringList values;
        bool reserved;
        QList<qint32> choices; // all-words spins: the values that read differently, the occurrence's own first
    };
    struct Pick {
        const Entry* entry;
        qint32 index; // of the chosen value
    };

    struct Placement {
        bool skipped = false;
        QString before; // the article's text between the last range and this one
        QString text; // the range's text, a dropped mark left out
        QString word; // what the option replaces: the text without blanks around it
        qsizetype cursor = 1; // where the article's text goes on
    };

    Placement placed(const KeyNumbers& range, qsizetype cursor) const;
    QList<Pick> choose(const ArticleNumber& number) const;
    QList<Pick> chooseSpread(const ArticleNumber& number) const;
    QList<qsizetype> varyingEntries() const;
    QString splice(const QList<Pick>& picks) const;

    QString m_article;
    QList<Entry> m_entries; // in order, the skipped ones left out
    bool m_storeEmpty;
    SpinMode m_mode;
    QList<qsizetype> m_varying; // the entries whose pick changes the text, in order
};
