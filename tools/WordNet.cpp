/*
 * Loads a WordNet folder into a Database that later lookups read without further file access. For
 * each of the four parts of speech it parses every data line into a Synset, keyed by a SynsetId
 * that packs the part of speech above a 32-bit file offset, and reads the exception list into
 * irregular forms by base. It then reads index.sense, takes each sense's part of speech from its
 * key, sorts the senses and groups them by word. Pointers in data lines and offsets in index.sense
 * both resolve to the same SynsetId keys, so Database::synset can find any sense's synset.
 */
#include "WordNet.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace WordNet {

namespace {

    // The order must match the PartOfSpeech enum (Noun 0, Verb 1, Adjective 2, Adverb 3), because
    // the constructor casts the loop index to PartOfSpeech to pick both the file and the key.
    const char* const fileSuffix[] = { "noun", "verb", "adj", "adv" };

    SynsetId synsetId(PartOfSpeech partOfSpeech, unsigned long offset)
    {
        // Verb (1) at offset 200 gives 0x1000000C8; partOfSpeechOf shifts it back, which only
        // works while offsets fit in 32 bits.
        return (SynsetId(partOfSpeech) << 32) | offset;
    }

    std::ifstream openFile(const std::string& folder, const std::string& name)
    {
        std::ifstream file(folder + "/" + name);
        if (!file)
            throw std::runtime_error("cannot read " + folder + "/" + name);
        return file;
    }

    // A sense key's synset type: 1 noun, 2 verb, 3 adjective, 4 adverb, 5 similar adjective.
    PartOfSpeech partOfSpeechOfType(char type)
    {
        switch (type) {
        case '1':
            return PartOfSpeech::Noun;
        case '2':
            return PartOfSpeech::Verb;
        case '4':
            return PartOfSpeech::Adverb;
        // Types 3 and 5, and any other character, count as adjectives.
        default:
            return PartOfSpeech::Adjective;
        }
    }

    PartOfSpeech partOfSpeechOfLetter(char letter)
    {
        switch (letter) {
        case 'n':
            return PartOfSpeech::Noun;
        case 'v':
            return PartOfSpeech::Verb;
        case 'r':
            return PartOfSpeech::Adverb;
        // The letters "a" and "s" (satellite) both fall here as adjectives.
        default:
            return PartOfSpeech::Adjective;
        }
    }

    // "big(a)": an adjective's position mark is not part of the word.
    std::string withoutMark(const std::string& word)
    {
        const auto open = word.find('(');
        return open == std::string::npos ? word : word.substr(0, open);
    }

    // A gloss: its definition, then examples in double quotes.
    std::string definitionOf(const std::string& line)
    {
        const auto bar = line.find('|');
        if (bar == std::string::npos)
            return {};
        // When no quote follows the bar, find gives npos and the huge length makes substr run to
        // the end of the line.
        const std::string gloss = line.substr(bar + 1, line.find('"', bar) - bar - 1);
        const auto first = gloss.find_first_not_of(' ');
        // Trims leading spaces and trailing spaces and semicolons: " a disparaging term for; "
        // gives "a disparaging term for"; a blank gloss gives "".
        const auto last = gloss.find_last_not_of(" ;");
        return first == std::string::npos ? std::string() : gloss.substr(first, last - first + 1);
    }

    // A data line: offset, file number, type, word count (hex), the words each with a number,
    // pointer count, the pointers (symbol, offset, part of speech, source and target), for a
    // verb its frame count and frames ("+", frame, word number in hex), ... "|" gloss.
    Synset synsetOf(const std::string& line)
    {
        std::istringstream in(line);
        std::string offset, type, field;
        int words = 0;
        Synset synset;
        in >> offset >> synset.lexicographerFile >> type >> std::hex >> words >> std::dec;
        for (int i = 0; i < words; ++i) {
            in >> field;
            synset.words.push_back(withoutMark(field));
            in >> field; // its number within the sense
        }
        int pointers = 0;
        in >> pointers;
        for (int i = 0; i < pointers; ++i) {
            std::string symbol, target, partOfSpeech, sourceTarget;
            in >> symbol >> target >> partOfSpeech >> sourceTarget;
            const SynsetId id = synsetId(partOfSpeechOfLetter(partOfSpeech.front()), std::stoul(target));
            if (symbol == "&")
                synset.similar.push_back(id);
            else if (symbol == ";u") // source and target: two hex digits each, the source word first
                synset.usage.push_back({ std::stoi(sourceTarget.substr(0, 2), nullptr, 16), id });
        }
        int frames = 0;
        // Only verb lines carry a frame count, and a failed read leaves frames at zero.
        if (type == "v" && in >> frames) {
            for (int i = 0; i < frames; ++i) {
                VerbFrame frame {};
                in >> field >> frame.frame >> std::hex >> frame.word >> std::dec;
                synset.frames.push_back(frame);
            }
        }
        synset.definition = definitionOf(line);
        return synset;
    }

} // namespace

