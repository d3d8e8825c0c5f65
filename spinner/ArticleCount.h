#pragma once

#include "spinner/ReplacementSnapshot.h"

#include <optional>

class ReservedKeywords;

// The two ways a spin treats the article: only the occurrences with chosen options vary, or
// every known occurrence does.
enum class SpinMode { SelectionsOnly, AllWords };

// The number of different articles the store's entries allow.
struct PossibleArticles {
    static constexpr qint32 cap = 10000;

    qint32 shown = 1; // capped at 10000
    std::optional<qint32> aboveCap; // the count before the cap, when it exceeded 10000
};

// The product of the entries' numbers of values, corrected for entries that begin within
// others, then capped. Throws SpinError on a malformed key or an entry without values.
PossibleArticles countPossibleArticles(
    const ReplacementSnapshot& store, const ReservedKeywords& reserved, SpinMode mode);
