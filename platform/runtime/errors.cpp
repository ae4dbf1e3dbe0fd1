// Where the language and its library would throw, there is nobody to catch.

#include <cstdlib>

#include "platform/debug.h"

namespace std {

void __throw_bad_alloc() { Panic("out of memory"); }
void __throw_bad_array_new_length() { Panic("array too long"); }
void __throw_bad_function_call() { Panic("empty function called"); }
void __throw_length_error(const char* what) { Panic(what); }
void __throw_logic_error(const char* what) { Panic(what); }
void __throw_out_of_range(const char* what) { Panic(what); }
void __throw_out_of_range_fmt(const char* what, ...) { Panic(what); }

}  // namespace std

extern "C" void abort() { Panic("abort"); }
extern "C" void __cxa_pure_virtual() { Panic("pure virtual function called"); }
