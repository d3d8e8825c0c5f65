/*
 * Defines beta(), which always returns 1, the value alpha() forwards.
 */
#include "beta/Beta.h"

int beta()
{
    return 1;
}
