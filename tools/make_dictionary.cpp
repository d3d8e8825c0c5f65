// Writes the shipped synonym dictionary from WordNet, two word lists graded by commonness, our
// lists of unfit words, fact words and fixed phrases, a part-of-speech lexicon and a trigram
// language model:
//   make_dictionary <WordNet folder> <common words> <known words> <unfit words> <fact words>
//                   <fixed phrases> <part-of-speech lexicon> <language model> <output folder>
// gives "synonyms.syn" (one head per line) and "asynonyms.syn" .. "zsynonyms.syn" (the head,
// then its synonyms, split by "/"). A spin puts a synonym in the head's place at random, so a
// head offers only words that fit nearly every sentence it stands in; fewer, surer offers:
// - a head is a word whose uses are mostly of one part of speech, in WordNet's sense counts
//   and in the tagged text of the lexicon, that writers seldom use inside a multiword
//   expression (see Idioms.h), and that is no fact word, no crude word and no name (see
//   UnfitWords.h);
// - the candidates are the words of the head's senses and of their similar adjectives, only
//   senses of that part of speech and senses the corpus saw counting, crude senses and senses
//   that name a person none;
// - a candidate is one common word that the language model knows, no name, no hypernym, no
//   fact word, nothing crude; a verb lacks at most one sentence frame of the head's common
//   senses, and the head at most one of its own ("told us" is no "said us"), and a head that is
//   its own participle ("have become", "had put") takes only verbs that are theirs;
// - its chance to fit weighs two sources of evidence (see chanceOf): WordNet's sense counts
//   (summed over the senses they share, how often a corpus used the head in a sense times how
//   often it used the candidate in it, a similar adjective's sense at half weight; how much
//   rarer the candidate is in that corpus; how many senses the head has), the tagged text (how
//   often the candidate is written in that part of speech), the verb frames one of the two
//   lacks, and the language model (how alike the words written just before and after the two
//   are, and how often writers use the candidate against the head);
// - a head offers its likeliest candidate when its chance is high enough;
// - inflected heads ("began", "cars", "larger") offer their base's synonyms in the same form,
//   each form one that the language model knows (no rule-made "vaster"), and are heads only on
//   the same terms as their base.
// Function words and one-letter words get no entry. Multiword expressions that hold a head
// ("post office", "picked up") are heads of their own with nothing to offer, so that the spin,
// which takes the longest head, leaves them whole.

#include "Idioms.h"
#include "Inflections.h"
#include "LanguageModel.h"
#include "PartsOfSpeech.h"
#include "UnfitWords.h"
#include "WordNet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

using WordNet::PartOfSpeech;

namespace {

// How a synonym is chosen; see the top of the file.
constexpr double pseudoTagged = 0.5; // added to each sense's count, so untagged senses count too
constexpr double similarWeight = 0.5;
constexpr double dominantShare = 0.6; // of a head's sense counts that its part of speech must have
constexpr double headFormShare = 0.6; // of a head's uses in the tagged text that it must have
// and of an inflected form's, which offers its base's synonyms with no chance of its own
// ("lives" is as often a verb as the plural of "life")
constexpr double inflectedFormShare = 0.7;
constexpr double leastTaggedUses = 3; // in the tagged text, for its part-of-speech shares to count
constexpr double idiomShare = 0.25; // the most of a head's uses inside multiword expressions
constexpr double commonSenseShare = 0.1; // of a head's uses: a sense whose verb frames count
// Of the uses of the head and of the candidate each: a sense they share must be one that writers
// use ("lettuce" and "cabbage" are both money only in slang); the chance weighs the rest.
constexpr double commonUseShare = 0.02;
// Of the frames of each verb's common senses, how many the other may lack: "think" and
// "believe" differ only in "think him to be", "tell" and "say" in "told us" and "told it to us".
constexpr int mostMissingFrames = 1;
constexpr double participleShare = 0.002; // of a verb's uses after "have": it is its own participle
constexpr double likelyFit = 0.17; // the least chance of a synonym
// One sure offer beats two doubtful ones: the second likeliest fits less often than it spoils.
constexpr std::size_t mostSynonyms = 1;
// The most frequent words of the language model, as the neighbours that tell words apart.
constexpr std::size_t contextWords = 3000;
// An expression that writers use (the log10 of its share of running word sequences) and whose
// words they write together more often than chance would have them (the log10 of how much).
constexpr double leastExpressionLogFrequency = -7;
constexpr double leastExpressionCohesion = 0;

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
    double ownShare = 0; // of its own uses, in the commonest sense they share
    std::optional<double> formShare; // of its uses in the tagged text, in that part of speech
    int missingFrames = 0; // see mostMissingFrames
    double similarity = 0; // of its neighbours and the head's in the language model
    double logFrequency = 0; // in the language model
    double chance = 0; // that people would write it in the head's place
};

