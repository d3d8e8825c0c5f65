#pragma once

#include <QList>
#include <QStringList>

// The five section words (introduction, conclusion, result, brief, description) that the
// sub-topic list offers in the research language.

// The items of the writer's Language menu.
enum class ResearchLanguage {
    English,
    Spanish,
    German,
    French,
    Italian,
    Portuguese,
    Dutch,
    Indonesian,
    Finnish,
    Norwegian
};

// The ticked items of the Language menu. Normally one; the settings loader can tick more.
using LanguageTicks = QList<ResearchLanguage>;

// The row of `language`, exactly as the list shows it.
QStringList sectionWords(ResearchLanguage language);

// The rows of every ticked language but English, in the order French, German, Italian,
// Portuguese, Spanish, Dutch, Indonesian, Finnish, Norwegian: what a harvest appends.
QStringList harvestSectionWords(const LanguageTicks& ticks);

// Puts the words of the first ticked language of that order (English when none) at the top of
// the list, unless the list is empty or already begins with the first word of any row.
void AddFirstFiveItems(QStringList& subTopics, const LanguageTicks& ticks);
