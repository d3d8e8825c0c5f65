/*
 * Holds five section words for each research language in one table. sectionWords looks up one row.
 * harvestSectionWords gathers the ticked non-English rows in table order. AddFirstFiveItems puts
 * one row's words at the head of the sub-topic list unless a non-English row's first word already
 * heads it. The table's order decides which ticked language wins.
 */
#include "writer/SectionWords.h"

#include <array>

namespace {

struct Row {
    ResearchLanguage language;
    std::array<const char16_t*, 5> words;
};

// The nine non-English rows in the order they are tested, then English.
constexpr std::array<Row, 10> Table { {
    { ResearchLanguage::French, { u"Introduction", u"Conclusion", u"R\u00e9sultat", u"Bref", u"Description" } },
    { ResearchLanguage::German, { u"Einf\u00fchrung", u"Beschluss", u"Ergebnis", u"Schriftsatz", u"Beschreibung" } },
    { ResearchLanguage::Italian, { u"Introduzione", u"Conclusione", u"Risultato", u"Riassunto", u"Descrizione" } },
    { ResearchLanguage::Portuguese,
        { u"Introdu\u00e7\u00e3o", u"Conclus\u00e3o", u"Resultado", u"Breve", u"Descri\u00e7\u00e3o" } },
    { ResearchLanguage::Spanish,
        { u"Introducci\u00f3n", u"Conclusi\u00f3n", u"Resultado", u"Escrito", u"Descripci\u00f3n" } },
    { ResearchLanguage::Dutch, { u"Inleiding", u"Conclusie", u"Resultaat", u"Memorandum", u"Beschrijving" } },
    { ResearchLanguage::Indonesian, { u"Perkenalan", u"Kesimpulan", u"Hasil", u"Ringkas", u"Deskripsi" } },
    { ResearchLanguage::Finnish, { u"alustus", u"aiheutua", u"aiheutua", u"kirjelm\u00e4", u"kuvaus" } },
    { ResearchLanguage::Norwegian, { u"ingress", u"konklusjon", u"resultat", u"kort", u"beskrivelse" } },
    { ResearchLanguage::English, { u"Introduction", u"Conclusion", u"Result", u"Brief", u"Description" } },
} };

QStringList wordsOf(const Row& row)
{
    QStringList words;
    for (const char16_t* word : row.words)
        words.append(QString::fromUtf16(word));
    return words;
}

bool isNonEnglish(const Row& row)
{
    return row.language != ResearchLanguage::English;
}

} // namespace

QStringList sectionWords(ResearchLanguage language)
{
    for (const Row& row : Table) {
        if (row.language == language)
            return wordsOf(row);
    }
    // Every language asked for must have a row; falling through is undefined behaviour.
    Q_UNREACHABLE();
}

QStringList harvestSectionWords(const LanguageTicks& ticks)
{
    QStringList words;
    for (const Row& row : Table) {
        // English is left out, and the ticked rows come in table order.
        if (isNonEnglish(row) && ticks.contains(row.language))
            words += wordsOf(row);
    }
    return words;
}

void AddFirstFiveItems(QStringList& subTopics, const LanguageTicks& ticks)
{
    // An empty list gets no section words.
    if (subTopics.isEmpty())
        return;
    for (const Row& row : Table) {
        // Only the first item is compared: English words start with "Introduction", the French
        // row's first word too, so a list already headed by English or French words gets no second
        // set.
        if (isNonEnglish(row) && subTopics.first() == QString::fromUtf16(row.words[0]))
            return;
    }
    ResearchLanguage chosen = ResearchLanguage::English;
    // The first ticked row in table order wins, e.g. with German and Dutch ticked the German words
    // go first; no non-English tick leaves English.
    for (const Row& row : Table) {
        if (isNonEnglish(row) && ticks.contains(row.language)) {
            chosen = row.language;
            break;
        }
    }
    subTopics = sectionWords(chosen) + subTopics;
}
