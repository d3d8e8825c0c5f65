#pragma once

#include <QStringList>

class Class1;

namespace Store {

// The program-wide instances, created on first use and kept until the program ends.
Class1& objShared(); // the cancel flag and the operations of windows that keep no record

// Ids of the directories whose row showed a successful automatic submission; the directory
// list restores the mark on every refill. Nothing empties it while the program runs.
QStringList& colAutoChecked();

} // namespace Store
