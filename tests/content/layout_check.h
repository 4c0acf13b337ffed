#pragma once
// A check of an interface as a player meets it in a window of some size: every shown control
// inside the window, none covered by another (one drawn under a full-window backdrop that takes
// the pointer lies under an open panel, out of reach on purpose), and every shown text inside its
// rectangle at the size the window client draws it (tests/content/text_measure.h).
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

class Engine;

struct LayoutProblem {
    std::string control;  // a control's name; a text's object as PARENT/NAME
    std::string reason;   // "outside the window", "covered by NAME" or "text does not fit"
    std::string detail;   // rectangles and sizes, for the reader
};

std::vector<LayoutProblem> CheckLayout(const Engine& engine, Vector2 window);

}  // namespace carpark
