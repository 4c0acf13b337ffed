#pragma once
// Scene glue: shows an object for a few seconds, then hides it again; showing it anew restarts
// the time. Lives on an object of its own, so hiding the notice does not end its own timer.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class SceneObject;

class TimedNotice : public Behaviour {
public:
    Ref<SceneObject> notice;
    float seconds = 2;  // of scaled time

    void Show();

private:
    Sequence HideLater();
    SequenceId hide_ = 0;
};

}  // namespace carpark
