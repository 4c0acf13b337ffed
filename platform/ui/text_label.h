#pragma once
// A plain text label of the interface.
#include <string>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace carpark {

class TextLabel : public Component {
public:
    std::string text;
    Color color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1};  // the toolkit's dark grey
    int fontSize = 14;
};

}  // namespace carpark
