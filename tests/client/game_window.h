#pragma once
// The game in a window as `carpark play` starts it, driven by SDL events as a player's mouse and
// keyboard give them, and a recording of it replayed headless as `carpark run` replays one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/play_script.h"
#include "app/runner.h"
#include "client/client.h"
#include "client/mat4.h"
#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"
#include "platform/ui/layout.h"
#include "tests/support/frame_time.h"

namespace carpark::client {

inline constexpr float kDelta = kDt;  // the name client tests knew it by

// Where the main camera draws a point of the world in a 1280x720 window, y down.
inline Vector2 OnScreen(Engine& engine, Vector3 at) {
    const Camera* camera = Camera::Main(engine);
    const Transform& eye = camera->transform();
    Mat4 viewProj = Perspective(camera->fieldOfView, 1280.0f / 720, camera->nearClipPlane, camera->farClipPlane) *
                    View(eye.Position(), eye.Rotation());
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = viewProj.at(row, 0) * at.x + viewProj.at(row, 1) * at.y + viewProj.at(row, 2) * at.z +
                    viewProj.at(row, 3);
    return {(clip[0] / clip[3] * 0.5f + 0.5f) * 1280, (0.5f - clip[1] / clip[3] * 0.5f) * 720};
}

struct GameWindow {
    Engine engine;
    std::unique_ptr<Client> client;
    std::string error;

    explicit GameWindow(const std::string& scene, ClientOptions options = {}) {
        RegisterGame(engine);
        options.fixedDelta = kDelta;
        options.audio = false;
        client = Client::Open(engine, options, &error);
        engine.LoadScene(scene);
        engine.Frame(kDelta);
    }
    void Frames(int n) {
        for (int i = 0; i < n && client; ++i) client->Frame();
    }
    void Push(SDL_Event e) {
        e.button.windowID = SDL_GetWindowID(client->window().sdl());  // every event has it there
        SDL_PushEvent(&e);
    }
    void Click(Vector2 at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            Push(e);
        }
    }
    void Key(SDL_Keycode key, SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = code;
        Push(e);
    }
    // The mouse moving by (dx, dy) window pixels, y down, to `at`.
    void Motion(Vector2 at, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        Push(e);
    }
    // Text as the keyboard types it into a focused field, a few characters an event.
    void Type(const std::string& text) {
        for (size_t i = 0; i < text.size(); i += 8) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            std::string part = text.substr(i, 8);
            std::memcpy(e.text.text, part.c_str(), part.size() + 1);
            Push(e);
        }
    }
    Rect RectOf(const char* name) {
        SceneObject* o = engine.Find(name);
        EXPECT_TRUE(o) << name;
        auto r = o ? WindowRect(*o, {1280, 720}) : std::nullopt;
        EXPECT_TRUE(r) << name << " has no place on screen";
        return r.value_or(Rect{});
    }
};

// Replays a script file headless as `carpark run --scene NAME --script FILE` does.
struct Replay {
    Engine engine;
    std::string out;
    explicit Replay(const std::string& scene, const std::string& scriptPath) {
        std::vector<ScriptCommand> script;
        std::string error;
        EXPECT_TRUE(LoadScript(scriptPath, &script, &error)) << error;
        RegisterGame(engine);
        RunOptions options;
        options.scene = scene;
        options.script = scriptPath;
        std::ostringstream text;
        EXPECT_EQ(RunHeadless(engine, options, script, text), 0);
        out = text.str();
    }
};

inline std::map<std::string, std::string> SavedKeys(Engine& e) {
    std::map<std::string, std::string> keys;
    for (const auto& entry : e.prefs().All())
        std::visit(
            [&](const auto& v) {
                std::ostringstream s;
                s << v;
                keys[entry.key] = s.str();
            },
            entry.value);
    return keys;
}

}  // namespace carpark::client
