#pragma once
// A property every input must keep: a broken one stops the fuzzer with the input saved.

namespace fuzzsupport {

inline void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace fuzzsupport
