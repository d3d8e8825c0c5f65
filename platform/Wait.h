#pragma once

#include <functional>

class QObject;

// Handles events while `busy()` holds, for at most `timeoutMs`. Ends early when `guard` (if
// given) is destroyed meanwhile, so a caller whose window closed stops waiting. Returns true
// only when `busy()` stopped holding.
bool waitWhile(const std::function<bool()>& busy, int timeoutMs, const QObject* guard = nullptr);
