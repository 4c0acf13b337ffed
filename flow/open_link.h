#pragma once
// A behaviour with no effect: its started and per-frame hooks do nothing, so it overrides none
// (the host then never calls it). No scene of ours places it yet.
#include "platform/core/engine.h"

namespace carpark {

class OpenLink : public Behaviour {};

}  // namespace carpark
