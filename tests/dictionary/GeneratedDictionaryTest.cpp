#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TextLists.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <optional>

#include <gtest/gtest.h>

// The dictionary the build ships, made from the thesaurus.
TEST(GeneratedDictionary, EveryFileParsesAndEveryHeadHasItsLine)
{
    const QDir shipped(TestProgramFolder::shippedSource());
    QStringList names { QStringLiteral("synonyms.syn") };
    for (char letter = 'a'; letter <= 'z'; ++letter)
        names.append(QChar::fromLatin1(letter) + QStringLiteral("synonyms.syn"));

    for (const QString& name : names) {
        QFile file(shipped.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << name.toStdString();
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << name.toStdString();
        EXPECT_FALSE(bytes.contains("\r\n\r\n")) << name.toStdString();
    }

    qsizetype heads = 0;
    for (const QString& head : DictionaryFiles::readLines(shipped.filePath(QStringLiteral("synonyms.syn")))) {
        ++heads;
        ASSERT_EQ(head, head.toLower());
        ASSERT_FALSE(head.contains(QLatin1Char('/')));
        const auto index = DictionaryCache::letterIndex(shipped.filePath(DictionaryFiles::letterFileName(head)));
        const QStringList lines = index->value(head);
        ASSERT_EQ(lines.size(), 1) << head.toStdString();
        const QStringList fields = DictionaryFiles::fields(lines.first());
        ASSERT_GE(fields.size(), 2) << head.toStdString();
        QSet<QString> seen { head };
        for (const QString& synonym : fields.mid(1)) {
            ASSERT_FALSE(synonym.isEmpty()) << head.toStdString();
            ASSERT_FALSE(synonym.contains(QLatin1Char('('))) << lines.first().toStdString();
            ASSERT_FALSE(seen.contains(synonym.toLower())) << lines.first().toStdString();
            seen.insert(synonym.toLower());
        }
    }
    EXPECT_GT(heads, 50000);
    const auto quick = DictionaryCache::letterIndex(shipped.filePath(QStringLiteral("qsynonyms.syn")))
                           ->value(QStringLiteral("quick"));
    ASSERT_EQ(quick.size(), 1);
    EXPECT_TRUE(DictionaryFiles::fields(quick.first()).contains(QStringLiteral("fast")));
}

namespace {

// The synonyms the shipped dictionary offers for a word; nullopt when it has no entry.
std::optional<QStringList> shippedSynonyms(const QString& word)
{
    const QDir shipped(TestProgramFolder::shippedSource());
    const QStringList lines
        = DictionaryCache::letterIndex(shipped.filePath(DictionaryFiles::letterFileName(word)))->value(word);
    if (lines.isEmpty())
        return std::nullopt;
    return DictionaryFiles::fields(lines.first()).mid(1);
}

} // namespace

// What a spin may put in a word's place: synonyms of its leading senses, never a hypernym, an
// expanded abbreviation or a name, and nothing at all for function words and single letters.
TEST(GeneratedDictionary, OffersOnlyWordsThatCanStandInTheHeadsPlace)
{
    const struct {
        const char* word;
        QStringList offered;
        QStringList notOffered;
    } cases[] = {
        { "quick", texts({ "fast", "speedy" }),
            texts({ "active", "promptly" }) }, // later senses and another part of speech
        { "privation", texts({ "want", "deprivation" }), texts({ "poverty", "social control" }) }, // hypernyms
        { "physique", texts({ "build" }), texts({ "bodily property", "body" }) },
        { "language", texts({ "speech" }), texts({ "communication", "terminology" }) },
        { "rusty", texts({ "rusted" }), texts({ "hoary", "out of practice" }) },
        { "big", texts({ "large" }), texts({ "bear-sized", "galactic" }) }, // a whole cluster of similar words
        { "bush", {}, texts({ "george bush", "Bush" }) }, // a name
        { "dc", {}, texts({ "district of columbia", "direct current" }) }, // abbreviations
    };
    for (const auto& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        const std::optional<QStringList> synonyms = shippedSynonyms(word);
        if (!c.offered.isEmpty())
            ASSERT_TRUE(synonyms) << c.word;
        for (const QString& offered : c.offered)
            EXPECT_TRUE(synonyms->contains(offered)) << c.word << " lacks " << offered.toStdString();
        for (const QString& refused : c.notOffered)
            EXPECT_FALSE(synonyms && synonyms->contains(refused, Qt::CaseInsensitive))
                << c.word << " offers " << refused.toStdString();
    }

    for (const char* word :
        { "a", "an", "the", "who", "in", "is", "and", "for", "to", "of", "it", "can", "was", "this", "each", "x", "i" })
        EXPECT_FALSE(shippedSynonyms(QString::fromLatin1(word))) << word << " has an entry";

    const QDir shipped(TestProgramFolder::shippedSource());
    for (const QString& head : DictionaryFiles::readLines(shipped.filePath(QStringLiteral("synonyms.syn")))) {
        ASSERT_GT(head.size(), 1);
        const QStringList synonyms = shippedSynonyms(head).value_or(QStringList());
        for (const QString& synonym : synonyms)
            ASSERT_EQ(synonym, synonym.toLower()) << head.toStdString() << " offers a name";
    }
}
