/*
 * Finds the inflected forms of nouns, verbs and adjectives. Spelling rules give candidate regular
 * spellings, and WordNet's exception lists give irregular ones. The constructor fills, for each
 * part of speech, the set of words that may be inflections (irregular forms plus rule spellings
 * that are known words), and all irregular forms in one set; the query methods read these sets.
 * forms prefers irregular forms that match the inflection; otherwise regularForms keeps a rule
 * spelling only when exactly one passes every test. An Inflector keeps references to the database
 * and the known words, so both must outlive it.
 */
#include "Inflections.h"

#include <algorithm>

using WordNet::PartOfSpeech;

namespace {

bool endsWith(const std::string& word, const std::string& end)
{
    return word.size() >= end.size() && word.compare(word.size() - end.size(), end.size(), end) == 0;
}

bool isVowel(char c)
{
    // Letters are lowercase, and 'y' is no vowel here.
    return std::string("aeiou").find(c) != std::string::npos;
}

// "stop": a final consonant after one vowel, which may be doubled ("stopped", "bigger").
bool mayDouble(const std::string& word)
{
    const auto n = word.size();
    // "stop" and "big" qualify; "keep" does not, since its third-to-last letter is a vowel, and a
    // final w, x or y is never doubled.
    return n >= 3 && !isVowel(word[n - 1]) && std::string("wxy").find(word[n - 1]) == std::string::npos
        && isVowel(word[n - 2]) && !isVowel(word[n - 3]);
}

bool endsInConsonantY(const std::string& word)
{
    return word.size() >= 2 && word.back() == 'y' && !isVowel(word[word.size() - 2]);
}

std::string withoutLast(const std::string& word, std::size_t letters = 1)
{
    return word.substr(0, word.size() - letters);
}

// The spellings that the rules allow for an ending that begins with a vowel ("ed", "er").
std::vector<std::string> vowelEndings(const std::string& base, const std::string& ending)
{
    // Assumes a non-empty base. The plain spelling always comes first, and each rule that applies
    // adds one more: "hope" gives "hopeed" and "hoped", "carry" gives "carryed" and "carried",
    // "stop" gives "stoped" and "stopped"; the known words decide among them.
    std::vector<std::string> spellings { base + ending };
    if (base.back() == 'e')
        spellings.push_back(withoutLast(base) + ending);
    // Only endings starting with 'e' take the i, so "carry" gets no "carriing".
    if (endsInConsonantY(base) && ending.front() == 'e')
        spellings.push_back(withoutLast(base) + "i" + ending);
    if (mayDouble(base))
        spellings.push_back(base + base.back() + ending);
    return spellings;
}

std::vector<std::string> sEndings(const std::string& base)
{
    // A sibilant ending gives only "es": "boxes", "churches", "buzzes".
    for (const char* sibilant : { "s", "x", "z", "ch", "sh" }) {
        if (endsWith(base, sibilant))
            return { base + "es" };
    }
    if (endsInConsonantY(base))
        return { withoutLast(base) + "ies" };
    // "hero" gives both "heros" and "heroes"; the known words decide.
    if (base.back() == 'o')
        return { base + "s", base + "es" };
    return { base + "s" };
}

std::vector<std::string> ingEndings(const std::string& base)
{
    // "die" gives "dying"; other bases follow the vowel rules, so "make" gives "makeing" and
    // "making".
    if (endsWith(base, "ie"))
        return { withoutLast(base, 2) + "ying" };
    return vowelEndings(base, "ing");
}

// Which inflection an irregular form of the exception lists is.
bool isIrregularFormOf(const std::string& form, PartOfSpeech partOfSpeech, Inflection inflection)
{
    // The exception lists do not say which inflection a form is, so it is told by part of speech
    // and ending: verb forms ending in "ing" are Ing, ones ending neither in "ing" nor in "s" are
    // Past, and every irregular noun form counts as plural. ThirdPerson never takes an irregular
    // form.
    switch (inflection) {
    case Inflection::Plural:
        return partOfSpeech == PartOfSpeech::Noun;
    case Inflection::Ing:
        return partOfSpeech == PartOfSpeech::Verb && endsWith(form, "ing");
    case Inflection::Past:
        return partOfSpeech == PartOfSpeech::Verb && !endsWith(form, "ing") && !endsWith(form, "s");
    case Inflection::Comparative:
        return partOfSpeech == PartOfSpeech::Adjective && endsWith(form, "er");
    case Inflection::Superlative:
        return partOfSpeech == PartOfSpeech::Adjective && endsWith(form, "est");
    case Inflection::ThirdPerson:
        break;
    }
    return false;
}

// The regular spellings the rules allow for an inflection.
std::vector<std::string> spellings(const std::string& base, Inflection inflection)
{
    switch (inflection) {
    // Plurals and third persons share the s-ending rules.
    case Inflection::Plural:
    case Inflection::ThirdPerson:
        return sEndings(base);
    case Inflection::Ing:
        return ingEndings(base);
    case Inflection::Past:
        return vowelEndings(base, "ed");
    case Inflection::Comparative:
        return vowelEndings(base, "er");
    case Inflection::Superlative:
        return vowelEndings(base, "est");
    }
    return {};
}

} // namespace