// What is known of the head, for the chance of each of its candidates.
struct HeadEvidence {
    double senses = 1; // of every part of speech
    double logFrequency = 0; // in the language model
    double timesTagged = 0; // in WordNet's corpus
    double fits = 0; // the candidates' fits together
    double bestSimilarity = 0; // of its candidates
};

// The chance that people write the candidate in the head's place: a logistic model whose
// weights were fitted on one half of a set of human substitutes in context, counting only those
// that two people or more wrote (see the README). Candidates rarer than the head, or written
// among other neighbours, fit less often even in the right sense; the candidate whose
// neighbours are likest the head's stands out; heads of many senses are replaced less often,
// and so are verbs that lack one of the other's frames. A candidate that holds a large share
// of its own uses in the shared sense is often the narrower word ("allege" for "say").
double chanceOf(const Candidate& candidate, const HeadEvidence& head)
{
    const double fit = candidate.fit + 1e-4;
    const double z = 1.781 + 1.854 * std::log10(fit) + 0.403 * std::log10(std::min(1.0, candidate.relativeUse) + 1e-3)
        + 1.579 * candidate.similarity + 0.520 * std::clamp(candidate.logFrequency - head.logFrequency, -3.0, 2.0)
        - 0.227 * std::log10(head.senses) + 0.239 * std::max(head.logFrequency, -8.0) + 0.418 * fit / head.fits
        + (candidate.similarity == head.bestSimilarity ? 0.499 : 0.0)
        + (candidate.formShare ? -0.498 * *candidate.formShare : -0.736) - 1.369 * candidate.ownShare
        - 0.719 * candidate.missingFrames + 0.307 * std::log10(head.timesTagged + 1)
        + (candidate.partOfSpeech == PartOfSpeech::Verb ? 0.485 : 0.0);
    return 1 / (1 + std::exp(-z));
}

// What the generator reads.
struct Sources {
    const WordNet::Database& wordNet;
    const Inflector& inflector;
    const UnfitWords& unfitWords;
    const LanguageModel& languageModel;
    const PartsOfSpeech& partsOfSpeech;
    const Idioms& idioms;
    const std::unordered_set<std::string>& commonWords;
    const std::unordered_set<std::string>& knownWords;
};

// The share of the form's uses in the tagged text that are of the part of speech, when the
// text holds the form often enough to tell.
std::optional<double> formShareOf(const Sources& sources, const std::string& form, PartOfSpeech partOfSpeech)
{
    if (sources.partsOfSpeech.uses(form) < leastTaggedUses)
        return std::nullopt;
    return sources.partsOfSpeech.commonShare(form, PartsOfSpeech::tagOf(partOfSpeech));
}

// Whether writers use the form mostly in the part of speech: a form the tagged text hardly
// holds counts as one.
bool isMostly(const Sources& sources, const std::string& form, PartOfSpeech partOfSpeech, double share)
{
    const std::optional<double> formShare = formShareOf(sources, form, partOfSpeech);
    return !formShare || *formShare >= share;
}

