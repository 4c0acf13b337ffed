// The page's entry point: `carpark play` in the browser's canvas. The page (shell.html) hands over
// the scene and the play script from its address, mounts the saves from IndexedDB and holds the
// saves' lock before main runs; every frame runs from the browser's animation callback.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "app/session.h"
#include "client/client.h"
#include "platform/core/engine.h"

namespace {

constexpr const char* kSavePath = "/save/settings.db";  // IndexedDB through IDBFS, mounted by the page
constexpr float kFirstDelta = 1.0f / 60.0f;

// Copies the saves to IndexedDB; the page logs a failure.
EM_JS(void, SyncSavesToBrowser, (), { Module.carparkSyncSaves(); });
// True while the page is in a portrait window, where the game waits for the phone to turn.
EM_JS(int, PagePaused, (), { return Module.carparkPaused ? 1 : 0; });

struct Page {
    std::unique_ptr<carpark::Session> session;
    std::unique_ptr<carpark::RunOutput> output;
    std::unique_ptr<carpark::ScriptPlayer> player;
    std::unique_ptr<carpark::client::Client> client;
};

Page* gPage = nullptr;  // lives as long as the page: the browser, not main, owns the frame loop

void Frame() {
    if (PagePaused()) {
        gPage->client->Wait();
        return;
    }
    if (gPage->client->Frame()) return;
    // The game quit: its settings are saved, as at the end of a native session.
    emscripten_cancel_main_loop();
    gPage->output->SaveAtEnd();
    gPage->client.reset();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string scene = "Boot", scriptPath, prefsPath = kSavePath;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--scene") scene = args[i + 1];
        if (args[i] == "--script") scriptPath = args[i + 1];
        if (args[i] == "--prefs") prefsPath = args[i + 1];  // ":memory:" in a second tab
    }
    auto page = std::make_unique<Page>();
    page->session = carpark::OpenSession(scene, scriptPath, prefsPath, std::cerr);
    if (!page->session) return 2;
    carpark::Engine& engine = page->session->engine;
    page->session->store->onSaved = [] { SyncSavesToBrowser(); };

    carpark::client::ClientOptions options;
    std::string error;
    page->client = carpark::client::Client::Open(engine, options, &error);
    if (!page->client) {
        std::cerr << "carpark: " << error << '\n';
        return 1;
    }
    page->output = std::make_unique<carpark::RunOutput>(engine, std::cout, true);
    if (!page->session->storeWarning.empty()) engine.log.Error(page->session->storeWarning);
    if (prefsPath != kSavePath)
        engine.log.Warning("the game is open in another tab: this one runs on a copy that is not saved");
    for (const std::string& notice : page->client->notices()) engine.log.Info(notice);
    page->player = std::make_unique<carpark::ScriptPlayer>(engine, page->session->script, std::cout);
    carpark::StartScene(engine, scene, *page->player, kFirstDelta);
    page->client->beforeFrame = [player = page->player.get()] { player->RunDue(); };
    gPage = page.release();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
