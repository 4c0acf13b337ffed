#pragma once
// Flips the wanted flag: the driving scene's development hotkey, and the interface's button bound
// to Toggle. Whatever else ends a chase goes through SetWanted, so every change says so the same way.
#include "platform/core/behaviour.h"
#include "platform/core/input.h"

namespace carpark {

class Engine;

class PlayerWantedToggle : public Behaviour {
public:
    Key toggleKey = Key::P;

    void Toggle();
    // Sets the flag; a change logs the line the hotkey logs.
    static void SetWanted(Engine& engine, bool wanted);

protected:
    void OnFrame() override;
};

}  // namespace carpark
