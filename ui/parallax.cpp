#include "ui/parallax.h"

#include "platform/ui/image.h"

namespace carpark {

void Parallax::OnFrame() {
    offset.x = start + static_cast<float>(engine().time.time) * speed;
    // The image's material is expected to be its own: every image sharing it scrolls along.
    if (auto* image = object().Get<Image>(); image && image->material) image->material->mainTextureOffset = offset;
}

}  // namespace carpark
