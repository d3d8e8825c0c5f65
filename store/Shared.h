#pragma once

class Class1;

namespace Store {

// The program-wide instances, created on first use and kept until the program ends.
Class1& objShared(); // the operations of windows that keep no record

} // namespace Store
