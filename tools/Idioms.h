#pragma once

#include "LanguageModel.h"
#include "WordNet.h"

#include <string>
#include <unordered_map>
#include <vector>

// Multiword expressions whose words mean something together that they do not mean alone:
// WordNet's collocations other than compound nouns ("pick up", "let go", "a little") and a list of fixed phrases of
// grammar that WordNet lacks ("rather than", "as well as"). A word replaced on its own breaks
// them ("blamed up", "instead than"), so a word that writers often use inside one is no head.
class Idioms {
public:
    // Reads the list; throws std::runtime_error when it is unreadable.
    Idioms(const WordNet::Database& wordNet, const std::string& phraseListPath);

    // The share of a form's uses that stand inside an expression of its base, as the language
    // model tells it: "picked" in "picked up", "little" in "a little".
    double shareInPhrases(const std::string& form, const std::string& base, const LanguageModel& model) const;

private:
    void add(const std::vector<std::string>& phrase);

    std::vector<std::vector<std::string>> m_phrases;
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> m_places; // phrase, word
};
