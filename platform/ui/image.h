#pragma once
// An image widget showing a sprite, tinted by its colour.
#include <string>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace carpark {

class Image : public Component {
public:
    Color color = Color::White();
    std::string sprite;     // sprite name; empty shows a plain rectangle of the colour
    float fillAmount = 1;   // 0..1, the shown part of a filled image
};

}  // namespace carpark
