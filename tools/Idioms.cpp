#include "Idioms.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> wordsOf(const std::string& phrase, char separator)
{
    std::vector<std::string> words;
    std::istringstream in(phrase);
    for (std::string word; std::getline(in, word, separator);) {
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

} // namespace

Idioms::Idioms(const WordNet::Database& wordNet, const std::string& phraseListPath)
{
    // Compound nouns ("news agency") keep their sense when a word is replaced; verbs, adverbs
    // and the like ("pick up", "at least") do not.
    for (const auto& [lemma, senses] : wordNet.allWords()) {
        const bool isCompoundNoun = std::all_of(senses.begin(), senses.end(), [](const WordNet::Sense& sense) {
            return WordNet::partOfSpeechOf(sense.synset) == WordNet::PartOfSpeech::Noun;
        });
        if (lemma.find('_') != std::string::npos && !isCompoundNoun)
            add(wordsOf(lemma, '_'));
    }
    std::ifstream list(phraseListPath);
    if (!list)
        throw std::runtime_error("cannot read " + phraseListPath);
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.front() != '#')
            add(wordsOf(line, ' '));
    }
}

void Idioms::add(const std::vector<std::string>& phrase)
{
    for (std::size_t i = 0; i < phrase.size(); ++i)
        m_places[phrase[i]].emplace_back(m_phrases.size(), i);
    m_phrases.push_back(phrase);
}

double Idioms::shareInPhrases(const std::string& form, const std::string& base, const LanguageModel& model) const
{
    const auto found = m_places.find(base);
    if (found == m_places.end())
        return 0;
    double share = 0;
    for (const auto& [phrase, place] : found->second) {
        std::vector<std::string> words = m_phrases[phrase];
        words[place] = form;
        share += model.shareIn(words, form);
    }
    return std::min(share, 1.0);
}
