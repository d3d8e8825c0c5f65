#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct ngram_model_s;
struct logmath_s;

// A trigram model of US English (pocketsphinx-en-us, read through libsphinxbase) as evidence of
// how writers use a word: how often they write it, and which words they write just before and
// just after it. Two words that share those neighbours can stand in the same sentences.
class LanguageModel {
public:
    // Reads the model; the most frequent `contextWords` words serve as neighbours. Throws
    // std::runtime_error when the model is unreadable.
    LanguageModel(const std::string& path, std::size_t contextWords);
    ~LanguageModel();
    LanguageModel(const LanguageModel&) = delete;
    LanguageModel& operator=(const LanguageModel&) = delete;

    bool knows(const std::string& word) const;
    // The log10 of the share of running words that are this word; very low for an unknown one.
    double logFrequency(const std::string& word) const;
    // The log10 of the share of running word sequences that are these words ("to begin with"),
    // each word given the two before it; very low when one is unknown.
    double logFrequency(const std::vector<std::string>& words) const;
    // The share of the word's uses that stand in the phrase: "had" and "come" for "come".
    double shareIn(const std::vector<std::string>& phrase, const std::string& word) const;
    // How alike the neighbours of two words are: 0 for none shared, 1 for the same.
    double similarity(const std::string& a, const std::string& b) const;

private:
    // The neighbours whose bigram with the word the model holds, weighted by how much more
    // often they meet than chance would have them (positive pointwise mutual information).
    struct Profile {
        std::vector<std::pair<int, float>> weights; // by neighbour: before the word, then after it
        double norm = 0;
    };
    const Profile& profile(const std::string& word) const;
    double probability(int word, int previous) const;
    int idOf(const std::string& word) const;

    ngram_model_s* m_model = nullptr;
    logmath_s* m_logMath = nullptr;
    std::vector<int> m_contexts; // word ids
    std::vector<double> m_contextLogFrequency;
    mutable std::unordered_map<std::string, Profile> m_profiles;
};
