#pragma once

#include <QString>

#include <gtest/gtest.h>

// The PostgreSQL server that scripts/services/postgres.sh starts for the remote-catalogue
// tests: its connection string, or "" when none was started.
inline QString testPostgres()
{
    return qEnvironmentVariable("VELLORIC_TEST_POSTGRES");
}

// Without that server the running test is skipped, visibly and with the reason; under CI
// (the variable CI set) it fails instead, so the remote tests cannot pass by not running.
// Put it first in the test body or in SetUp.
#define REQUIRE_TEST_POSTGRES()                                                                                        \
    do {                                                                                                               \
        if (testPostgres().isEmpty()) {                                                                                \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                FAIL() << "VELLORIC_TEST_POSTGRES is not set under CI: the remote-catalogue tests need the "           \
                          "PostgreSQL server scripts/test.sh starts";                                                  \
            GTEST_SKIP() << "VELLORIC_TEST_POSTGRES is not set (scripts/test.sh starts PostgreSQL)";                   \
        }                                                                                                              \
    } while (false)
