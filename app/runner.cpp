/*
 * Steps the engine by a constant delta until it asks to quit, the time limit is reached or the
 * script finishes, then saves the settings and turns the outcome into the exit code.
 */
#include "app/runner.h"

#include <limits>

#include "app/session.h"
#include "platform/core/engine.h"

namespace carpark {

int RunHeadless(Engine& engine, const RunOptions& options, const std::vector<ScriptCommand>& script,
                std::ostream& out) {
    if (engine.scenes().Find(options.scene) == nullptr) return 1;
    RunOutput output(engine, out, false);
    // Seeding comes before StartScene because that already runs a frame.
    if (options.seed) engine.random.Seed(*options.seed);

    const float delta = 1.0f / static_cast<float>(options.fps);
    const bool scripted = !options.script.empty();
    // A script ends the run when it is done, unless --seconds says how long to run.
    const double limit = options.seconds.value_or(scripted ? std::numeric_limits<double>::infinity() : 10.0);
    const bool untilScriptEnds = scripted && !options.seconds;

    ScriptPlayer player(engine, script, out);
    player.SetWindow({static_cast<float>(options.width), static_cast<float>(options.height)});
    StartScene(engine, options.scene, player, delta);
    // Summed deltas can land just short of the limit; the epsilon stops that from adding a frame.
    while (!engine.device.quitRequested && engine.time.unscaledTime < limit - Time::kEpsilon) {
        player.RunDue();
        if (untilScriptEnds && player.Finished()) break;
        engine.Frame(delta);
    }
    return output.SaveAtEnd() ? 0 : 1;
}

}  // namespace carpark
