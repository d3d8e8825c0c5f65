#include "UnfitWords.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <regex>
#include <stdexcept>

namespace {

// The usage domains whose words do not belong in an article.
bool isUnfitDomain(const WordNet::Synset& domain)
{
    static const std::unordered_set<std::string> unfit { "obscenity", "slang", "ethnic_slur", "disparagement" };
    return std::any_of(
        domain.words.begin(), domain.words.end(), [](const std::string& word) { return unfit.count(word) != 0; });
}

// Words "fewer" than this many times tagged in WordNet's corpus are hardly used as common words.
constexpr int rareCommonUse = 3;

// A lexicon line: ("peter" ((nnp -6.768) ) () ), each tag with the log of its likelihood.
std::unordered_set<std::string> mostlyNames(
    const WordNet::Database& wordNet, const std::unordered_set<std::string>& knownWords, const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    static const std::regex entry(R"re(^\("([a-z][a-z-]*)" \((.*)\) \(\) \)$)re");
    static const std::regex tag(R"(\(([a-z$]+) (-?[0-9.]+)\))");
    std::unordered_set<std::string> names;
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, entry) || wordNet.timesTagged(match[1]) >= rareCommonUse)
            continue;
        std::string capitalised = match[1];
        capitalised.front() = char(std::toupper(static_cast<unsigned char>(capitalised.front())));
        if (!knownWords.count(capitalised))
            continue; // the word list spells no name so: "Avenue" of the paper's addresses
        const std::string tags = match[2];
        double name = -std::numeric_limits<double>::infinity();
        double other = -std::numeric_limits<double>::infinity();
        for (std::sregex_iterator at(tags.begin(), tags.end(), tag), end; at != end; ++at) {
            const double likelihood = std::stod((*at)[2]);
            double& best = (*at)[1].str().rfind("nnp", 0) == 0 ? name : other;
            best = std::max(best, likelihood);
        }
        if (name > other)
            names.insert(match[1]);
    }
    return names;
}

} // namespace

UnfitWords::UnfitWords(const WordNet::Database& wordNet, const std::unordered_set<std::string>& knownWords,
    const std::string& listPath, const std::string& lexiconPath)
    : m_wordNet(wordNet)
    , m_names(mostlyNames(wordNet, knownWords, lexiconPath))
{
    std::ifstream list(listPath);
    if (!list)
        throw std::runtime_error("cannot read " + listPath);
    for (std::string word; std::getline(list, word);) {
        if (!word.empty() && word.front() != '#')
            m_listed.insert(word);
    }
}

bool UnfitWords::isMarked(const WordNet::Synset& synset, const std::string& word) const
{
    return std::any_of(synset.usage.begin(), synset.usage.end(), [&](const WordNet::UsageMark& mark) {
        return isUnfitDomain(m_wordNet.synset(mark.domain))
            && (mark.word == 0
                || (mark.word <= int(synset.words.size()) && synset.words[std::size_t(mark.word) - 1] == word));
    });
}
