#pragma once
// A picture the host can show (a video's current frame, for instance). Handles (Ref) to it read
// as empty once its owner drops it.
#include <string>

#include "platform/core/ref.h"

namespace carpark {

class Texture : public Object {
public:
    Texture(std::string name, int width, int height) : name(std::move(name)), width(width), height(height) {}

    std::string name;
    int width = 0;
    int height = 0;
};

}  // namespace carpark
