#include "store/Shared.h"

#include "store/Class1.h"
#include "store/Class2.h"

namespace Store {

Class1& objShared()
{
    static Class1 instance;
    return instance;
}

Class2& objSharedAcc()
{
    static Class2 instance;
    return instance;
}

QStringList& colAutoChecked()
{
    static QStringList names;
    return names;
}

} // namespace Store
