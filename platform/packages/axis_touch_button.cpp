#include "platform/packages/axis_touch_button.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_stamp.h"
#include "platform/ui/image.h"
#include "platform/ui/touch_reach.h"

namespace carpark {

// Brings every on-screen axis button up to this frame's touches and hands the held ones' values
// to the input, once a frame, right after the input arrives.
class AxisTouchButtons : public HostSystem {
public:
    explicit AxisTouchButtons(Engine& engine) : engine_(engine) {}

    void OnTime(float) override {
        std::vector<AxisTouchButton*>& buttons = buttons_;
        // The buttons come and go only with the scene.
        if (listed_.Renew(engine_.sceneVersion())) {
            engine_.FindAll(buttons, true);
            held_ = static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](auto* b) { return b->held(); }));
        }
        if (buttons.empty()) return;
        Input& input = engine_.input;
        const auto& touches = input.Touches();
        // Most frames no button is held and no finger lands: nothing to bring up to date.
        if (held_ == 0 &&
            std::none_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; }))
            return;
        for (AxisTouchButton* b : buttons) {
            if (!b->held()) continue;
            if (!input.HeldTouch(b->finger_) || !b->isActiveAndEnabled()) {
                b->Release();
                --held_;
            }
        }
        // A finger that lands this frame goes to the button it reaches, if that is one of these.
        for (const Touch& t : touches) {
            if (t.phase != TouchPhase::Began) continue;
            SceneObject* reached = WidgetUnderTouch(engine_, t);
            if (!reached) continue;
            for (AxisTouchButton* b : buttons)
                if (&b->object() == reached && b->isActiveAndEnabled() && !b->held()) {
                    b->Hold(t.fingerId);
                    ++held_;
                    break;
                }
        }
        if (held_ == 0) return;
        for (AxisTouchButton* b : buttons)
            if (b->held()) input.AddOnScreenAxis(b->axisName, b->axisValue);
    }

private:
    Engine& engine_;
    std::vector<AxisTouchButton*> buttons_;  // kept so that the lookup allocates nothing
    SceneStamp listed_;                      // the scene version buttons_ holds for
    int held_ = 0;                           // of buttons_, held by a finger
};

void AxisTouchButton::OnCreated() { engine().System<AxisTouchButtons>(); }

void AxisTouchButton::Hold(int finger) {
    finger_ = finger;
    if (Image* image = face.get()) {
        faceColor_ = image->color;
        image->color = pressedColor;
    }
}

void AxisTouchButton::Release() {
    finger_ = -1;
    if (Image* image = face.get()) image->color = faceColor_;
}

}  // namespace carpark
