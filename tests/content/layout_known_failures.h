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
inline const std::vector<KnownLayoutFailure> kKnownLayoutFailures = {
    {"Garage", "customise", "1280x720", "HueSlider", "covered by PhotoMode"},
    {"Garage", "customise", "1920x1080", "HueSlider", "covered by PhotoMode"},
    {"Garage", "customise", "2400x1080", "CustomizeBack", "outside the window"},
    {"Garage", "customise", "2400x1080", "HueSlider", "covered by PhotoMode"},
};

}  // namespace carpark
