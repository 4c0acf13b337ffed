#pragma once
// The room a moving obstacle sweeps, carved out of the course's navigation mesh, so that the route
// line never leads under or across it: a pendulum's arc, a turnstile's circle, a looping barrier's
// legs between its waypoints. Each is taken from the obstacle's box colliders and its motion's
// settings as the scene builds them, and kept on a new static object "<obstacle>Sweep" under
// `parent`, so it shows and hides with the course.
namespace carpark {

class ObsticalMovement;
class Rotator;
class SceneBuilder;
class SceneObject;
class SmoothPandulam;

void CarveSwing(SceneBuilder& scene, SceneObject& parent, const SmoothPandulam& pendulum);
void CarveSpin(SceneBuilder& scene, SceneObject& parent, const Rotator& rotator);
void CarveLoop(SceneBuilder& scene, SceneObject& parent, const ObsticalMovement& mover);

}  // namespace carpark
