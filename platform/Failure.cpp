#include "platform/Failure.h"

QString failureText(const std::exception& failure)
{
    return QString::fromUtf8(failure.what());
}

bool continueAfterFailure(const std::function<void()>& statement)
{
    try {
        statement();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
