#pragma once
// Hides a set of images and labels by making them fully transparent and shows them again at their
// configured opacity (a clear screen for a look at the scenery). Only the alpha changes.
#include <vector>

#include "platform/core/engine.h"
#include "platform/packages/styled_label.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace carpark {

struct ImageData {
    Ref<Image> image;
    float originalAlpha = 1;
};

// Either label or both; originalAlpha serves both.
struct TextData {
    Ref<TextLabel> uiText;
    Ref<StyledLabel> styledText;
    float originalAlpha = 1;
};

class ImageTransparencyToggle : public Behaviour {
public:
    std::vector<ImageData> images;
    std::vector<TextData> texts;
    bool isTransparent = false;

    void ToggleTransparency();
    void OriginalToggle();

private:
    // Hidden: alpha 0; shown: each entry's originalAlpha.
    void Apply(bool hidden);
};

}  // namespace carpark