std::vector<int> Synset::framesOf(const std::string& word) const
{
    // A word absent from the sense gets words.size() + 1, so only frames marked 0, for all words,
    // match it.
    const auto number = std::find(words.begin(), words.end(), word) - words.begin() + 1;
    std::vector<int> found;
    for (const VerbFrame& frame : frames) {
        if (frame.word == 0 || frame.word == number)
            found.push_back(frame.frame);
    }
    return found;
}

PartOfSpeech partOfSpeechOf(SynsetId synset)
{
    return PartOfSpeech(synset >> 32);
}

Database::Database(const std::string& folder)
{
    for (int part = 0; part < 4; ++part) {
        std::ifstream data = openFile(folder, std::string("data.") + fileSuffix[part]);
        for (std::string line; std::getline(data, line);) {
            // Licence lines begin with spaces.
            if (line.empty() || line.front() == ' ')
                continue; // the licence at the top
            m_synsets.emplace(synsetId(PartOfSpeech(part), std::stoul(line)), synsetOf(line));
        }
        std::ifstream exceptions = openFile(folder, std::string(fileSuffix[part]) + ".exc");
        for (std::string form, base; exceptions >> form >> base;) {
            // A line "went go" adds "went" under m_irregular[Verb]["go"].
            m_irregular[part][base].push_back(form);
            // Discards the rest of the line.
            std::getline(exceptions, base); // a few forms have two bases: the first one counts
        }
    }

    std::vector<std::tuple<std::string, PartOfSpeech, int, Sense>> senses;
    std::ifstream index = openFile(folder, "index.sense");
    // Each line holds a sense key, a synset offset, the sense number and how often the corpus
    // tagged it.
    for (std::string key, offset; index >> key >> offset;) {
        int number = 0, tagged = 0;
        index >> number >> tagged;
        const auto percent = key.find('%');
        if (percent == std::string::npos || percent + 1 >= key.size())
            throw std::runtime_error("not a sense key: " + key);
        const PartOfSpeech partOfSpeech = partOfSpeechOfType(key[percent + 1]);
        senses.emplace_back(
            key.substr(0, percent), partOfSpeech, number, Sense { synsetId(partOfSpeech, std::stoul(offset)), tagged });
    }
    // Each word's senses by part of speech and then by how common they are.
    std::sort(senses.begin(), senses.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a))
            < std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    for (const auto& [word, partOfSpeech, number, sense] : senses)
        m_senses[word].push_back(sense);
}

const std::vector<Sense>& Database::senses(const std::string& word) const
{
    // A static empty vector keeps the returned reference valid for unknown words.
    static const std::vector<Sense> none;
    const auto found = m_senses.find(word);
    return found == m_senses.end() ? none : found->second;
}

bool Database::hasSense(const std::string& word, PartOfSpeech partOfSpeech) const
{
    const std::vector<Sense>& all = senses(word);
    return std::any_of(
        all.begin(), all.end(), [&](const Sense& sense) { return partOfSpeechOf(sense.synset) == partOfSpeech; });
}

int Database::timesTagged(const std::string& word) const
{
    int times = 0;
    for (const Sense& sense : senses(word))
        times += sense.tagged;
    return times;
}

const std::vector<std::string>& Database::irregularForms(PartOfSpeech partOfSpeech, const std::string& base) const
{
    static const std::vector<std::string> none;
    const auto& forms = m_irregular[int(partOfSpeech)];
    const auto found = forms.find(base);
    return found == forms.end() ? none : found->second;
}

} // namespace WordNet
