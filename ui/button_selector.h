#pragma once
// Marks one button of a row as selected: it keeps the selected colour and stays clickable; the
// others take the disabled colour and stop reacting.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/color.h"
#include "platform/ui/button.h"

namespace carpark {

class ButtonSelector : public Behaviour {
public:
    std::vector<Ref<Button>> buttons;
    Color selectedColor{1, 1, 1, 1};
    Color disabledColor{1, 1, 1, 0.5f};

    void OnButtonClicked(int32_t selectedIndex);

protected:
    void OnStarted() override;  // one click listener per button, then button 0 selected
};

}  // namespace carpark
