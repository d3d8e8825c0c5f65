// Writes the shipped synonym dictionary from WordNet, two word lists graded by commonness, a
// list of unfit words, a part-of-speech lexicon and a trigram language model:
//   make_dictionary <WordNet folder> <common words> <known words> <unfit words>
//                   <part-of-speech lexicon> <language model> <output folder>
// gives "synonyms.syn" (one head per line) and "asynonyms.syn" .. "zsynonyms.syn" (the head,
// then its synonyms, split by "/"). A spin puts a synonym in the head's place at random, so a
// head offers only words that fit most sentences it stands in:
// - the candidates are the words of the head's senses and of their similar adjectives, only
//   senses of the part of speech that most of the head's uses have counting (none when no part
//   of speech has most of them);
// - a candidate is one common word that the language model knows, no name, no hypernym,
//   nothing obscene, slang or a slur (see UnfitWords.h);
// - its chance to fit weighs two sources of evidence (see chanceOf): WordNet's sense counts
//   (summed over the senses they share, how often a corpus used the head in a sense times how
//   often it used the candidate in it, a similar adjective's sense at half weight; how much
//   rarer the candidate is in that corpus; how many senses the head has and how much the
//   commonest dominates) and the language model (how alike the words written just before and
//   after the two are, and how often writers use the candidate against the head);
// - a head offers its likeliest candidates above a least chance; one with a single such
//   synonym gets a second, less likely one, so that a spin has a choice;
// - inflected heads ("began", "cars", "larger") offer their base's synonyms in the same form,
//   each form one that the language model knows (no rule-made "vaster").
// Function words, one-letter words, unfit words and words that are mostly names get no entry.

#include "Inflections.h"
#include "LanguageModel.h"
#include "UnfitWords.h"
#include "WordNet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

using WordNet::PartOfSpeech;

namespace {

// How a synonym is chosen; see the top of the file.
constexpr double pseudoTagged = 0.5; // added to each sense's count, so untagged senses count too
constexpr double similarWeight = 0.5;
constexpr double dominantShare = 0.5; // of a word's uses that its part of speech must have
constexpr double likelyFit = 0.26; // the least chance of a synonym
constexpr std::size_t mostSynonyms = 4;
constexpr double secondFit = 0.2; // the least chance of a second synonym for a head with one
// The most frequent words of the language model, as the neighbours that tell words apart.
constexpr std::size_t contextWords = 3000;

// Articles, pronouns, prepositions, conjunctions, auxiliaries and determiners: spinning them
// only breaks sentences.
const std::unordered_set<std::string>& functionWords()
{
    static const std::unordered_set<std::string> words = [] {
        std::istringstream list("a an the "
                                "i me my mine myself you your yours yourself yourselves he him his himself she "
                                "her hers herself it its itself we us our ours ourselves they them their theirs "
                                "themselves this that these those who whom whose which what whoever whomever "
                                "whatever whichever anyone anybody anything someone somebody something no-one "
                                "nobody nothing everyone everybody everything one oneself "
                                "about above across after against along amid amidst among amongst around as at "
                                "before behind below beneath beside besides between beyond by concerning despite "
                                "down during except for from in inside into like near of off on onto out outside "
                                "over past per since than through throughout till to toward towards under "
                                "underneath until unto up upon via with within without "
                                "and or nor but so yet because although though if unless whereas while whether "
                                "whilst once lest "
                                "be am is are was were been being have has had having do does did done will "
                                "would shall should can could may might must ought "
                                "all any both each either every few many more most much neither none other "
                                "another several some such enough no not");
        std::unordered_set<std::string> set;
        for (std::string word; list >> word;)
            set.insert(word);
        return set;
    }();
    return words;
}

// One lower-case word of letters (and hyphens): no phrase, no name, nothing the files cannot hold.
bool isPlainWord(const std::string& word)
{
    static const std::regex plain("[a-z][a-z-]*[a-z]");
    return std::regex_match(word, plain) && !functionWords().count(word);
}

std::unordered_set<std::string> readWordList(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::unordered_set<std::string> words;
    for (std::string word; std::getline(file, word);)
        words.insert(word);
    return words;
}

struct Synonym {
    std::string word;
    PartOfSpeech partOfSpeech;
};

struct Candidate {
    double fit = 0; // how likely it means what the head means
    double relativeUse = 0; // its corpus count against the head's
    PartOfSpeech partOfSpeech = PartOfSpeech::Noun;
    double chance = 0; // that a person would write it in the head's place
};

// What is known of the head, for the chance of each of its candidates.
struct HeadEvidence {
    double senses = 1; // of every part of speech
    double commonestShare = 1; // of its uses, the share of its commonest sense
    double logFrequency = 0; // in the language model
};

// The chance that a person writes the candidate in the head's place: a logistic model whose
// weights were fitted on one half of a set of human substitutes in context (see the README).
// Candidates rarer than the head, or written among other neighbours, fit less often even in
// the right sense; heads of many senses are replaced less often.
double chanceOf(const Candidate& candidate, const HeadEvidence& head, double similarity, double logFrequency)
{
    const double z = 0.040 + 0.810 * std::log10(candidate.fit + 1e-4)
        + 0.401 * std::log10(std::min(1.0, candidate.relativeUse) + 1e-3) + 2.870 * similarity
        + 0.278 * std::clamp(logFrequency - head.logFrequency, -3.0, 2.0) - 0.498 * std::log10(head.senses)
        + 0.226 * head.commonestShare;
    return 1 / (1 + std::exp(-z));
}

class SynonymChooser {
public:
    SynonymChooser(const WordNet::Database& wordNet, const Inflector& inflector, const UnfitWords& unfitWords,
        const LanguageModel& languageModel, const std::unordered_set<std::string>& commonWords)
        : m_wordNet(wordNet)
        , m_inflector(inflector)
        , m_unfitWords(unfitWords)
        , m_languageModel(languageModel)
        , m_commonWords(commonWords)
    {
    }

