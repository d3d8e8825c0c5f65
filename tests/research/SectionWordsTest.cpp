/*
 * Checks two helpers built on the table of section words, five per language. AddFirstFiveItems
 * puts the chosen language's five words in front of a sub-topic list. harvestSectionWords returns
 * the words of the ticked languages for a harvest to append.
 */
#include "writer/SectionWords.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Builds the list from UTF-16 literals so words such as "Einführung" keep their letters.
QStringList list(std::initializer_list<const char16_t*> entries)
{
    QStringList out;
    for (const char16_t* e : entries)
        out.append(QString::fromUtf16(e));
    return out;
}

// One table row: a name for the failure message, the list before, the ticked languages and the
// list expected afterwards.
struct AddCase {
    const char* name;
    QStringList before;
    LanguageTicks ticks;
    QStringList after;
};

TEST(AddFirstFiveItems, PutsTheChosenLanguageOnTopUnlessSectionWordsLeadAlready)
{
    const QStringList english = list({ u"Introduction", u"Conclusion", u"Result", u"Brief", u"Description" });
    // Finnish repeats "aiheutua", and the repeat is kept.
    const QStringList finnish = list({ u"alustus", u"aiheutua", u"aiheutua", u"kirjelm\u00e4", u"kuvaus" });
    const QStringList french = list({ u"Introduction", u"Conclusion", u"R\u00e9sultat", u"Bref", u"Description" });
    const QStringList suggestions = list({ u"puppy food", u"leash" });
    // An empty list stays empty, and no tick counts as English. The list is left alone when its
    // first entry already equals, case included, the first word of any language. With German and
    // French both ticked, French is used.
    const AddCase cases[] = {
        { "empty list", {}, { ResearchLanguage::English }, {} },
        { "english over suggestions", suggestions, { ResearchLanguage::English }, english + suggestions },
        { "no tick counts as english", suggestions, {}, english + suggestions },
        { "finnish keeps its repeated word", suggestions, { ResearchLanguage::Finnish }, finnish + suggestions },
        { "french", suggestions, { ResearchLanguage::French }, french + suggestions },
        { "first word of any row stops it", list({ u"Einf\u00fchrung", u"x" }), { ResearchLanguage::English },
            list({ u"Einf\u00fchrung", u"x" }) },
        { "the case of the first word counts", list({ u"introduction" }), { ResearchLanguage::English },
            english + list({ u"introduction" }) },
        { "french wins over german when both are ticked", suggestions,
            { ResearchLanguage::German, ResearchLanguage::French }, french + suggestions },
    };
    for (const AddCase& c : cases) {
        QStringList subTopics = c.before;
        AddFirstFiveItems(subTopics, c.ticks);
        EXPECT_EQ(subTopics, c.after) << c.name;
    }
}

TEST(HarvestSectionWords, GivesEveryTickedRowButEnglish)
{
    // English yields nothing here, though AddFirstFiveItems does use its row.
    EXPECT_TRUE(harvestSectionWords({ ResearchLanguage::English }).isEmpty());
    EXPECT_EQ(harvestSectionWords({ ResearchLanguage::German }),
        list({ u"Einf\u00fchrung", u"Beschluss", u"Ergebnis", u"Schriftsatz", u"Beschreibung" }));
    // The result follows a fixed order, not the order of the ticks: Spanish then Portuguese gives
    // Portuguese's words first.
    EXPECT_EQ(harvestSectionWords({ ResearchLanguage::Spanish, ResearchLanguage::Portuguese }),
        sectionWords(ResearchLanguage::Portuguese) + sectionWords(ResearchLanguage::Spanish));
}

} // namespace
