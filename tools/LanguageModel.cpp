/*
 * Wraps a sphinxbase n-gram model and answers in log10 probabilities. At construction it ranks the
 * vocabulary by unigram frequency and keeps the contextWords most frequent words as contexts. A
 * word's profile is its sparse vector of positive log gains in bigrams with each context, before
 * and after it, cached in m_profiles on first use; similarity is the cosine of two profiles.
 * shareIn compares a phrase's probability with that of one of its words.
 */
#include "LanguageModel.h"

#include <sphinxbase/err.h>
#include <sphinxbase/logmath.h>
#include <sphinxbase/ngram_model.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace {

// The log10 value given for unknown words and for bigrams the model lacks.
constexpr double unknownLogFrequency = -99;

} // namespace

LanguageModel::LanguageModel(const std::string& path, std::size_t contextWords)
{
    err_set_logfp(nullptr); // the library tells every step on the standard error
    // Scores come back as integer logs in base 1.0001; logmath_log_to_log10 turns them into log10.
    m_logMath = logmath_init(1.0001, 0, 0);
    m_model = ngram_model_read(nullptr, path.c_str(), NGRAM_AUTO, m_logMath);
    if (!m_model) {
        // The destructor does not run when the constructor throws, so the log table is freed here.
        logmath_free(m_logMath);
        throw std::runtime_error("cannot read the language model " + path);
    }
    // The first count is the number of unigrams, that is, the vocabulary size.
    const int words = int(ngram_model_get_counts(m_model)[0]);
    std::vector<double> logFrequency(static_cast<std::size_t>(words));
    for (int word = 0; word < words; ++word)
        logFrequency[std::size_t(word)] = probability(word, -1);
    std::vector<int> byFrequency(static_cast<std::size_t>(words));
    std::iota(byFrequency.begin(), byFrequency.end(), 0);
    // Most frequent first; stable_sort keeps words of equal frequency in id order, so the contexts
    // are always the same for one model file.
    std::stable_sort(byFrequency.begin(), byFrequency.end(),
        [&](int a, int b) { return logFrequency[std::size_t(a)] > logFrequency[std::size_t(b)]; });
    // With fewer words than contextWords, every word becomes a context.
    byFrequency.resize(std::min(byFrequency.size(), contextWords));
    m_contexts = byFrequency;
    for (int context : m_contexts)
        m_contextLogFrequency.push_back(logFrequency[std::size_t(context)]);
}

LanguageModel::~LanguageModel()
{
    ngram_model_free(m_model);
    logmath_free(m_logMath);
}

// The log10 of the probability of the word after the previous one (-1: none), or the lowest
// value when the model holds no such bigram.
double LanguageModel::probability(int word, int previous) const
{
    int used = 0;
    int history[1] = { previous };
    // With no previous word the history length is 0 and the unigram is asked; used reports the
    // order the model answered with.
    const int score = ngram_ng_prob(m_model, word, history, previous < 0 ? 0 : 1, &used);
    // A bigram asked for but answered by a backed-off unigram (used below 2) counts as missing.
    if (previous >= 0 && used < 2)
        return unknownLogFrequency;
    return logmath_log_to_log10(m_logMath, score);
}

bool LanguageModel::knows(const std::string& word) const
{
    return ngram_wid(m_model, word.c_str()) != ngram_unknown_wid(m_model);
}

double LanguageModel::logFrequency(const std::string& word) const
{
    return knows(word) ? probability(ngram_wid(m_model, word.c_str()), -1) : unknownLogFrequency;
}

int LanguageModel::idOf(const std::string& word) const
{
    return ngram_wid(m_model, word.c_str());
}

double LanguageModel::logFrequency(const std::vector<std::string>& words) const
{
    double logFrequency = 0;
    int history[2] = { 0, 0 }; // the latest word first
    // Each word is scored after up to two earlier words, so the first is a unigram, the second a
    // bigram and the rest trigrams; the log scores add up to the log of the product. One unknown
    // word makes the whole phrase unknown.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!knows(words[i]))
            return unknownLogFrequency;
        int used = 0;
        const int id = idOf(words[i]);
        logFrequency += logmath_log_to_log10(
            m_logMath, ngram_ng_prob(m_model, id, history, int(std::min<std::size_t>(i, 2)), &used));
        history[1] = history[0];
        history[0] = id;
    }
    return logFrequency;
}

double LanguageModel::shareIn(const std::vector<std::string>& phrase, const std::string& word) const
{
    // 10 raised to the phrase's log minus the word's, capped at 1: a phrase at -5 and a word at -4
    // give 0.1. An unknown word gives 0.
    return knows(word) ? std::min(1.0, std::pow(10.0, logFrequency(phrase) - logFrequency(word))) : 0.0;
}

const LanguageModel::Profile& LanguageModel::profile(const std::string& word) const
{
    const auto known = m_profiles.find(word);
    if (known != m_profiles.end())
        return known->second;
    Profile profile;
    if (knows(word)) {
        const int id = ngram_wid(m_model, word.c_str());
        const double own = probability(id, -1);
        // Weights 0 to n-1 hold the word after context i, weights n to 2n-1 context i after the
        // word. Only positive gains are kept, in rising index order, which the merge in similarity
        // needs.
        for (std::size_t i = 0; i < m_contexts.size(); ++i) {
            // The gain of the word after this context over its own frequency.
            const double before = probability(id, m_contexts[i]) - own;
            if (before > 0)
                profile.weights.emplace_back(int(i), float(before));
        }
        for (std::size_t i = 0; i < m_contexts.size(); ++i) {
            // The gain of the context after the word over the context's own frequency.
            const double after = probability(m_contexts[i], id) - m_contextLogFrequency[i];
            if (after > 0)
                profile.weights.emplace_back(int(m_contexts.size() + i), float(after));
        }
        for (const auto& [context, weight] : profile.weights)
            profile.norm += double(weight) * double(weight);
        profile.norm = std::sqrt(profile.norm);
    }
    return m_profiles.emplace(word, std::move(profile)).first->second;
}

double LanguageModel::similarity(const std::string& a, const std::string& b) const
{
    const Profile& first = profile(a);
    const Profile& second = profile(b);
    // A word that is unknown or gains nothing from any context is similar to nothing.
    if (first.norm == 0 || second.norm == 0)
        return 0;
    double product = 0;
    auto i = first.weights.begin();
    auto j = second.weights.begin();
    // Walks both sorted lists together, multiplying only shared indices: {(1, 2), (5, 1)} and {(5,
    // 3)} give a product of 3.
    while (i != first.weights.end() && j != second.weights.end()) {
        if (i->first < j->first)
            ++i;
        else if (j->first < i->first)
            ++j;
        else
            product += double((i++)->second) * double((j++)->second);
    }
    return product / (first.norm * second.norm);
}
