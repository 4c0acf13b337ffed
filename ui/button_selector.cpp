/*
 * Gives each button a click listener that passes the button's own index to OnButtonClicked, which
 * rewrites the state of the whole row.
 */
#include "ui/button_selector.h"

#include "platform/ui/image.h"

namespace carpark {

void ButtonSelector::OnStarted() {
    Ref<ButtonSelector> self(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Empty slots are skipped but still counted, so an index always means the position in
        // buttons.
        if (!buttons[i]) continue;
        auto index = static_cast<int32_t>(i);
        buttons[i]->onClick.AddListener([self, index] {
            if (self) self->OnButtonClicked(index);
        });
    }
    OnButtonClicked(0);
}

void ButtonSelector::OnButtonClicked(int32_t selectedIndex) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button* button = buttons[i].get();
        if (!button) continue;
        // Compared as signed 64-bit values, so -1 matches no button and disables the whole row.
        bool selected = static_cast<int64_t>(i) == selectedIndex;
        button->interactable = selected;
        if (auto* image = button->object().Get<Image>()) image->color = selected ? selectedColor : disabledColor;
    }
}

}  // namespace carpark
