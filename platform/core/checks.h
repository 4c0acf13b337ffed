#pragma once
// Checks of the host's own invariants, compiled into debug builds (and the sanitized build, which
// is one) and out of release builds. A failed check names itself and stops the program: it is a
// fault in the host, never in the game's input.
#include <cstdio>
#include <cstdlib>

#ifndef CARPARK_CHECKS
#ifdef NDEBUG
#define CARPARK_CHECKS 0
#else
#define CARPARK_CHECKS 1
#endif
#endif

namespace carpark {

[[noreturn]] inline void CheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: host invariant broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace carpark

#if CARPARK_CHECKS
#define CARPARK_CHECK(condition, what) ((condition) ? (void)0 : ::carpark::CheckFailed(what, __FILE__, __LINE__))
#else
#define CARPARK_CHECK(condition, what) ((void)0)
#endif
