#pragma once
// The wanted flag: whether the police pursue the player. One value for the whole run, not saved,
// read by the pursuers at every step; nothing notifies them of a change.
#include "platform/core/behaviour.h"

namespace carpark {

class PlayerWantedAlert : public Behaviour {
public:
    static inline bool isPlayerWanted = false;
};

}  // namespace carpark
