#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TextLists.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <optional>

#include <gtest/gtest.h>

// The dictionary the build ships, made from WordNet and the word lists.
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

    // Synonyms are single lower-case words: a spin puts one word for one word. Heads are such
    // words, each with an offer, or expressions of them that offer nothing and keep their words
    // whole ("post office").
    static const QRegularExpression plainWord(QStringLiteral("^[a-z][a-z-]*[a-z]$"));
    static const QRegularExpression expression(QStringLiteral("^[a-z][a-z-]*( [a-z][a-z-]*)+$"));
    qsizetype heads = 0;
    qsizetype expressions = 0;
    for (const QString& head : DictionaryFiles::readLines(shipped.filePath(QStringLiteral("synonyms.syn")))) {
        const auto index = DictionaryCache::letterIndex(shipped.filePath(DictionaryFiles::letterFileName(head)));
        const QStringList lines = index->value(head);
        ASSERT_EQ(lines.size(), 1) << head.toStdString();
        const QStringList fields = DictionaryFiles::fields(lines.first());
        if (expression.match(head).hasMatch()) {
            ++expressions;
            ASSERT_EQ(fields, QStringList { head });
            continue;
        }
        ++heads;
        ASSERT_TRUE(plainWord.match(head).hasMatch()) << head.toStdString();
        ASSERT_GE(fields.size(), 2) << head.toStdString();
        QSet<QString> seen { head };
        for (const QString& synonym : fields.mid(1)) {
            ASSERT_TRUE(plainWord.match(synonym).hasMatch()) << lines.first().toStdString();
            ASSERT_FALSE(seen.contains(synonym)) << lines.first().toStdString();
            seen.insert(synonym);
        }
    }
    EXPECT_GT(heads, 8000); // fewer, surer heads than WordNet has words
    EXPECT_GT(expressions, 1000);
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

// Words in sentences of their own: a head offers a synonym that fits where it stands, in the
// same inflection, and never a hypernym, a name, an expanded abbreviation, another part of
// speech or another inflection.
TEST(GeneratedDictionary, OffersSynonymsThatFitTheSentence)
{
    const struct {
        const char* sentence;
        const char* word;
        QStringList offered;
        QStringList notOffered;
    } cases[] = {
        { "The meeting begins at nine.", "begins", texts({ "starts" }), texts({ "start", "begin" }) },
        { "She began the letter twice.", "began", texts({ "started" }), texts({ "start", "begun" }) },
        { "Two cars waited at the light.", "cars", texts({ "automobiles" }), texts({ "automobile", "car" }) },
        { "The rain stayed all week.", "stayed", texts({ "remained" }), texts({ "remain", "stay" }) },
        { "He made two mistakes.", "mistakes", texts({ "errors" }), texts({ "error", "mistake" }) },
        { "The larger room faces the garden.", "larger", texts({ "bigger" }),
            texts({ "big", "large", "vaster", "huger" }) }, // forms nobody writes
        { "Two criteria decide it.", "criteria", texts({ "standards" }), texts({ "standard", "criterion" }) },
        { "Prices rose rapidly.", "rapidly", texts({ "quickly" }), texts({ "quick", "rapid" }) },
        { "Plant a bush by the gate.", "bush", {}, texts({ "george bush", "Bush" }) }, // a name
        { "A big dog barked.", "big", texts({ "large" }), texts({ "bear-sized", "galactic" }) }, // a whole cluster
        { "A swimmer's physique.", "physique", {}, texts({ "bodily property", "body" }) }, // hypernyms
        { "Power runs on dc here.", "dc", {}, texts({ "district of columbia", "direct current" }) },
        // A verb whose noun is a fact word ("the state") and verbs that differ in one rare frame.
        { "She says the plan works.", "says", texts({ "states" }), texts({ "tells" }) },
        { "I think the plan works.", "think", texts({ "believe" }), {} },
        // A crude sense writers hardly use ("sick" as "puke") leaves the word's own offers.
        { "A sick child stayed home.", "sick", texts({ "ill" }), texts({ "puke", "barf" }) },
    };
    for (const auto& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        ASSERT_TRUE(QString::fromLatin1(c.sentence).contains(word)) << c.sentence;
        const std::optional<QStringList> synonyms = shippedSynonyms(word);
        if (!c.offered.isEmpty()) {
            ASSERT_TRUE(synonyms) << c.word;
        }
        for (const QString& offered : c.offered)
            EXPECT_TRUE(synonyms->contains(offered)) << c.word << " lacks " << offered.toStdString();
        for (const QString& refused : c.notOffered)
            EXPECT_FALSE(synonyms && synonyms->contains(refused, Qt::CaseInsensitive))
                << c.word << " offers " << refused.toStdString();
    }
}

