#pragma once

#include "WordNet.h"

#include <array>
#include <string>
#include <unordered_map>

// How often the tagged Wall Street Journal text of festival's part-of-speech lexicon
// (festlex-poslex) wrote a word form as a noun, a verb, an adjective, an adverb, a name or
// anything else. WordNet's sense counts tell the parts of speech of a lemma; this tells them of
// the very form an article holds ("use" is as often a noun as a verb, "empty" an adjective).
class PartsOfSpeech {
public:
    enum Tag { Noun, Verb, Adjective, Adverb, Name, Other, Tags };

    // Reads the lexicon; throws std::runtime_error when it is unreadable.
    explicit PartsOfSpeech(const std::string& lexiconPath);

    // How often the text wrote the form, all tags together.
    double uses(const std::string& form) const;
    // The share of the form's uses that had the tag; nothing known gives 0.
    double share(const std::string& form, Tag tag) const;

    // The same among its uses as a common word ("Big Board" is a name).
    double commonShare(const std::string& form, Tag tag) const;

    static Tag tagOf(WordNet::PartOfSpeech partOfSpeech);

private:
    std::unordered_map<std::string, std::array<double, Tags>> m_uses;
};
