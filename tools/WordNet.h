#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The parts of Princeton WordNet 3.0 (Debian's wordnet-base and wordnet-sense-index) that the
// dictionary is made from: every word's senses with how often each was tagged in a corpus
// (index.sense), the words of each sense (data.*) with its similar adjectives, its definition
// and the usage marks ("slang", "obscenity") of the sense and its words, and the irregular
// inflections (*.exc).
namespace WordNet {

enum class PartOfSpeech { Noun, Verb, Adjective, Adverb };

// A sense: a part of speech and a synset's place in its data file.
using SynsetId = std::uint64_t;
PartOfSpeech partOfSpeechOf(SynsetId synset);

struct Sense {
    SynsetId synset;
    int tagged; // how often the corpus used the word in this sense
};

// A sense's usage domain: the sense of "cock, prick, dick" is marked with the domain "obscenity",
// the word "blackamoor" alone in its sense with "ethnic slur".
struct UsageMark {
    int word; // the marked word's number in the sense, from 1; 0 marks all its words
    SynsetId domain;
};

// A verb sense's sentence frame ("Somebody ----s somebody to INFINITIVE" is 24), for all its
// words or for one.
struct VerbFrame {
    int frame;
    int word; // the word's number in the sense, from 1; 0 for all its words
};

// The lexicographer files of noun senses that measure: quantities and units, spans of time.
constexpr int quantityFile = 23;
constexpr int timeFile = 28;
// The lexicographer file of noun senses that name a person: a relative, a job, a role, a kind.
constexpr int personFile = 18;

struct Synset {
    std::vector<std::string> words; // as written there: "Bush", "in_a_hurry", lower case for most
    int lexicographerFile = 0; // "noun.time" is 28
    std::vector<SynsetId> similar; // similar adjectives ("big" and "huge")
    std::vector<UsageMark> usage;
    std::vector<VerbFrame> frames;
    std::string definition; // the gloss before its examples: "a disparaging term for ..."

    // The frames in which a word of the sense is used.
    std::vector<int> framesOf(const std::string& word) const;
};

class Database {
public:
    // Reads the files of a WordNet folder; throws std::runtime_error when one is unreadable.
    explicit Database(const std::string& folder);

    // The senses of a lower-cased word ("in_a_hurry" for a phrase), of every part of speech.
    const std::vector<Sense>& senses(const std::string& word) const;
    int timesTagged(const std::string& word) const; // over all its senses
    bool isWord(const std::string& word) const { return m_senses.count(word) != 0; }
    bool hasSense(const std::string& word, PartOfSpeech partOfSpeech) const;
    const std::unordered_map<std::string, std::vector<Sense>>& allWords() const { return m_senses; }
    const Synset& synset(SynsetId id) const { return m_synsets.at(id); }
    // The inflected forms that the exception list of a part of speech gives for a base form.
    const std::vector<std::string>& irregularForms(PartOfSpeech partOfSpeech, const std::string& base) const;

private:
    std::unordered_map<std::string, std::vector<Sense>> m_senses;
    std::unordered_map<SynsetId, Synset> m_synsets;
    std::unordered_map<std::string, std::vector<std::string>> m_irregular[4];
};

} // namespace WordNet