// Words that get no entry: function words and single letters; words that no synonym is likely
// to fit in most of their uses ("time", "make"); forms of other words ("saw" of "see", "left"
// of "leave"), which would offer the synonyms of a rarer word; forms two bases share ("lives");
// participles that are mostly nouns or adjectives ("building", "exciting").
TEST(GeneratedDictionary, LeavesOutWordsThatNoSynonymFits)
{
    const struct {
        const char* sentence;
        QStringList notHeads;
    } cases[] = {
        { "The cat and the dog sat on it.", texts({ "the", "and", "on", "it" }) },
        { "Who is to blame for this?", texts({ "who", "is", "to", "for", "this" }) },
        { "Each of x and i can wait.", texts({ "each", "of", "x", "i", "can" }) },
        { "It is the time to make two calls.", texts({ "time", "make", "two" }) },
        { "I saw that she left and found the keys.", texts({ "saw", "left", "found" }) },
        { "Cats have nine lives, it means.", texts({ "lives", "means" }) },
        { "The building was an exciting place.", texts({ "building", "exciting" }) },
    };
    for (const auto& c : cases) {
        for (const QString& word : c.notHeads) {
            ASSERT_TRUE(QString::fromLatin1(c.sentence).contains(word, Qt::CaseInsensitive)) << c.sentence;
            EXPECT_FALSE(shippedSynonyms(word)) << word.toStdString() << " has an entry";
        }
    }
}

// Words in sentences of our own whose synonyms would change a fact, break an expression or
// the grammar: fact words (numbers, spans of time, scale and jurisdiction, adverbs whose
// synonyms reverse the sense) and words mostly used inside an expression get no entry; a verb
// is offered only verbs of the same frames, a head that is its own participle only verbs that
// are theirs, and a word used in two parts of speech nothing of the other.
TEST(GeneratedDictionary, KeepsFactsExpressionsAndGrammar)
{
    const struct {
        const char* sentence;
        const char* word;
        QStringList refused; // empty: no entry at all
    } cases[] = {
        { "The state's public park opened minutes ago.", "state", {} },
        { "The state's public park opened minutes ago.", "public", {} },
        { "The state's public park opened minutes ago.", "minutes", {} },
        { "Local and national papers always print twelve pages.", "local", {} },
        { "Local and national papers always print twelve pages.", "national", {} },
        { "Local and national papers always print twelve pages.", "always", {} },
        { "Local and national papers always print twelve pages.", "twelve", {} },
        { "She never asked, and only once did she ever call.", "never", {} },
        { "She never asked, and only once did she ever call.", "only", {} },
        { "She never asked, and only once did she ever call.", "ever", {} },
        { "He picked up the rest rather than a little more.", "picked", {} },
        { "He picked up the rest rather than a little more.", "rather", {} },
        { "He picked up the rest rather than a little more.", "little", {} },
        { "They have become friends.", "become", texts({ "get", "turn", "go" }) },
        { "He had come home.", "come", texts({ "arrive", "get", "go" }) },
        { "She had put the kettle on.", "put", texts({ "place", "lay", "position" }) },
        { "He has read the note.", "read", texts({ "say", "learn", "study" }) },
        { "I have cut the bread.", "cut", texts({ "trim", "slice", "reduce" }) },
        { "She told us the news.", "told", texts({ "stated", "said", "informed" }) },
        { "It lets you talk.", "lets", texts({ "allows", "permits" }) },
        { "It is fit for daily use.", "use", texts({ "apply", "employ", "usage" }) },
        { "First, rinse it.", "first", texts({ "initial", "foremost" }) },
        { "Finally, the machine beeps.", "finally", {} }, // the end of a list, not "eventually"
        { "It will last for years.", "last", texts({ "final", "endure", "survive" }) },
    };
    for (const auto& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        ASSERT_TRUE(QString::fromLatin1(c.sentence).contains(word, Qt::CaseInsensitive)) << c.sentence;
        const std::optional<QStringList> synonyms = shippedSynonyms(word);
        if (c.refused.isEmpty()) {
            EXPECT_FALSE(synonyms) << c.word << " has an entry: " << synonyms->join(u'/').toStdString();
            continue;
        }
        for (const QString& refused : c.refused)
            EXPECT_FALSE(synonyms && synonyms->contains(refused)) << c.word << " offers " << refused.toStdString();
    }
}

