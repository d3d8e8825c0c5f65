#pragma once

#include "LanguageModel.h"
#include "WordNet.h"

#include <string>
#include <unordered_map>
#include <vector>

// Multiword expressions whose words mean something together that they do not mean alone:
// WordNet's collocations ("pick up", "let go", "a little", "post office") and a list of fixed
// phrases of grammar that WordNet lacks ("rather than", "as well as"). A word replaced on its own
// breaks them ("blamed up", "instead than", "post agency"): a word that writers often use inside
// one other than a compound noun is no head, and where an article holds one, it stays whole.
class Idioms {
public:
    struct Expression {
        std::vector<std::string> words;
        std::vector<WordNet::PartOfSpeech> partsOfSpeech; // of its senses; none for a fixed phrase
    };

    // Reads the list; throws std::runtime_error when it is unreadable.
    Idioms(const WordNet::Database& wordNet, const std::string& phraseListPath);

    // The share of a form's uses that stand inside an expression of its base, as the language
    // model tells it: "picked" in "picked up", "little" in "a little".
    double shareInPhrases(const std::string& form, const std::string& base, const LanguageModel& model) const;

    // Every expression, compound nouns included.
    const std::vector<Expression>& expressions() const { return m_expressions; }

private:
    void add(const std::vector<std::string>& phrase);

    std::vector<Expression> m_expressions;
    std::vector<std::vector<std::string>> m_phrases; // those that are no compound nouns
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> m_places; // phrase, word
};
