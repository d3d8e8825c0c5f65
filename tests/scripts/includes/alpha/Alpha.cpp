/*
 * Defines alpha(), which passes on whatever beta() returns.
 */
#include "alpha/Alpha.h"
#include "beta/Beta.h"

int alpha()
{
    return beta();
}
