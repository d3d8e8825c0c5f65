/*
 * Collects multiword expressions from WordNet's lemmas joined by '_' and from a file of phrases,
 * one per line, with words split by spaces. Every expression is kept in m_expressions, while only
 * those that are no compound nouns go through add, which records each word's phrase and position
 * in m_places. shareInPhrases later looks up a base there, puts the inflected form at the base's
 * place and asks the language model how much of the form's use falls in that phrase.
 */
#include "Idioms.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Empty pieces are dropped, so doubled separators give no empty words: "as  well" splits into
// {"as", "well"}.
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
    // A word that writers often use inside a verb, an adverb or the like ("pick up", "at least")
    // is no head; one inside compound nouns ("news agency") is, and the compound stays whole.
    for (const auto& [lemma, senses] : wordNet.allWords()) {
        if (lemma.find('_') == std::string::npos)
            continue;
        Expression expression { wordsOf(lemma, '_'), {} };
        // Gathers the distinct parts of speech of all the lemma's senses, in the order first seen.
        for (const WordNet::Sense& sense : senses) {
            const WordNet::PartOfSpeech partOfSpeech = WordNet::partOfSpeechOf(sense.synset);
            if (std::find(expression.partsOfSpeech.begin(), expression.partsOfSpeech.end(), partOfSpeech)
                == expression.partsOfSpeech.end())
                expression.partsOfSpeech.push_back(partOfSpeech);
        }
        // Only a lemma whose single part of speech is noun counts as a compound noun:
        // "post_office" is kept whole but not indexed, while "pick_up", a verb, is indexed.
        const bool isCompoundNoun = expression.partsOfSpeech == std::vector { WordNet::PartOfSpeech::Noun };
        if (!isCompoundNoun)
            add(expression.words);
        m_expressions.push_back(std::move(expression));
    }
    std::ifstream list(phraseListPath);
    // The list is read after WordNet, and an unreadable list throws, so no Idioms is built without
    // it.
    if (!list)
        throw std::runtime_error("cannot read " + phraseListPath);
    for (std::string line; std::getline(list, line);) {
        // Empty lines and lines starting with '#' are skipped.
        if (!line.empty() && line.front() != '#') {
            add(wordsOf(line, ' '));
            m_expressions.push_back({ wordsOf(line, ' '), {} });
        }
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
        // For form "picked" and base "pick", the phrase "pick up" becomes "picked up" before its
        // share is asked.
        words[place] = form;
        share += model.shareIn(words, form);
    }
    // The shares of several phrases are summed and capped at 1.
    return std::min(share, 1.0);
}
