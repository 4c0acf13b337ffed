/*
 * Starting queues one delayed call, which destroys the whole object, not just this behaviour.
 */
#include "content/lifetime.h"

#include "platform/core/engine.h"

namespace carpark {

void Lifetime::OnStarted() { Invoke(&Lifetime::Expire, seconds); }

void Lifetime::Expire() { engine().Destroy(object()); }

}  // namespace carpark
