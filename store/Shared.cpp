/*
 * Returns one shared instance, built by the first call and kept thereafter.
 */
#include "store/Shared.h"

#include "store/Class1.h"

namespace Store {

Class1& objShared()
{
    static Class1 instance;
    return instance;
}

} // namespace Store
