#pragma once
// The garage's drag area: tells the garage drag camera whether a finger holds it. The area lies
// behind the garage's buttons and sliders; a finger counts only when it came down on the area
// itself, not on a widget over it, and for as long as it stays down wherever it moves.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class GarageDragCamera;
struct Touch;

class DragArea : public Behaviour {
public:
    Ref<GarageDragCamera> dragCamera;

protected:
    void OnFrame() override;

private:
    bool BeganHere(const Touch& touch) const;
    std::vector<int> fingers_;  // ids of the fingers that came down on the area, still down
};

}  // namespace carpark
