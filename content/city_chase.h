#pragma once
// The city's police chase as the player meets it: the wanted hotkey and the "WantedButton" that
// does the same, the blinking "WantedBadge" while wanted, and the chase's two endings with their
// notices ("BustedPanel", "EscapedPanel") and the wallet they pay through.

namespace carpark {

class ChaseEnding;
class SceneBuilder;
class SceneObject;

// Call it after the driving interface is built on `canvas`. Returns the chase's ending, built
// disabled: it looks for the player's car when it starts, so the scene starts it after the spawn.
ChaseEnding& AddCityChase(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
