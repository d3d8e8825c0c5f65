#include "PartsOfSpeech.h"

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <stdexcept>
#include <vector>

namespace {

// Penn Treebank tags by their first letters: "nns" is a noun, "nnp" a name, "vbd" a verb.
PartsOfSpeech::Tag tagNamed(const std::string& tag)
{
    if (tag.rfind("nnp", 0) == 0)
        return PartsOfSpeech::Name;
    if (tag.rfind("nn", 0) == 0)
        return PartsOfSpeech::Noun;
    if (tag.rfind("vb", 0) == 0)
        return PartsOfSpeech::Verb;
    if (tag.rfind("jj", 0) == 0)
        return PartsOfSpeech::Adjective;
    if (tag.rfind("rb", 0) == 0)
        return PartsOfSpeech::Adverb;
    return PartsOfSpeech::Other;
}

} // namespace

// A lexicon line, ("peter" ((nnp -6.768) ) () ), gives each tag of a form with the natural log
// of the share of that tag's uses that were the form. The rarest form of a tag was written once,
// so a tag's least log tells how often the text used the tag, and so how often each form had it.
PartsOfSpeech::PartsOfSpeech(const std::string& lexiconPath)
{
    std::ifstream file(lexiconPath);
    if (!file)
        throw std::runtime_error("cannot read " + lexiconPath);
    static const std::regex entry(R"re(^\("([a-z][a-z-]*)" \((.*)\) \(\) \)$)re");
    static const std::regex tagged(R"(\(([a-z$]+) (-?[0-9.]+)\))");
    std::vector<std::tuple<std::string, std::string, double>> logShares;
    std::map<std::string, double> leastLog;
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, entry))
            continue;
        const std::string tags = match[2];
        for (std::sregex_iterator at(tags.begin(), tags.end(), tagged), end; at != end; ++at) {
            const double logShare = std::stod((*at)[2]);
            logShares.emplace_back(match[1], (*at)[1], logShare);
            auto [least, isNew] = leastLog.emplace((*at)[1], logShare);
            least->second = std::min(least->second, logShare);
        }
    }
    for (const auto& [form, tag, logShare] : logShares)
        m_uses[form][tagNamed(tag)] += std::exp(logShare - leastLog[tag]);
}

double PartsOfSpeech::uses(const std::string& form) const
{
    const auto found = m_uses.find(form);
    if (found == m_uses.end())
        return 0;
    double all = 0;
    for (const double uses : found->second)
        all += uses;
    return all;
}

double PartsOfSpeech::share(const std::string& form, Tag tag) const
{
    const double all = uses(form);
    return all > 0 ? m_uses.at(form)[tag] / all : 0;
}

double PartsOfSpeech::commonShare(const std::string& form, Tag tag) const
{
    const double common = uses(form) * (1 - share(form, Name));
    return common > 0 ? m_uses.at(form)[tag] / common : 0;
}

PartsOfSpeech::Tag PartsOfSpeech::tagOf(WordNet::PartOfSpeech partOfSpeech)
{
    switch (partOfSpeech) {
    case WordNet::PartOfSpeech::Noun:
        return Noun;
    case WordNet::PartOfSpeech::Verb:
        return Verb;
    case WordNet::PartOfSpeech::Adjective:
        return Adjective;
    case WordNet::PartOfSpeech::Adverb:
        return Adverb;
    }
    return Other;
}
