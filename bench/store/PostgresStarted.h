#pragma once

#include "tests/catalogue/RemoteCatalogue.h"

#include <cstdio>

// The catalogue benchmarks measure against the tests' PostgreSQL; without it they would
// measure nothing. Says what to start and answers false, for the program to end with a
// failure before any benchmark runs.
inline bool postgresStarted(const char* program)
{
    if (RemoteCatalogue::available())
        return true;
    std::fprintf(stderr,
        "%s: the tests' PostgreSQL is not running: run the benchmark through scripts/bench.sh, which starts "
        "it (scripts/services/postgres.sh)\n",
        program);
    return false;
}
