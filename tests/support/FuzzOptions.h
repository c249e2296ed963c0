#pragma once

#include <cstdlib>
#include <cstring>

// The value of a libFuzzer-style "-name=value" option of the test drivers
// that run without libFuzzer, or fallback when it is not given.
inline int fuzzOption(int argc, char **argv, const char *name, int fallback)
{
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=')
            return std::atoi(argv[i] + n + 1);
    }
    return fallback;
}