std::vector<Inflection> inflectionsOf(PartOfSpeech partOfSpeech)
{
    switch (partOfSpeech) {
    case PartOfSpeech::Noun:
        return { Inflection::Plural };
    case PartOfSpeech::Verb:
        return { Inflection::ThirdPerson, Inflection::Ing, Inflection::Past };
    case PartOfSpeech::Adjective:
        return { Inflection::Comparative, Inflection::Superlative };
    case PartOfSpeech::Adverb:
        break;
    }
    return {};
}

Inflector::Inflector(const WordNet::Database& wordNet, const std::unordered_set<std::string>& knownWords)
    : m_wordNet(wordNet)
    , m_knownWords(knownWords)
{
    // Irregular forms go into both their part's set and the set of all irregular forms; a rule
    // spelling goes in only when it is a known word other than the base. isFreeForm is not checked
    // here, so these sets hold words that only may be inflections.
    for (const auto& [base, senses] : wordNet.allWords()) {
        for (const PartOfSpeech partOfSpeech : { PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective }) {
            if (!wordNet.hasSense(base, partOfSpeech))
                continue;
            auto& forms = m_inflectedForms[int(partOfSpeech)];
            for (const std::string& form : wordNet.irregularForms(partOfSpeech, base)) {
                forms.insert(form);
                m_irregularForms.insert(form);
            }
            for (const Inflection inflection : inflectionsOf(partOfSpeech)) {
                for (const std::string& spelling : spellings(base, inflection)) {
                    if (spelling != base && knownWords.count(spelling))
                        forms.insert(spelling);
                }
            }
        }
    }
}

bool Inflector::isFreeForm(const std::string& form, PartOfSpeech partOfSpeech, Inflection inflection) const
{
    const bool participle = inflection == Inflection::Past || inflection == Inflection::Ing;
    const std::vector<WordNet::Sense>& senses = m_wordNet.senses(form);
    // A form WordNet does not list passes, since all_of holds for no senses. Every listed sense
    // must be of the asked part of speech, except that a participle may have adjective senses, and
    // an Ing form noun senses, that the corpus never tagged: "building" with a tagged noun sense
    // fails.
    return std::all_of(senses.begin(), senses.end(), [&](const WordNet::Sense& sense) {
        const PartOfSpeech own = WordNet::partOfSpeechOf(sense.synset);
        // A participle may be listed as an adjective or a verbal noun, but one that the corpus
        // used so ("the building", "an exciting day") stands for a word of its own.
        const bool unused = sense.tagged == 0;
        return own == partOfSpeech || (participle && own == PartOfSpeech::Adjective && unused)
            || (inflection == Inflection::Ing && own == PartOfSpeech::Noun && unused);
    });
}

bool Inflector::mayBeFormOfAnother(const std::string& word) const
{
    // Regular adjective forms are not consulted here, only irregular forms of any part of speech
    // and regular noun and verb forms.
    return m_irregularForms.count(word) || m_inflectedForms[int(PartOfSpeech::Noun)].count(word)
        || m_inflectedForms[int(PartOfSpeech::Verb)].count(word);
}

bool Inflector::isInflectionOfAnother(const std::string& word, PartOfSpeech partOfSpeech) const
{
    // The three sets hold nouns, verbs and adjectives; adverbs have none, so the check stops
    // before any lookup.
    return partOfSpeech != PartOfSpeech::Adverb && m_inflectedForms[int(partOfSpeech)].count(word);
}

std::vector<std::string> Inflector::forms(
    const std::string& base, PartOfSpeech partOfSpeech, Inflection inflection) const
{
    std::vector<std::string> irregular;
    for (const std::string& form : m_wordNet.irregularForms(partOfSpeech, base)) {
        if (isIrregularFormOf(form, partOfSpeech, inflection))
            irregular.push_back(form);
    }
    // Any matching irregular form replaces the rules entirely: "begin" gives "began" and "begun"
    // for Past, and no "beginned".
    if (!irregular.empty())
        return irregular;
    return regularForms(base, partOfSpeech, inflection);
}

std::optional<std::string> Inflector::onlyForm(
    const std::string& base, PartOfSpeech partOfSpeech, Inflection inflection) const
{
    const std::vector<std::string> all = forms(base, partOfSpeech, inflection);
    // None when there are no forms or when there are several.
    if (all.size() != 1)
        return std::nullopt;
    return all.front();
}

// The one spelling the rules allow that is a known word; none when there are none or several.
// An irregular form of another word is none ("lives" of "life" for "live").
std::vector<std::string> Inflector::regularForms(
    const std::string& base, PartOfSpeech partOfSpeech, Inflection inflection) const
{
    std::vector<std::string> known;
    for (const std::string& spelling : spellings(base, inflection)) {
        // A spelling is kept when it differs from the base, is a known word, is no irregular form
        // of any word, passes isFreeForm and is not already kept. For the comparative of "live",
        // "liver" is known but WordNet lists it as a noun, so it is no free form and the result is
        // empty.
        if (spelling != base && m_knownWords.count(spelling) && !m_irregularForms.count(spelling)
            && isFreeForm(spelling, partOfSpeech, inflection)
            && std::find(known.begin(), known.end(), spelling) == known.end())
            known.push_back(spelling);
    }
    if (known.size() != 1)
        return {};
    return known;
}
