#pragma once

#include "WordNet.h"

#include <string>
#include <unordered_set>

// The words and senses that a spin must never put into an article, and the words it must not
// replace because they are mostly names:
// - the words of a list kept beside the tools (obscenities, crude words, slurs), in any sense;
// - a word in a sense that WordNet marks as obscene, slang, an ethnic slur or disparaging
//   (a mark may hold for the whole sense or for one of its words);
// - a word that the word list also spells as a name, that the Wall Street Journal's
//   part-of-speech lexicon (festlex-poslex) tags mostly as a proper noun and that WordNet's
//   corpus hardly used as a common word ("Peter", "Randy").
class UnfitWords {
public:
    // Reads the list and the lexicon; throws std::runtime_error when one is unreadable.
    UnfitWords(const WordNet::Database& wordNet, const std::unordered_set<std::string>& knownWords,
        const std::string& listPath, const std::string& lexiconPath);

    bool isListed(const std::string& word) const { return m_listed.count(word) != 0; }
    // Whether the sense is marked unfit for the word: for all its words, or for this one.
    bool isMarked(const WordNet::Synset& synset, const std::string& word) const;
    bool isMostlyName(const std::string& word) const { return m_names.count(word) != 0; }

private:
    const WordNet::Database& m_wordNet;
    std::unordered_set<std::string> m_listed;
    std::unordered_set<std::string> m_names;
};