    std::vector<Synonym> synonymsOf(const std::string& head) const
    {
        std::map<std::string, Candidate> candidates = candidatesOf(head);
        const HeadEvidence evidence = evidenceOf(head);
        for (auto& [word, candidate] : candidates) {
            candidate.chance = chanceOf(
                candidate, evidence, m_languageModel.similarity(head, word), m_languageModel.logFrequency(word));
        }
        std::vector<std::pair<std::string, Candidate>> ranked(candidates.begin(), candidates.end());
        std::stable_sort(ranked.begin(), ranked.end(),
            [](const auto& a, const auto& b) { return a.second.chance > b.second.chance; });

        std::vector<Synonym> chosen;
        for (const auto& [word, candidate] : ranked) {
            if (candidate.chance >= likelyFit && chosen.size() < mostSynonyms)
                chosen.push_back({ word, candidate.partOfSpeech });
        }
        if (chosen.size() == 1 && ranked.size() > 1 && ranked[1].second.chance >= secondFit)
            chosen.push_back({ ranked[1].first, ranked[1].second.partOfSpeech });
        return chosen;
    }

private:
    // The share of a word's corpus uses that have the sense, each sense counted a little more.
    double senseShare(const std::string& word, WordNet::SynsetId synset) const
    {
        const std::vector<WordNet::Sense>& senses = m_wordNet.senses(word);
        double tagged = 0;
        double all = 0;
        for (const WordNet::Sense& sense : senses) {
            all += sense.tagged + pseudoTagged;
            if (sense.synset == synset)
                tagged = sense.tagged + pseudoTagged;
        }
        return all > 0 ? tagged / all : 0;
    }

