/*
 * Scales each frame's turn by deltaTime, so the frame rate leaves its speed unchanged.
 */
#include "parking/rotator.h"

#include "platform/core/engine.h"

namespace carpark {

void Rotator::OnStarted() { target = &transform(); }

void Rotator::OnFrame() { target->Rotate(dir * speed * engine().time.deltaTime); }

}  // namespace carpark
