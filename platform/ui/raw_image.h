#pragma once
// An image widget showing a texture as it is (a video's output, for instance).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/media/texture.h"

namespace carpark {

class RawImage : public Component {
public:
    Color color = Color::White();
    // A handle: the texture belongs to whoever made it (a video player drops its texture when
    // stopped), and an image whose texture is gone shows nothing.
    Ref<const Texture> texture;
};

}  // namespace carpark
