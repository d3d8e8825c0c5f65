#pragma once

#include "WordNet.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// The inflected forms of nouns, verbs and adjectives, for heads that text holds ("cars",
// "began", "larger") and for their synonyms in the same inflection. A form is taken only when
// it is sure: an irregular one from WordNet's exception lists, a regular one when exactly one
// spelling the rules allow is a known word and that word is no dictionary word of its own
// ("liver" is no comparative of "live").
enum class Inflection { Plural, ThirdPerson, Ing, Past, Comparative, Superlative };

std::vector<Inflection> inflectionsOf(WordNet::PartOfSpeech partOfSpeech);

class Inflector {
public:
    Inflector(const WordNet::Database& wordNet, const std::unordered_set<std::string>& knownWords);

    // Every form a base takes in the inflection: "began" and "begun" for the past of "begin".
    std::vector<std::string> forms(
        const std::string& base, WordNet::PartOfSpeech partOfSpeech, Inflection inflection) const;
    // The form when it is the only one: none for the past of "begin", whose two forms are not
    // told apart, so that no past tense stands where a participle must.
    std::optional<std::string> onlyForm(
        const std::string& base, WordNet::PartOfSpeech partOfSpeech, Inflection inflection) const;

    // Whether the word may be another word's inflection of the same part of speech, as WordNet
    // lists "larger" and "found" beside "large" and "find": such a word is left out there.
    bool isInflectionOfAnother(const std::string& word, WordNet::PartOfSpeech partOfSpeech) const;
    // Whether a form may stand for the inflection: no word of another part of speech ("liver"),
    // though WordNet may list it beside its base ("bigger"), and a participle only while the
    // corpus never used it as an adjective or a verbal noun ("interested", "building").
    bool isFreeForm(const std::string& form, WordNet::PartOfSpeech partOfSpeech, Inflection inflection) const;
    // "saw", "left", "shouted", "means": a word that may be the inflection of another noun or
    // verb, or an irregular form of any word.
    bool mayBeFormOfAnother(const std::string& word) const;

private:
    std::vector<std::string> regularForms(
        const std::string& base, WordNet::PartOfSpeech partOfSpeech, Inflection inflection) const;
    std::unordered_set<std::string> m_inflectedForms[3]; // by part of speech: noun, verb, adjective
    std::unordered_set<std::string> m_irregularForms;

    const WordNet::Database& m_wordNet;
    const std::unordered_set<std::string>& m_knownWords;
};
