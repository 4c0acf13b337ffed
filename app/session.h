#pragma once
// What `carpark run` and `carpark play` share: the game opened for a session, its events printed,
// its scene started, and its settings saved at its end.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace carpark {

struct Session {
    std::unique_ptr<SettingsStore> store;  // outlives the engine, which points at it
    Engine engine;
    std::vector<ScriptCommand> script;
    std::string storeWarning;  // why the settings file is set aside or not saved to; empty when all is well
};

// Reads the script at `scriptPath` (none when empty), registers the game, checks that `scene` is
// one of its scenes and opens the settings at `prefsPath`, in that order: a bad script or scene
// name is refused before the settings file is created. Refused: none, with "carpark: WHY" on `err`.
std::unique_ptr<Session> OpenSession(const std::string& scene, const std::string& scriptPath,
                                     const std::string& prefsPath, std::ostream& err);

// Prints the engine's events to `out` from its construction: "T level MESSAGE" for every log line
// and "T scene NAME" for every scene activation. `flushEachLine` for someone watching the game run.
class RunOutput {
public:
    RunOutput(Engine& engine, std::ostream& out, bool flushEachLine);
    ~RunOutput();  // stops printing: the engine may outlive the run (tests look into it), `out` need not
    RunOutput(const RunOutput&) = delete;
    RunOutput& operator=(const RunOutput&) = delete;

    // Stops printing, so that a failed save is not also printed as the store's warning, and saves
    // the settings. False when that fails, with "T error WHY" as the last line.
    bool SaveAtEnd();

private:
    void EndLine();
    void Stop();

    Engine& engine_;
    std::ostream& out_;
    bool flushEachLine_;
    int sceneListener_ = -1;  // none once stopped
};

// Loads `scene` and runs the first frame, which builds it, so that the script's first command finds
// its objects; the device the script describes at its head is there before that frame.
void StartScene(Engine& engine, const std::string& scene, ScriptPlayer& player, float delta);

}  // namespace carpark
