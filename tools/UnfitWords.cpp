#include "UnfitWords.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace {

bool isDomainOf(const WordNet::Synset& domain, std::initializer_list<const char*> names)
{
    return std::any_of(domain.words.begin(), domain.words.end(), [&](const std::string& word) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) { return word == name; });
    });
}

// The usage domains whose words are crude wherever they stand.
bool isCrudeDomain(const WordNet::Synset& domain)
{
    return isDomainOf(domain, { "obscenity", "slang", "ethnic_slur", "disparagement" });
}

// The usage domains whose senses do not belong in an article.
bool isUnfitDomain(const WordNet::Synset& domain)
{
    return isCrudeDomain(domain) || isDomainOf(domain, { "colloquialism", "archaism" });
}

// Words fewer than this many times tagged in WordNet's corpus are hardly used as common words.
constexpr int rareCommonUse = 3;
// The least share of a word's uses, in WordNet's corpus, that makes a quantity or a span of
// time one of its common uses.
constexpr double measureShare = 0.15;
// The least share of a word's uses, in WordNet's corpus, that its crude senses may hold before a
// reader would meet that sense in the word itself.
constexpr double crudeShare = 0.05;

std::unordered_set<std::string> readList(const std::string& path)
{
    std::ifstream list(path);
    if (!list)
        throw std::runtime_error("cannot read " + path);
    std::unordered_set<std::string> words;
    for (std::string word; std::getline(list, word);) {
        if (!word.empty() && word.front() != '#')
            words.insert(word);
    }
    return words;
}

bool isNumeral(const std::string& word)
{
    return std::any_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

UnfitWords::UnfitWords(const WordNet::Database& wordNet, const std::unordered_set<std::string>& knownWords,
    const PartsOfSpeech& partsOfSpeech, const std::string& unfitListPath, const std::string& factListPath)
    : m_wordNet(wordNet)
    , m_knownWords(knownWords)
    , m_partsOfSpeech(partsOfSpeech)
    , m_listed(readList(unfitListPath))
    , m_facts(readList(factListPath))
{
}

bool UnfitWords::isMarkedIn(
    const WordNet::Synset& synset, const std::string& word, bool (*isDomain)(const WordNet::Synset&)) const
{
    return std::any_of(synset.usage.begin(), synset.usage.end(), [&](const WordNet::UsageMark& mark) {
        return isDomain(m_wordNet.synset(mark.domain))
            && (mark.word == 0
                || (mark.word <= int(synset.words.size()) && synset.words[std::size_t(mark.word) - 1] == word));
    });
}

bool UnfitWords::isCrude(const std::string& word) const
{
    if (isListed(word))
        return true;
    const std::vector<WordNet::Sense>& senses = m_wordNet.senses(word);
    return std::any_of(senses.begin(), senses.end(),
        [&](const WordNet::Sense& sense) { return isCrudeSense(m_wordNet.synset(sense.synset), word); });
}

bool UnfitWords::isCrudeHead(const std::string& word) const
{
    if (isListed(word))
        return true;
    const std::vector<WordNet::Sense>& senses = m_wordNet.senses(word);
    double crude = 0;
    double all = 0;
    for (const WordNet::Sense& sense : senses) {
        all += sense.tagged + 0.5;
        if (isCrudeSense(m_wordNet.synset(sense.synset), word))
            crude += sense.tagged + 0.5;
    }
    return crude > 0 && crude >= crudeShare * all;
}

bool UnfitWords::isCrudeSense(const WordNet::Synset& synset, const std::string& word) const
{
    return isMarkedIn(synset, word, isCrudeDomain)
        || std::any_of(
            synset.words.begin(), synset.words.end(), [&](const std::string& other) { return isListed(other); });
}

bool UnfitWords::isMarked(const WordNet::Synset& synset, const std::string& word) const
{
    return isMarkedIn(synset, word, isUnfitDomain);
}

bool UnfitWords::isFactWord(const std::string& word, std::optional<WordNet::PartOfSpeech> partOfSpeech) const
{
    // The list's words are facts as nouns, adjectives and adverbs: "state" as a verb is no
    // jurisdiction.
    if (m_facts.count(word) && partOfSpeech != WordNet::PartOfSpeech::Verb)
        return true;
    const std::vector<WordNet::Sense>& senses = m_wordNet.senses(word);
    double all = 0;
    for (const WordNet::Sense& sense : senses)
        all += sense.tagged + 1;
    return std::any_of(senses.begin(), senses.end(), [&](const WordNet::Sense& sense) {
        if (partOfSpeech && WordNet::partOfSpeechOf(sense.synset) != *partOfSpeech)
            return false;
        const WordNet::Synset& synset = m_wordNet.synset(sense.synset);
        const bool isMeasure = WordNet::partOfSpeechOf(sense.synset) == WordNet::PartOfSpeech::Noun
            && (synset.lexicographerFile == WordNet::quantityFile || synset.lexicographerFile == WordNet::timeFile);
        return std::any_of(synset.words.begin(), synset.words.end(), isNumeral)
            || (isMeasure && sense.tagged + 1 >= measureShare * all);
    });
}

bool UnfitWords::isMostlyName(const std::string& word) const
{
    if (m_wordNet.timesTagged(word) >= rareCommonUse)
        return false;
    std::string capitalised = word;
    capitalised.front() = char(std::toupper(static_cast<unsigned char>(capitalised.front())));
    // The word list spells no name so: "Avenue" of the paper's addresses.
    return m_knownWords.count(capitalised) && m_partsOfSpeech.share(word, PartsOfSpeech::Name) > 0.5;
}
