#include "app/runner.h"

#include <limits>
#include <ostream>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace carpark {

int RunHeadless(Engine& engine, const RunOptions& options, const std::vector<ScriptCommand>& script, std::ostream& out) {
    if (engine.scenes().Find(options.scene) == nullptr) return 1;
    engine.log.sink = [&](const LogLine& l) {
        out << TimeStamp(l.time) << ' ' << LogLevelName(l.level) << ' ' << l.message << '\n';
    };
    const int sceneListener = engine.sceneActivated.AddListener(
        [&](const std::string& name) { out << TimeStamp(engine.time.unscaledTime) << " scene " << name << '\n'; });
    if (options.seed) engine.random.Seed(*options.seed);
    engine.LoadScene(options.scene);

    const float delta = 1.0f / static_cast<float>(options.fps);
    const bool scripted = !options.script.empty();
    // A script ends the run when it is done, unless --seconds says how long to run.
    const double limit = options.seconds.value_or(scripted ? std::numeric_limits<double>::infinity() : 10.0);
    const bool untilScriptEnds = scripted && !options.seconds;

    // The first frame builds the scene, so a script's first command finds its objects.
    engine.Frame(delta);
    ScriptPlayer player(engine, script, out);
    while (!engine.device.quitRequested && engine.time.unscaledTime < limit - Time::kEpsilon) {
        player.RunDue();
        if (untilScriptEnds && player.Finished()) break;
        engine.Frame(delta);
    }
    // The engine may outlive the run (tests look into it); `out` need not.
    engine.log.sink = nullptr;
    engine.sceneActivated.RemoveListener(sceneListener);
    engine.prefs().Save();
    out.flush();
    return 0;
}

}  // namespace carpark
