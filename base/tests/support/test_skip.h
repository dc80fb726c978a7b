// Tests that need an outside tool or peer (a real proxy, a reference
// implementation) skip when it is missing; under CI (CI=true) a missing
// tool fails the test instead, so nothing is left out unseen.
#pragma once

#include <gtest/gtest.h>

// Whether CI is "true" (any case) or "1" in the environment, read each call.
bool RunningUnderCi();

// Skips the current test with the streamed message, or fails it under CI.
// A statement; it returns from the test function.
#define YAT_SKIP_OR_FAIL(message)                                                                                      \
    do {                                                                                                               \
        if (RunningUnderCi()) {                                                                                        \
            GTEST_FAIL() << "CI=true: a missing tool fails instead of skipping: " << message;                          \
        }                                                                                                              \
        GTEST_SKIP() << message;                                                                                       \
    } while (0)
