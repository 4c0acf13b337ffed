/*
 * Opens a session, prints its engine events while it runs, and saves its settings at the end. The
 * store's save failures are routed into the engine's log, whose sink RunOutput fills, so they
 * appear among the printed lines until RunOutput stops.
 */
#include "app/session.h"

#include <ostream>

#include "content/game.h"

namespace carpark {

std::unique_ptr<Session> OpenSession(const std::string& scene, const std::string& scriptPath,
                                     const std::string& prefsPath, std::ostream& err) {
    auto session = std::make_unique<Session>();
    if (!scriptPath.empty()) {
        std::string error;
        if (!LoadScript(scriptPath, &session->script, &error)) {
            err << "carpark: " << error << '\n';
            return nullptr;
        }
    }
    Engine& engine = session->engine;
    RegisterGame(engine);
    if (!engine.scenes().Find(scene)) {
        err << "carpark: no scene named \"" << EchoText(scene) << "\"\n";
        return nullptr;
    }
    session->store = SettingsStore::OpenOrRecover(prefsPath, &session->storeWarning);
    // The callback keeps a reference to the engine, which stays valid because the engine lives
    // inside the heap-allocated session.
    session->store->onSaveFailed = [&engine](const std::string& message) { engine.log.Warning(message); };
    engine.SetPrefs(session->store.get());
    return session;
}

RunOutput::RunOutput(Engine& engine, std::ostream& out, bool flushEachLine)
    : engine_(engine), out_(out), flushEachLine_(flushEachLine) {
    // Both callbacks capture this, so they have to be detached before the object is gone.
    engine.log.sink = [this](const LogLine& l) {
        out_ << TimeStamp(l.time) << ' ' << LogLevelName(l.level) << ' ' << l.message;
        EndLine();
    };
    sceneListener_ = engine.sceneActivated.AddListener([this](const std::string& name) {
        out_ << TimeStamp(engine_.time.unscaledTime) << " scene " << name;
        EndLine();
    });
}

void RunOutput::EndLine() {
    out_ << '\n';
    if (flushEachLine_) out_.flush();
}

RunOutput::~RunOutput() { Stop(); }

void RunOutput::Stop() {
    // SaveAtEnd and the destructor both come here; the -1 set below makes the second call do
    // nothing.
    if (sceneListener_ < 0) return;
    engine_.log.sink = nullptr;
    engine_.sceneActivated.RemoveListener(sceneListener_);
    sceneListener_ = -1;
}

bool RunOutput::SaveAtEnd() {
    Stop();
    SettingsStore& prefs = engine_.prefs();
    const bool saved = prefs.Save();
    // The sink is already detached, so the error is written straight to the stream.
    if (!saved) out_ << TimeStamp(engine_.time.unscaledTime) << " error " << prefs.LastError() << '\n';
    out_.flush();
    return saved;
}

void StartScene(Engine& engine, const std::string& scene, ScriptPlayer& player, float delta) {
    engine.LoadScene(scene);
    player.RunSetup();
    engine.Frame(delta);
}

}  // namespace carpark
