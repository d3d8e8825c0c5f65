#pragma once

#include "PartsOfSpeech.h"
#include "WordNet.h"

#include <optional>
#include <string>
#include <unordered_set>

// The words and senses that a spin must never put into an article, and the words it must not
// replace:
// - the words of a list kept beside the tools, in any sense: crude ones (obscenities, crude
//   words for sex, the body and its wastes, slang, slurs and insults) and, after the line
//   "[belittling]", words that belittle a person ("fat", "cocky", "crippled");
// - crude words: a listed word, a word in a sense that WordNet marks as obscene, slang, an
//   ethnic slur or disparaging, or whose gloss calls it so ("a disparaging term for"), and a
//   word that shares a sense with a crude listed word ("cum" with "semen", "dumbbell" with
//   "boob"; "rich" shares one with "fat" and stays). A reader sees the word, not the sense: a
//   crude word is never offered, and is no head when its crude senses are common ones, so that
//   its crude sense brings nothing into an innocent use;
// - senses that WordNet marks as crude, colloquial or archaic, which offer nothing;
// - fact words, which no synonym may change: those of a second list (words of scale and
//   jurisdiction, adverbs of time and frequency), numbers (a sense WordNet also writes in
//   digits), and nouns whose common uses are quantities, units, spans of time or people (a
//   relative, a job, a role: "partner", "accountant");
// - a word that the word list also spells as a name, that the Wall Street Journal's
//   part-of-speech lexicon tags mostly as a name and that WordNet's corpus hardly used as a
//   common word ("Peter", "Randy").
class UnfitWords {
public:
    // Reads the two lists; throws std::runtime_error when one is unreadable.
    UnfitWords(const WordNet::Database& wordNet, const std::unordered_set<std::string>& knownWords,
        const PartsOfSpeech& partsOfSpeech, const std::string& unfitListPath, const std::string& factListPath);

    bool isListed(const std::string& word) const { return m_crude.count(word) || m_belittling.count(word); }
    // Whether the word has a crude sense: it is never offered.
    bool isCrude(const std::string& word) const;
    // Whether the word's crude senses are ones writers use: it is no head. A crude sense that
    // writers hardly use ("sick" as "puke") leaves the word a head whose crude senses offer
    // nothing.
    bool isCrudeHead(const std::string& word) const;
    // Whether the sense is crude for the word: marked so, or shared with a listed word.
    bool isCrudeSense(const WordNet::Synset& synset, const std::string& word) const;
    // Whether the sense is marked crude, colloquial or archaic: for all its words, or for this one.
    bool isMarked(const WordNet::Synset& synset, const std::string& word) const;
    // In the part of speech it is used in, when that is known.
    bool isFactWord(const std::string& word, std::optional<WordNet::PartOfSpeech> partOfSpeech = std::nullopt) const;
    bool isMostlyName(const std::string& word) const;
    // Whether the sense is a noun that names a person (only nouns do): it offers nothing.
    static bool namesPerson(const WordNet::Synset& synset);

private:
    static bool isPersonWord(const WordNet::Synset& synset, const std::string& word);
    bool isMarkedIn(
        const WordNet::Synset& synset, const std::string& word, bool (*isDomain)(const WordNet::Synset&)) const;

    const WordNet::Database& m_wordNet;
    const std::unordered_set<std::string>& m_knownWords;
    const PartsOfSpeech& m_partsOfSpeech;
    std::unordered_set<std::string> m_crude;
    std::unordered_set<std::string> m_belittling;
    std::unordered_set<std::string> m_facts;
};
