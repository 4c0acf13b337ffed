#pragma once
// Registers the game's scenes and resources with an engine.

namespace carpark {

class Engine;

void RegisterGame(Engine& engine);

}  // namespace carpark
