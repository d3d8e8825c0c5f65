#pragma once

#include <QStringList>

class Class1;
class Class2;

namespace Store {

// The program-wide instances, created on first use and kept until the program ends.
Class1& objShared(); // the current article, the opened directory's login, the cancel flag
Class2& objSharedAcc(); // the account's postal address for the form filling

// Ids of the directories whose row showed a successful automatic submission; the directory
// list restores the mark on every refill. Nothing empties it while the program runs.
QStringList& colAutoChecked();

} // namespace Store
