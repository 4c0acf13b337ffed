#pragma once
// The layout failures of today, one line each: scene, panel, window size, control, reason.
// tests/content/layout_every_size_test.cpp fails when one of them is gone: take its line out.
#include <vector>

namespace carpark {

struct KnownLayoutFailure {
    const char* scene;
    const char* panel;
    const char* size;
    const char* control;
    const char* reason;
};

// A vector, so that the table may become empty.
inline const std::vector<KnownLayoutFailure> kKnownLayoutFailures = {};

}  // namespace carpark
