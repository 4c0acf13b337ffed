#pragma once
// The scene's ear: while it is disabled (or its object inactive) nothing of the scene is heard.
// Sources go on playing either way.
#include "platform/core/component.h"

namespace carpark {

class AudioListener : public Component {};

}  // namespace carpark
