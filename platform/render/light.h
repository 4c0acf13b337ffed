#pragma once
// A light of the scene. It shines along its object's forward axis (directional and spot lights)
// and lights only while enabled on an active object.
#include "platform/core/component.h"
#include "platform/math/color.h"

namespace carpark {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      // metres; point and spot lights
    float spotAngle = 30;  // full cone angle in degrees; spot lights
};

}  // namespace carpark
