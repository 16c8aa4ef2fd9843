#pragma once

#include <cstdio>
#include <cstdlib>

// A property the code under test must keep; a broken one stops the run so libFuzzer keeps the
// input that broke it.
#define FUZZ_CHECK(condition)                                                             \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                       \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