// Harmless words and first names in sentences of our own: no word of them gets an obscene,
// crude, slang or insulting offer, in any form, a word with a crude sense is no head (its
// offers would bring that sense into an innocent use: "magna cum laude"), and a word that is
// mostly a first name is no head (heads match whatever the case, so "Peter" would be spun like
// "peter").
TEST(GeneratedDictionary, OffersNothingObsceneAndLeavesFirstNamesAlone)
{
    const QStringList unfit = texts({ "ass", "asses", "arse", "bastard", "bastards", "bitch", "bum", "butt", "butts",
        "cock", "cocks", "crap", "cunt", "damn", "dick", "dicks", "fuck", "nigger", "prick", "pricks", "pussy", "queer",
        "queerer", "retard", "shit", "slut", "snatch", "tit", "tits", "whore", "semen", "ejaculate", "puke", "sexy",
        "chick", "chicks", "kinda", "cop", "cops", "fool", "booby", "skunk", "dope", "sucker", "wench" });
    const struct {
        const char* sentence;
        QStringList notHeads; // first names and words with a crude sense
    } cases[] = {
        { "Peter found our kitty drowsy on the bottom step.", texts({ "peter" }) },
        { "Our Kitty and the Rooster", {} },
        { "Dick and John led the mongrel by its tail to the backside of the barn.", texts({ "dick", "john" }) },
        { "Randy and Harry watched a curious titmouse with an odd breast.", texts({ "randy", "harry" }) },
        { "Sally cursed the idiot who would gamble the loot and abduct the pup.", texts({ "sally" }) },
        { "The cheap, crummy rooms were stranger and funnier than the brochure.", {} },
        { "She graduated magna cum laude and left crumbs in her mug.", texts({ "cum", "crumb", "crumbs", "mug" }) },
        { "The pig farm served spicy food, and a doll sat by the dumbbell.", texts({ "doll", "dumbbell" }) },
        { "A chick hatched while the fools laughed rather loudly.", texts({ "chick", "rather" }) },
    };
    static const QRegularExpression wordPattern(QStringLiteral("[A-Za-z]+"));
    for (const auto& c : cases) {
        for (const QString& word : c.notHeads) {
            ASSERT_TRUE(QString::fromLatin1(c.sentence).contains(word, Qt::CaseInsensitive)) << c.sentence;
            EXPECT_FALSE(shippedSynonyms(word)) << word.toStdString() << " has an entry";
        }
        for (const auto& match : wordPattern.globalMatch(QString::fromLatin1(c.sentence))) {
            const QString word = match.captured().toLower();
            for (const QString& offer : shippedSynonyms(word).value_or(QStringList()))
                EXPECT_FALSE(unfit.contains(offer)) << word.toStdString() << " offers " << offer.toStdString();
        }
    }

    // And no head anywhere offers one of them.
    const QDir shipped(TestProgramFolder::shippedSource());
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QString name = QChar::fromLatin1(letter) + QStringLiteral("synonyms.syn");
        for (const QString& line : DictionaryFiles::readLines(shipped.filePath(name))) {
            for (const QString& offer : DictionaryFiles::fields(line).mid(1))
                EXPECT_FALSE(unfit.contains(offer)) << line.toStdString();
        }
    }
}

