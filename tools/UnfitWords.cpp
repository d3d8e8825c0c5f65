#include "UnfitWords.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <vector>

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

// Whether WordNet's gloss says that the sense's words disparage or are slang: "a disparaging
// term for an unsophisticated person" (hillbilly), "(ethnic slur) offensive term for", "slang for
// a jail". A gloss of a word that only names such words ("an offensive or indecent word or
// phrase") says no such thing.
bool isDisparagingGloss(const std::string& definition)
{
    static const char* const marks[] = { "disparag", "derogator", "offensive", "pejorativ", "contemptuous", "insulting",
        "obscene", "vulgar", "slang", "slur" };
    // Most glosses hold none of these words: the search is for the few that do.
    if (std::none_of(std::begin(marks), std::end(marks),
            [&](const char* mark) { return definition.find(mark) != std::string::npos; }))
        return false;
    static const std::regex term(
        "\\((ethnic slur|slang|offensive slang|disparaging)\\)|\\bslang (terms? )?for\\b"
        "|\\b(disparaging|derogatory|offensive|pejorative|contemptuous|insulting|obscene|vulgar)"
        " (terms?|names?|expressions?) for\\b");
    return std::regex_search(definition, term);
}

// Words fewer than this many times tagged in WordNet's corpus are hardly used as common words.
constexpr int rareCommonUse = 3;
// The least share of a word's uses, in WordNet's corpus, that makes a quantity, a span of time
// or a person one of its common uses.
constexpr double factShare = 0.15;
// The least share of a word's uses, in WordNet's corpus, that its crude senses may hold before a
// reader would meet that sense in the word itself.
constexpr double crudeShare = 0.05;

// The lines of a list that are neither blank nor comments ("#"), in order.
std::vector<std::string> readListLines(const std::string& path)
{
    std::ifstream list(path);
    if (!list)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.front() != '#')
            lines.push_back(line);
    }
    return lines;
}

// The words of the unfit list: crude ones first, then, after the line "[belittling]", the words
// that belittle a person.
struct UnfitList {
    std::unordered_set<std::string> crude;
    std::unordered_set<std::string> belittling;
};

UnfitList readUnfitList(const std::string& path)
{
    UnfitList unfit;
    std::unordered_set<std::string>* section = &unfit.crude;
    for (const std::string& line : readListLines(path)) {
        if (line == "[belittling]")
            section = &unfit.belittling;
        else if (line.front() == '[')
            throw std::runtime_error("unknown section " + line + " in " + path);
        else
            section->insert(line);
    }
    return unfit;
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
{
    UnfitList unfit = readUnfitList(unfitListPath);
    m_crude = std::move(unfit.crude);
    m_belittling = std::move(unfit.belittling);
    const std::vector<std::string> facts = readListLines(factListPath);
    m_facts.insert(facts.begin(), facts.end());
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
    return isMarkedIn(synset, word, isCrudeDomain) || isDisparagingGloss(synset.definition)
        || std::any_of(synset.words.begin(), synset.words.end(),
            [&](const std::string& other) { return m_crude.count(other) != 0; });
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
            || ((isMeasure || isPersonWord(synset, word)) && sense.tagged + 1 >= factShare * all);
    });
}

bool UnfitWords::namesPerson(const WordNet::Synset& synset)
{
    return synset.lexicographerFile == WordNet::personFile;
}

// The sense names a person as the word is written: "partner", not the name "Maxim".
bool UnfitWords::isPersonWord(const WordNet::Synset& synset, const std::string& word)
{
    return namesPerson(synset) && std::find(synset.words.begin(), synset.words.end(), word) != synset.words.end();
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
