/*
 * Drives the alpha of all listed images and labels from one flag, which the public methods flip or
 * reset.
 */
#include "ui/image_transparency_toggle.h"

namespace carpark {

// Shown alpha comes from originalAlpha, not from the current colour, so hiding twice in a row
// loses nothing.
void ImageTransparencyToggle::Apply(bool hidden) {
    for (const ImageData& d : images)
        if (d.image) d.image->color.a = hidden ? 0 : d.originalAlpha;
    for (const TextData& d : texts) {
        float alpha = hidden ? 0 : d.originalAlpha;
        if (d.uiText) d.uiText->color.a = alpha;
        if (d.styledText) d.styledText->color.a = alpha;
    }
}

void ImageTransparencyToggle::ToggleTransparency() {
    Apply(!isTransparent);
    isTransparent = !isTransparent;
}

void ImageTransparencyToggle::OriginalToggle() {
    Apply(false);
    isTransparent = false;
}

}  // namespace carpark