// Whether a form of the base may be a head in the part of speech: nearly all its uses are of
// it, and few stand inside a multiword expression ("picked up", "a little").
bool isSureHead(const Sources& sources, const std::string& form, const std::string& base, PartOfSpeech partOfSpeech)
{
    return isMostly(sources, form, partOfSpeech, form == base ? headFormShare : inflectedFormShare)
        && sources.idioms.shareInPhrases(form, base, sources.languageModel) < idiomShare;
}

// "have become", "had put", "has read": a verb whose base form writers also use as its past
// participle, so that a head of it fills both places.
bool isOwnParticiple(const Sources& sources, const std::string& verb)
{
    double share = 0;
    for (const char* have : { "have", "has", "had" })
        share += sources.languageModel.shareIn({ have, verb }, verb);
    return share >= participleShare;
}

class SynonymChooser {
public:
    explicit SynonymChooser(const Sources& sources)
        : m_sources(sources)
        , m_wordNet(sources.wordNet)
    {
    }

    std::vector<Synonym> synonymsOf(const std::string& head) const
    {
        std::map<std::string, Candidate> candidates = candidatesOf(head);
        HeadEvidence evidence = evidenceOf(head);
        const LanguageModel& languageModel = m_sources.languageModel;
        for (auto& [word, candidate] : candidates) {
            candidate.similarity = languageModel.similarity(head, word);
            candidate.logFrequency = languageModel.logFrequency(word);
            evidence.fits += candidate.fit + 1e-4;
            evidence.bestSimilarity = std::max(evidence.bestSimilarity, candidate.similarity);
        }
        for (auto& [word, candidate] : candidates)
            candidate.chance = chanceOf(candidate, evidence);
        std::vector<std::pair<std::string, Candidate>> ranked(candidates.begin(), candidates.end());
        std::stable_sort(ranked.begin(), ranked.end(),
            [](const auto& a, const auto& b) { return a.second.chance > b.second.chance; });

        std::vector<Synonym> chosen;
        for (const auto& [word, candidate] : ranked) {
            if (candidate.chance >= likelyFit && chosen.size() < mostSynonyms)
                chosen.push_back({ word, candidate.partOfSpeech });
        }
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

    // Whether the sense is one of the word's common uses: at least a least share of them, and
    // one that the corpus saw, if it saw the word at all ("lid" is seldom an eyelid).
    bool isCommonUse(const std::string& word, WordNet::SynsetId synset) const
    {
        const std::vector<WordNet::Sense>& senses = m_wordNet.senses(word);
        const auto sense = std::find_if(
            senses.begin(), senses.end(), [&](const WordNet::Sense& own) { return own.synset == synset; });
        return sense != senses.end() && senseShare(word, synset) >= commonUseShare
            && (sense->tagged > 0 || m_wordNet.timesTagged(word) == 0);
    }

    HeadEvidence evidenceOf(const std::string& head) const
    {
        return { std::max(1.0, double(m_wordNet.senses(head).size())), m_sources.languageModel.logFrequency(head),
            double(m_wordNet.timesTagged(head)), 0, 0 };
    }

    // The part of speech of nearly all of the word's uses in the corpus, when there is one.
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

    // The sentence frames of a verb: in its common senses for a head, in any sense for a
    // candidate.
    std::set<int> framesOf(const std::string& verb, double leastShare) const
    {
        std::set<int> frames;
        for (const WordNet::Sense& sense : m_wordNet.senses(verb)) {
            if (WordNet::partOfSpeechOf(sense.synset) != PartOfSpeech::Verb
                || senseShare(verb, sense.synset) < leastShare)
                continue;
            for (const int frame : m_wordNet.synset(sense.synset).framesOf(verb))
                frames.insert(frame);
        }
        return frames;
    }

    // What a candidate must agree with in the head's grammar: a verb's frames and whether it
    // is its own participle.
    struct Grammar {
        std::set<int> commonFrames;
        std::set<int> allFrames;
        bool ownParticiple = false;
    };

    Grammar grammarOf(const std::string& head, PartOfSpeech partOfSpeech) const
    {
        if (partOfSpeech != PartOfSpeech::Verb)
            return {};
        return { framesOf(head, commonSenseShare), framesOf(head, 0), isOwnParticiple(m_sources, head) };
    }

    // How many of the frames of each verb's common senses the other lacks.
    int missingFrames(const std::string& verb, const Grammar& head) const
    {
        const std::set<int> common = framesOf(verb, commonSenseShare);
        const std::set<int> all = framesOf(verb, 0);
        const auto lacks = [](const std::set<int>& frames, const std::set<int>& of) {
            return int(std::count_if(of.begin(), of.end(), [&](int frame) { return !frames.count(frame); }));
        };
        return lacks(all, head.commonFrames) + lacks(head.allFrames, common);
    }

    // Whether a verb candidate that lacks so many frames fits the head's grammar: each takes
    // nearly every frame of the other's common senses ("told us", not "said us"), and it is its
    // own participle when the head is.
    bool agrees(const std::string& verb, int missing, const Grammar& head) const
    {
        return missing <= mostMissingFrames && (!head.ownParticiple || isOwnParticiple(m_sources, verb));
    }

    bool isSureCandidate(const std::string& word, const WordNet::Synset& sharing, PartOfSpeech partOfSpeech) const
    {
        const UnfitWords& unfitWords = m_sources.unfitWords;
        return isPlainWord(word) && m_sources.commonWords.count(word) && m_sources.languageModel.knows(word)
            && !unfitWords.isCrude(word) && !unfitWords.isMarked(sharing, word)
            && !unfitWords.isFactWord(word, partOfSpeech)
            && !m_sources.inflector.isInflectionOfAnother(word, partOfSpeech);
    }

    std::map<std::string, Candidate> candidatesOf(const std::string& head) const
    {
        std::map<std::string, Candidate> candidates;
        const double headUses = m_wordNet.timesTagged(head) + 1;
        const std::optional<PartOfSpeech> dominant = dominantPartOfSpeech(head);
        if (!dominant || !isSureHead(m_sources, head, head, *dominant))
            return candidates;
        const Grammar grammar = grammarOf(head, *dominant);
        for (const WordNet::Sense& sense : m_wordNet.senses(head)) {
            const WordNet::Synset& synset = m_wordNet.synset(sense.synset);
            const PartOfSpeech partOfSpeech = WordNet::partOfSpeechOf(sense.synset);
            if (partOfSpeech != *dominant || isNameSense(synset, head) || m_sources.unfitWords.isMarked(synset, head)
                || m_sources.unfitWords.isCrudeSense(synset, head) || UnfitWords::namesPerson(synset)
                || m_sources.inflector.isInflectionOfAnother(head, partOfSpeech))
                continue;
            if (!isCommonUse(head, sense.synset))
                continue;
            const double headShare = senseShare(head, sense.synset);
            std::vector<std::pair<WordNet::SynsetId, double>> related { { sense.synset, 1.0 } };
            for (WordNet::SynsetId similar : synset.similar)
                related.emplace_back(similar, similarWeight);
            for (const auto& [id, weight] : related) {
                const WordNet::Synset& sharing = m_wordNet.synset(id);
                for (const std::string& word : sharing.words) {
                    if (word == head || !isCommonUse(word, id) || !isSureCandidate(word, sharing, partOfSpeech))
                        continue;
                    const bool isVerb = partOfSpeech == PartOfSpeech::Verb;
                    const int missing = isVerb ? missingFrames(word, grammar) : 0;
                    if (isVerb && !agrees(word, missing, grammar))
                        continue;
                    const double ownShare = senseShare(word, id);
                    Candidate& candidate = candidates[word];
                    candidate.fit += headShare * ownShare * weight;
                    candidate.relativeUse = m_wordNet.timesTagged(word) / headUses;
                    candidate.partOfSpeech = partOfSpeech;
                    candidate.ownShare = std::max(candidate.ownShare, ownShare);
                    candidate.formShare = formShareOf(m_sources, word, partOfSpeech);
                    candidate.missingFrames = missing;
                }
            }
        }
        return candidates;
    }

    const Sources& m_sources;
    const WordNet::Database& m_wordNet;
};

using Dictionary = std::map<std::string, std::vector<std::string>>;

// The synonyms' forms in the inflection: each one sure, known to the model and fit. A past
// form stands for the participle too, so a verb whose participle is its base ("come") has none.
std::vector<std::string> inflectedOffers(
    const Sources& sources, const std::vector<Synonym>& synonyms, PartOfSpeech partOfSpeech, Inflection inflection)
{
    std::vector<std::string> offers;
    for (const Synonym& synonym : synonyms) {
        if (synonym.partOfSpeech != partOfSpeech
            || (inflection == Inflection::Past && isOwnParticiple(sources, synonym.word)))
            continue;
        const auto form = sources.inflector.onlyForm(synonym.word, partOfSpeech, inflection);
        if (form && sources.commonWords.count(*form) && sources.languageModel.knows(*form)
            && !sources.unfitWords.isListed(*form) && std::find(offers.begin(), offers.end(), *form) == offers.end())
            offers.push_back(*form);
    }
    return offers;
}

// The inflected forms of every head, each offering the synonyms of its part of speech in the
// same form. A form that is a word of its own ("saw", "found"), that is mostly used in another
// part of speech or inside an expression, or that two heads share with different offers
// ("lives") is left out.
Dictionary inflectedHeads(const std::map<std::string, std::vector<Synonym>>& heads, const Sources& sources)
{
    Dictionary inflected;
    std::unordered_set<std::string> ambiguous;
    for (const auto& [head, synonyms] : heads) {
        for (const PartOfSpeech partOfSpeech : { PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective }) {
            for (const Inflection inflection : inflectionsOf(partOfSpeech)) {
                const std::vector<std::string> offers = inflectedOffers(sources, synonyms, partOfSpeech, inflection);
                if (offers.empty())
                    continue;
                for (const std::string& form : sources.inflector.forms(head, partOfSpeech, inflection)) {
                    if (heads.count(form) || !sources.inflector.isFreeForm(form, partOfSpeech, inflection)
                        || !sources.knownWords.count(form) || !isPlainWord(form) || sources.unfitWords.isListed(form)
                        || !isSureHead(sources, form, head, partOfSpeech))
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

// The forms writers use of an expression: its verb's first word inflected ("picked up"), its
// noun's last ("post offices").
std::vector<std::vector<std::string>> formsOf(const Idioms::Expression& expression, const Inflector& inflector)
{
    std::vector<std::vector<std::string>> forms { expression.words };
    for (const PartOfSpeech partOfSpeech : expression.partsOfSpeech) {
        if (partOfSpeech != PartOfSpeech::Verb && partOfSpeech != PartOfSpeech::Noun)
            continue;
        const std::size_t inflected = partOfSpeech == PartOfSpeech::Verb ? 0 : expression.words.size() - 1;
        for (const Inflection inflection : inflectionsOf(partOfSpeech)) {
            for (const std::string& form : inflector.forms(expression.words[inflected], partOfSpeech, inflection)) {
                std::vector<std::string> words = expression.words;
                words[inflected] = form;
                forms.push_back(std::move(words));
            }
        }
    }
    return forms;
}

// Words the dictionary files can hold as a phrase: lower-case words of letters and hyphens.
bool isWritable(const std::vector<std::string>& words)
{
    static const std::regex lowerCase("[a-z]|[a-z][a-z-]*[a-z]");
    return std::all_of(
        words.begin(), words.end(), [](const std::string& word) { return std::regex_match(word, lowerCase); });
}

bool isUsedTogether(const std::vector<std::string>& words, const LanguageModel& model)
{
    double alone = 0;
    for (const std::string& word : words)
        alone += model.logFrequency(word);
    const double together = model.logFrequency(words);
    return together >= leastExpressionLogFrequency && together - alone >= leastExpressionCohesion;
}

// The expressions that hold a word with offers as heads that offer nothing: the scan colours
// the longest head, so "office" in "post office", "mind" in "peace of mind" and "plain" in
// "plain sailing" are not replaced on their own. Each is kept as WordNet or the list writes
// it; its other forms ("post offices") when the language model shows that writers use them.
void addExpressions(Dictionary& dictionary, const Sources& sources)
{
    const auto offers = [&](const std::string& word) {
        const auto entry = dictionary.find(word);
        return entry != dictionary.end() && !entry->second.empty();
    };
    std::vector<std::string> expressions;
    for (const Idioms::Expression& expression : sources.idioms.expressions()) {
        for (const std::vector<std::string>& words : formsOf(expression, sources.inflector)) {
            if (!std::any_of(words.begin(), words.end(), offers) || !isWritable(words)
                || (words != expression.words && !isUsedTogether(words, sources.languageModel)))
                continue;
            std::string phrase = words.front();
            for (std::size_t i = 1; i < words.size(); ++i)
                phrase += " " + words[i];
            expressions.push_back(phrase);
        }
    }
    for (const std::string& phrase : expressions)
        dictionary.emplace(phrase, std::vector<std::string> {});
}

void writeFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : lines)
        file << line << "\r\n";
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

// "synonyms.syn" with every head and a letter file for each letter: every word with offers and
// every expression.
void writeDictionary(const std::string& folder, const Dictionary& dictionary)
{
    std::vector<std::string> heads;
    std::map<char, std::vector<std::string>> letterLines;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        letterLines[letter];
    for (const auto& [head, synonyms] : dictionary) {
        if (synonyms.empty() && head.find(' ') == std::string::npos)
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

// Whether a word may be a head at all: no form of another word ("saw" and "shouted" are mostly
// the forms of "see" and "shout"), nothing crude, no fact, no name.
bool mayBeHead(const Sources& sources, const std::string& word)
{
    const UnfitWords& unfitWords = sources.unfitWords;
    return isPlainWord(word) && sources.wordNet.isWord(word) && !sources.inflector.mayBeFormOfAnother(word)
        && !unfitWords.isCrudeHead(word) && !unfitWords.isFactWord(word) && !unfitWords.isMostlyName(word);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 10) {
        std::fprintf(stderr,
            "usage: make_dictionary <WordNet folder> <common words> <known words> <unfit words> <fact words> "
            "<fixed phrases> <part-of-speech lexicon> <language model> <output folder>\n");
        return 2;
    }
    try {
        const WordNet::Database wordNet(argv[1]);
        const std::unordered_set<std::string> commonWords = readWordList(argv[2]);
        const std::unordered_set<std::string> knownWords = readWordList(argv[3]);
        const Inflector inflector(wordNet, knownWords);
        const PartsOfSpeech partsOfSpeech(argv[7]);
        const UnfitWords unfitWords(wordNet, knownWords, partsOfSpeech, argv[4], argv[5]);
        const Idioms idioms(wordNet, argv[6]);
        const LanguageModel languageModel(argv[8], contextWords);
        const Sources sources { wordNet, inflector, unfitWords, languageModel, partsOfSpeech, idioms, commonWords,
            knownWords };
        const SynonymChooser chooser(sources);

        std::map<std::string, std::vector<Synonym>> heads;
        for (const std::string& head : knownWords) {
            if (!mayBeHead(sources, head))
                continue;
            std::vector<Synonym> synonyms = chooser.synonymsOf(head);
            if (!synonyms.empty())
                heads.emplace(head, std::move(synonyms));
        }
        Dictionary dictionary = inflectedHeads(heads, sources);
        for (const auto& [head, synonyms] : heads) {
            std::vector<std::string>& words = dictionary[head];
            for (const Synonym& synonym : synonyms)
                words.push_back(synonym.word);
        }
        const std::size_t words = dictionary.size();
        addExpressions(dictionary, sources);
        writeDictionary(argv[9], dictionary);
        std::printf("%zu heads, %zu of them inflected forms, and %zu expressions\n", words, words - heads.size(),
            dictionary.size() - words);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
