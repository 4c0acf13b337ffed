#pragma once
// The garage's companions: the shop scene and the wallet every money scene carries.

namespace carpark {

class SceneBuilder;
class SceneObject;
class T_Money;

void BuildShop(SceneBuilder& scene);

// A wallet on the game's money key, with its balance label under the canvas.
T_Money& AddWallet(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