    HeadEvidence evidenceOf(const std::string& head) const
    {
        const std::vector<WordNet::Sense>& senses = m_wordNet.senses(head);
        double all = 0;
        double commonest = 0;
        for (const WordNet::Sense& sense : senses) {
            all += sense.tagged + pseudoTagged;
            commonest = std::max(commonest, sense.tagged + pseudoTagged);
        }
        return { std::max(1.0, double(senses.size())), all > 0 ? commonest / all : 1.0,
            m_languageModel.logFrequency(head) };
    }

    // The part of speech of most of the word's uses in the corpus, when most are of one.
    std::optional<PartOfSpeech> dominantPartOfSpeech(const std::string& word) const
    {
        std::map<PartOfSpeech, double> uses;
        double all = 0;
        for (const WordNet::Sense& sense : m_wordNet.senses(word)) {
            uses[WordNet::partOfSpeechOf(sense.synset)] += sense.tagged + pseudoTagged;
            all += sense.tagged + pseudoTagged;
        }
        const auto most = std::max_element(
            uses.begin(), uses.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        if (most == uses.end() || most->second < dominantShare * all)
            return std::nullopt;
        return most->first;
    }

    // A sense in which the head is a name or an abbreviation writes it with capitals ("WHO").
    static bool isNameSense(const WordNet::Synset& synset, const std::string& head)
    {
        return std::any_of(synset.words.begin(), synset.words.end(), [&](const std::string& word) {
            return word != head && word.size() == head.size()
                && std::equal(word.begin(), word.end(), head.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        });
    }

    std::map<std::string, Candidate> candidatesOf(const std::string& head) const
    {
        std::map<std::string, Candidate> candidates;
        const double headUses = m_wordNet.timesTagged(head) + 1;
        const std::optional<PartOfSpeech> dominant = dominantPartOfSpeech(head);
        if (!dominant)
            return candidates;
        for (const WordNet::Sense& sense : m_wordNet.senses(head)) {
            const WordNet::Synset& synset = m_wordNet.synset(sense.synset);
            const PartOfSpeech partOfSpeech = WordNet::partOfSpeechOf(sense.synset);
            if (partOfSpeech != *dominant || isNameSense(synset, head) || m_unfitWords.isMarked(synset, head)
                || m_inflector.isInflectionOfAnother(head, partOfSpeech))
                continue;
            const double headShare = senseShare(head, sense.synset);
            std::vector<std::pair<WordNet::SynsetId, double>> related { { sense.synset, 1.0 } };
            for (WordNet::SynsetId similar : synset.similar)
                related.emplace_back(similar, similarWeight);
            for (const auto& [id, weight] : related) {
                const WordNet::Synset& sharing = m_wordNet.synset(id);
                for (const std::string& word : sharing.words) {
                    if (word == head || !isPlainWord(word) || !m_commonWords.count(word) || !m_languageModel.knows(word)
                        || m_unfitWords.isListed(word) || m_unfitWords.isMarked(sharing, word)
                        || m_inflector.isInflectionOfAnother(word, partOfSpeech))
                        continue;
                    const double fit = headShare * senseShare(word, id) * weight;
                    Candidate& candidate = candidates[word];
                    candidate = { candidate.fit + fit, m_wordNet.timesTagged(word) / headUses, partOfSpeech };
                }
            }
        }
        return candidates;
    }

    const WordNet::Database& m_wordNet;
    const Inflector& m_inflector;
    const UnfitWords& m_unfitWords;
    const LanguageModel& m_languageModel;
    const std::unordered_set<std::string>& m_commonWords;
};

using Dictionary = std::map<std::string, std::vector<std::string>>;

// The inflected forms of every head, each offering the synonyms of its part of speech in the
// same form. A form that is a word of its own ("saw", "found") or that two heads share with
// different offers ("lives") is left out.
Dictionary inflectedHeads(const std::map<std::string, std::vector<Synonym>>& heads, const Inflector& inflector,
    const UnfitWords& unfitWords, const LanguageModel& languageModel,
    const std::unordered_set<std::string>& commonWords, const std::unordered_set<std::string>& knownWords)
{
    Dictionary inflected;
    std::unordered_set<std::string> ambiguous;
    for (const auto& [head, synonyms] : heads) {
        for (const PartOfSpeech partOfSpeech : { PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective }) {
            for (const Inflection inflection : inflectionsOf(partOfSpeech)) {
                std::vector<std::string> offers;
                for (const Synonym& synonym : synonyms) {
                    if (synonym.partOfSpeech != partOfSpeech)
                        continue;
                    const auto form = inflector.onlyForm(synonym.word, partOfSpeech, inflection);
                    if (form && commonWords.count(*form) && languageModel.knows(*form) && !unfitWords.isListed(*form)
                        && std::find(offers.begin(), offers.end(), *form) == offers.end())
                        offers.push_back(*form);
                }
                if (offers.empty())
                    continue;
                for (const std::string& form : inflector.forms(head, partOfSpeech, inflection)) {
                    if (heads.count(form) || !inflector.isFreeForm(form, partOfSpeech, inflection)
                        || !knownWords.count(form) || !isPlainWord(form) || unfitWords.isListed(form))
                        continue;
                    std::vector<std::string> own = offers;
                    own.erase(std::remove(own.begin(), own.end(), form), own.end());
                    const auto [at, isNew] = inflected.emplace(form, own);
                    if (!isNew && at->second != own)
                        ambiguous.insert(form);
                }
            }
        }
    }
    for (const std::string& form : ambiguous)
        inflected.erase(form);
    return inflected;
}

void writeFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : lines)
        file << line << "\r\n";
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

// "synonyms.syn" with every head and a letter file for each letter; all heads are plain words.
void writeDictionary(const std::string& folder, const Dictionary& dictionary)
{
    std::vector<std::string> heads;
    std::map<char, std::vector<std::string>> letterLines;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        letterLines[letter];
    for (const auto& [head, synonyms] : dictionary) {
        if (synonyms.empty())
            continue;
        heads.push_back(head);
        std::string line = head;
        for (const std::string& synonym : synonyms)
            line += "/" + synonym;
        letterLines[head.front()].push_back(line);
    }
    writeFile(folder + "/synonyms.syn", heads);
    for (const auto& [letter, lines] : letterLines)
        writeFile(folder + "/" + letter + "synonyms.syn", lines);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr,
            "usage: make_dictionary <WordNet folder> <common words> <known words> <unfit words> "
            "<part-of-speech lexicon> <language model> <output folder>\n");
        return 2;
    }
    try {
        const WordNet::Database wordNet(argv[1]);
        const std::unordered_set<std::string> commonWords = readWordList(argv[2]);
        const std::unordered_set<std::string> knownWords = readWordList(argv[3]);
        const Inflector inflector(wordNet, knownWords);
        const UnfitWords unfitWords(wordNet, knownWords, argv[4], argv[5]);
        const LanguageModel languageModel(argv[6], contextWords);
        const SynonymChooser chooser(wordNet, inflector, unfitWords, languageModel, commonWords);

        std::map<std::string, std::vector<Synonym>> heads;
        for (const std::string& head : knownWords) {
            // In text "saw" and "shouted" are mostly the forms of "see" and "shout".
            if (!isPlainWord(head) || !wordNet.isWord(head) || inflector.mayBeFormOfAnother(head)
                || unfitWords.isListed(head) || unfitWords.isMostlyName(head))
                continue;
            std::vector<Synonym> synonyms = chooser.synonymsOf(head);
            if (!synonyms.empty())
                heads.emplace(head, std::move(synonyms));
        }
        Dictionary dictionary = inflectedHeads(heads, inflector, unfitWords, languageModel, commonWords, knownWords);
        for (const auto& [head, synonyms] : heads) {
            std::vector<std::string>& words = dictionary[head];
            for (const Synonym& synonym : synonyms)
                words.push_back(synonym.word);
        }
        writeDictionary(argv[7], dictionary);
        std::printf("%zu heads, %zu of them inflected forms\n", dictionary.size(), dictionary.size() - heads.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
