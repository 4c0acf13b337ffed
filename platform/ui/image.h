#pragma once
// An image widget showing a sprite, tinted by its colour.
#include <string>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/render/material.h"

namespace carpark {

class Image : public Component {
public:
    Color color = Color::White();
    std::string sprite;    // sprite name; empty shows a plain rectangle of the colour
    float fillAmount = 1;  // 0..1, the shown part of a filled image
    // Optional: a material of the image's own, whose texture and texture offset it shows (a
    // scrolling background). Images that share one material scroll together.
    MaterialRef material;
};

}  // namespace carpark
