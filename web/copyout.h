// A text handed to the page from an exported function: a copy in memory of
// its own (malloc), which the page frees with Module._free.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

inline char* CopyOut(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
