#pragma once
// The text-rendering package's label: text drawn with a colour of its own, beside the
// interface's plain label.
#include <string>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace carpark {

class StyledLabel : public Component {
public:
    std::string text;
    Color color = Color::White();  // the package's default face colour
    float fontSize = 36;
};

}  // namespace carpark
