#pragma once
// Shows the player that the police are after them: a badge that is shown only while the wanted
// flag is set, its face blinking between two colours like a siren's lamps.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace carpark {

class Image;
class SceneObject;

class WantedIndicator : public Behaviour {
public:
    Ref<SceneObject> badge;  // not the indicator's own object: it is hidden while not wanted
    Ref<Image> face;         // optional: the part that blinks
    Color firstColor{0.9f, 0.1f, 0.08f, 1};
    Color secondColor{0.1f, 0.25f, 0.95f, 1};
    float blinkRate = 0.3f;  // seconds a colour shows

protected:
    void OnFrame() override;

private:
    float blinkTimer_ = 0;  // scaled seconds since the badge was shown
};

}  // namespace carpark
