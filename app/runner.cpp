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

    // The first frame builds the scene, so a script's first command finds its objects; the device
    // the script describes first is there before it.
    ScriptPlayer player(engine, script, out);
    player.RunSetup();
    engine.Frame(delta);
    while (!engine.device.quitRequested && engine.time.unscaledTime < limit - Time::kEpsilon) {
        player.RunDue();
        if (untilScriptEnds && player.Finished()) break;
        engine.Frame(delta);
    }
    // The engine may outlive the run (tests look into it); `out` need not.
    engine.log.sink = nullptr;
    engine.sceneActivated.RemoveListener(sceneListener);
    SettingsStore& prefs = engine.prefs();
    const bool saved = prefs.Save();
    if (!saved) out << TimeStamp(engine.time.unscaledTime) << " error " << prefs.LastError() << '\n';
    out.flush();
    return saved ? 0 : 1;
}

}  // namespace carpark