// Words about people in sentences of our own. No head offers a word that belittles a person,
// even for a kinder word of the same sense ("overweight", "assertive"), whether WordNet marks it
// ("rabble"), its gloss calls it a disparaging term ("hillbilly") or our list holds it ("fat").
TEST(GeneratedDictionary, OffersNothingThatBelittlesAPerson)
{
    const QStringList belittling = texts({ "fat", "fatter", "fattest", "obese", "chubby", "cocky", "crippled",
        "cripple", "lame", "hillbilly", "hillbillies", "hick", "hicks", "rabble", "shrimp", "runt", "stupid",
        "stupider", "dumb", "skinny", "skinnier", "ugly", "uglier", "unattractive", "insane", "mad", "madder", "savage",
        "pathetic", "naive", "foolish", "silly", "lazy", "selfish", "childish", "slovenly", "boorish", "senile" });
    const struct {
        const char* sentence;
        const char* word;
    } cases[] = {
        { "He was overweight as a boy.", "overweight" },
        { "A chubby baby laughed at the corpulent, portly and obese men.", "chubby" },
        { "A chubby baby laughed at the corpulent, portly and obese men.", "corpulent" },
        { "A chubby baby laughed at the corpulent, portly and obese men.", "portly" },
        { "A chubby baby laughed at the corpulent, portly and obese men.", "obese" },
        { "The buxom singer and her pudgy, paunchy drummer.", "buxom" },
        { "The buxom singer and her pudgy, paunchy drummer.", "pudgy" },
        { "The buxom singer and her pudgy, paunchy drummer.", "paunchy" },
        { "An assertive manager asked for more.", "assertive" },
        { "His gimpy knee kept him home.", "gimpy" },
        { "A bushwhacker from the hills.", "bushwhacker" },
        { "The mob cheered the runt of the team.", "mob" },
        { "The mob cheered the runt of the team.", "runt" },
        { "A scrawny, underweight dog.", "scrawny" },
        { "A scrawny, underweight dog.", "underweight" },
        { "Her doltish, witless and batty uncle.", "doltish" },
        { "Her doltish, witless and batty uncle.", "witless" },
        { "Her doltish, witless and batty uncle.", "batty" },
        { "An unsightly scar and a homely face.", "unsightly" },
        { "An unsightly scar and a homely face.", "homely" },
        { "The ingenuous child and the egotistical actor.", "ingenuous" },
        { "The ingenuous child and the egotistical actor.", "egotistical" },
    };
    for (const auto& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        ASSERT_TRUE(QString::fromLatin1(c.sentence).contains(word)) << c.sentence;
        for (const QString& offer : shippedSynonyms(word).value_or(QStringList()))
            EXPECT_FALSE(belittling.contains(offer)) << c.word << " offers " << offer.toStdString();
    }

    // And no head anywhere offers one of them.
    const QDir shipped(TestProgramFolder::shippedSource());
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QString name = QChar::fromLatin1(letter) + QStringLiteral("synonyms.syn");
        for (const QString& line : DictionaryFiles::readLines(shipped.filePath(name))) {
            for (const QString& offer : DictionaryFiles::fields(line).mid(1))
                EXPECT_FALSE(belittling.contains(offer)) << line.toStdString();
        }
    }

    // Their other senses are not crude: the words they share one with keep their offers ("fat,
    // fertile, productive, rich" of land; "dense, dim, dull, dumb" of a mind).
    const struct {
        const char* word;
        const char* offer;
    } kept[] = { { "fertile", "productive" }, { "prosperous", "rich" }, { "dense", "thick" }, { "dull", "boring" } };
    for (const auto& k : kept) {
        const std::optional<QStringList> synonyms = shippedSynonyms(QString::fromLatin1(k.word));
        EXPECT_TRUE(synonyms && synonyms->contains(QString::fromLatin1(k.offer))) << k.word << " lacks " << k.offer;
    }
}

// A noun that names a person's relation, job or role states a fact about someone, as a number
// does: it gets no entry, in any form, and is never offered ("His business partner" is no "job
// spouse", "a former accountant" no "former controller"). Other words of the same sentences keep
// their offers, and a word with a rare person sense keeps the offers of its other senses.
TEST(GeneratedDictionary, KeepsThePeopleOfASentenceAsTheyAre)
{
    const struct {
        const char* sentence;
        const char* word;
    } cases[] = {
        { "His business partner helped with the lease.", "partner" },
        { "Both partners bought the lease.", "partners" },
        { "She is a former accountant, now a controller.", "accountant" },
        { "She is a former accountant, now a controller.", "controller" },
        { "Her spouse called the lawyer and the doctor.", "spouse" },
        { "Her spouse called the lawyer and the doctor.", "lawyer" },
        { "Her spouse called the lawyer and the doctor.", "doctor" },
        { "The teacher asked the children to wait.", "teacher" },
        { "The teacher asked the children to wait.", "children" },
        { "The manager greeted each client.", "manager" },
        { "The manager greeted each client.", "client" },
    };
    const QStringList people = texts({ "spouse", "spouses", "partner", "controller", "accountant", "attorney",
        "physician", "instructor", "kid", "kids", "customer", "director" });
    for (const auto& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        ASSERT_TRUE(QString::fromLatin1(c.sentence).contains(word)) << c.sentence;
        const std::optional<QStringList> synonyms = shippedSynonyms(word);
        EXPECT_FALSE(synonyms) << c.word << " has an entry: " << synonyms->join(u'/').toStdString();
    }
    for (const char* word : { "helped", "bought" })
        EXPECT_TRUE(shippedSynonyms(QString::fromLatin1(word))) << word << " lost its offers";

    const QDir shipped(TestProgramFolder::shippedSource());
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QString name = QChar::fromLatin1(letter) + QStringLiteral("synonyms.syn");
        for (const QString& line : DictionaryFiles::readLines(shipped.filePath(name))) {
            for (const QString& offer : DictionaryFiles::fields(line).mid(1))
                EXPECT_FALSE(people.contains(offer)) << line.toStdString();
        }
    }
}
