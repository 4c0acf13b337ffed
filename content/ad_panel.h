#pragma once
// Scene glue: while a rewarded ad plays, a panel covers the screen and counts down to the reward.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/text_label.h"

namespace carpark {

class SceneObject;

class AdPanel : public Behaviour {
public:
    Ref<SceneObject> panel;
    Ref<TextLabel> countdownText;

protected:
    void OnLateFrame() override;

private:
    int shownSeconds_ = -1;  // the text changes only when the whole seconds do
};

}  // namespace carpark
