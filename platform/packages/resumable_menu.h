#pragma once
// What the parking-course package's course selection needs of the game's pause menu: a way to
// resume the game before it reloads the course scene. The game's pause menu implements it.

namespace carpark {

class ResumableMenu {
public:
    virtual ~ResumableMenu() = default;
    virtual void Resume() = 0;
};

}  // namespace carpark
