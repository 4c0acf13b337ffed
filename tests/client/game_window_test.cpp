// The game itself in the window: the garage as a player sees and clicks it, a recorded session
// replayed headless, and the clean failure without a display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/runner.h"
#include "client/client.h"
#include "client/mat4.h"
#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "tests/client/game_window.h"
#include "tests/client/pixels.h"
#include "tests/client/xvfb.h"

namespace carpark::client {
namespace {

TEST(GameWindow, GarageShowsTheCarTheWalletAndTheButtons) {
    REQUIRE_XVFB();
    GameWindow g("Garage");
    ASSERT_TRUE(g.client) << g.error;
    g.Frames(60);
    // RectOf and OnScreen work in a 1280x720 window, so the picture must have that size for their
    // points to be valid in it.
    ASSERT_EQ(g.client->window().width(), 1280);
    ASSERT_EQ(g.client->window().height(), 720);
    Pixels p{1280, 720, g.client->Capture()};
    if (const char* keep = std::getenv("CARPARK_KEEP_SHOTS")) p.Save(std::string(keep) + "/garage.png");
    EXPECT_GT(p.Colours(), 50) << "the picture is not blank";

    Rect next = g.RectOf("Next");
    const Image* face = g.engine.Find("Next")->Get<Image>();
    ASSERT_TRUE(face);
    // The middle of the button is its face: most pixels there have its colour (the caption's
    // strokes are thin).
    Vector2 c = next.center();
    Rect centre{c.x - 12, c.y - 12, 24, 24};
    EXPECT_GT(p.CountNear(centre, face->color, 0.1f), 24 * 24 / 2)
        << p.Describe(c.x, c.y) << " vs " << ColorToString(face->color);
    // Where the car stands, as the main camera sees it, the picture is not the floor's colour.
    SceneObject* floor = g.engine.Find("Floor");
    ASSERT_TRUE(floor && floor->GetInChildren<MeshRenderer>());
    Color floorColor = floor->GetInChildren<MeshRenderer>()->material->color;
    CarController* car = g.engine.FindFirst<CarController>();
    Camera* camera = Camera::Main(g.engine);
    ASSERT_TRUE(car && camera);
    Vector3 at = car->transform().Position() + Vector3{0, 0.6f, 0};  // the body, above the wheels' axle
    const auto [x, y] = OnScreen(g.engine, at);
    ASSERT_TRUE(x > 0 && x < 1280 && y > 0 && y < 720) << "the car is in view";
    EXPECT_FALSE(Pixels::Near(p.At(x, y), floorColor, 0.08f)) << p.Describe(x, y);
    // And it is the car that is drawn there: without it the pixel changes.
    car->object().SetActive(false);
    g.Frames(1);
    Pixels without{1280, 720, g.client->Capture()};
    EXPECT_FALSE(Pixels::Near(without.At(x, y), p.At(x, y), 0.05f)) << without.Describe(x, y);
}

TEST(GameWindow, AMouseClickOnNextStepsTheCarAndSavesIt) {
    REQUIRE_XVFB();
    GameWindow g("Garage");
    ASSERT_TRUE(g.client) << g.error;
    g.Frames(30);
    // A key not yet saved reads as 0 here. The check after the click falls back to -1 instead, so
    // it passes only if a car id was really stored.
    int before = g.engine.prefs().GetInt("CarID", 0);
    g.Click(g.RectOf("Next").center());
    g.Frames(3);
    EXPECT_EQ(g.engine.prefs().GetInt("CarID", -1), before + 1);
}

TEST(GameWindow, ARecordedDriveReplaysHeadlessToTheSameState) {
    REQUIRE_XVFB();
    // The process id keeps test processes that run at the same time from writing to one file.
    auto path = std::filesystem::temp_directory_path() / ("carpark_record_" + std::to_string(getpid()) + ".txt");
    // These outlive the block below: the window and its client are gone before the recording is
    // read, and the replay is compared with the state they left.
    std::map<std::string, std::string> keys;
    Vector3 position;
    {
        ClientOptions options;
        options.record = path.string();
        GameWindow g("Day_Scene", options);
        ASSERT_TRUE(g.client) << g.error;
        g.Frames(90);  // the car is spawned and the camera bound
        g.Key(SDLK_w, SDL_SCANCODE_W, true);
        g.Frames(60);
        // D goes down while W is still held, so the drive has 60 frames of gas alone, 30 of gas
        // and steering together, and then 20 with no key held.
        g.Key(SDLK_d, SDL_SCANCODE_D, true);
        g.Frames(30);
        g.Key(SDLK_d, SDL_SCANCODE_D, false);
        g.Key(SDLK_w, SDL_SCANCODE_W, false);
        g.Frames(20);
        g.Key(SDLK_e, SDL_SCANCODE_E, true);  // a development hotkey: money
        // Press and release are queued together, before another frame runs. The press must still
        // reach the recording, which the search for key E below confirms.
        g.Key(SDLK_e, SDL_SCANCODE_E, false);
        g.Frames(5);
        SceneObject* car = g.engine.FindWithTag("Player");
        ASSERT_TRUE(car);
        position = car->transform().Position();
        // The distance is measured from the start at (0, 0.1, -24). Without this check a car that
        // never moved would let the comparison with the replay pass for nothing.
        EXPECT_GT(Magnitude(position - Vector3{0, 0.1f, -24}), 1.0f) << "the car drove";
        keys = SavedKeys(g.engine);
    }
    std::ifstream recorded(path);
    std::stringstream text;
    text << recorded.rdbuf();
    // The recording keeps what the game reads as input: holding W appears as the Vertical axis at
    // 1, while E appears as a key.
    EXPECT_NE(text.str().find("axis Vertical 1"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("key E"), std::string::npos) << text.str();

    Replay r("Day_Scene", path.string());
    SceneObject* car = r.engine.FindWithTag("Player");
    ASSERT_TRUE(car);
    Vector3 replayed = car->transform().Position();
    EXPECT_NEAR(replayed.x, position.x, 1e-3f);
    EXPECT_NEAR(replayed.y, position.y, 1e-3f);
    EXPECT_NEAR(replayed.z, position.z, 1e-3f);
    // Saved values are compared as text, and a key present on one side only fails too. This covers
    // what the hotkey saved, which the position cannot show.
    EXPECT_EQ(SavedKeys(r.engine), keys);
    if (const char* keep = std::getenv("CARPARK_KEEP_SHOTS"))
        std::filesystem::copy_file(path, std::string(keep) + "/recorded.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
}

TEST(GameWindow, TheMouseAndAFingerHoldThePedalsAndTheRecordedTouchesReplayHeadless) {
    REQUIRE_XVFB();
    auto path = std::filesystem::temp_directory_path() / ("carpark_touch_" + std::to_string(getpid()) + ".txt");
    Vector3 position;
    {
        ClientOptions options;
        options.record = path.string();
        GameWindow g("Day_Scene", options);
        ASSERT_TRUE(g.client) << g.error;
        g.Frames(90);
        Vector2 gas = g.RectOf("GasPedal").center(), right = g.RectOf("SteerRight").center();
        // Click would queue the release right after the press, so the press is built by hand here
        // and copied later for the release.
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = static_cast<int>(gas.x);
        press.button.y = static_cast<int>(gas.y);
        g.Push(press);
        g.Frames(40);
        EXPECT_EQ(g.engine.input.GetAxis("Vertical"), 1) << "the mouse holds the gas";
        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.touchId = 1;
        finger.tfinger.fingerId = 42;
        // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
        finger.tfinger.x = right.x / 1280;
        finger.tfinger.y = right.y / 720;
        // This bypasses Push because a finger event holds its touch id where Push writes the
        // window id, which would overwrite it.
        SDL_PushEvent(&finger);
        g.Frames(30);
        EXPECT_EQ(g.engine.input.GetAxis("Vertical"), 1) << "two at once";
        EXPECT_EQ(g.engine.input.GetAxis("Horizontal"), 1);
        // Changing only the type keeps finger id 42, which ties the lift to the touch that landed.
        finger.type = SDL_FINGERUP;
        SDL_PushEvent(&finger);
        g.Frames(2);
        EXPECT_EQ(g.engine.input.GetAxis("Horizontal"), 0);
        SDL_Event release = press;
        release.type = SDL_MOUSEBUTTONUP;
        g.Push(release);
        g.Frames(20);
        EXPECT_EQ(g.engine.input.GetAxis("Vertical"), 0);
        SceneObject* car = g.engine.FindWithTag("Player");
        ASSERT_TRUE(car);
        position = car->transform().Position();
        EXPECT_GT(position.z, -22.0f) << "the car drove forward";
        EXPECT_GT(position.x, 0.2f) << "and to the right";
    }
    std::ifstream recorded(path);
    std::stringstream text;
    text << recorded.rdbuf();
    // The mouse is recorded as touch 0 and the finger as touch 1, so the recording has its own
    // numbers and does not use the SDL finger id.
    EXPECT_NE(text.str().find("touch 0 began 1195 115"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("touch 1 began 250 90"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("touch 1 ended"), std::string::npos) << text.str();

    Replay r("Day_Scene", path.string());
    SceneObject* car = r.engine.FindWithTag("Player");
    ASSERT_TRUE(car);
    Vector3 replayed = car->transform().Position();
    EXPECT_NEAR(replayed.x, position.x, 1e-3f);
    EXPECT_NEAR(replayed.z, position.z, 1e-3f);
    std::filesystem::remove(path);
}

// Runs `carpark play` with the environment changed as `env` says; its exit code and output (or
// standard error alone).
std::pair<int, std::string> Play(const std::string& env, bool errorOnly = false, const std::string& options = "") {
    // No file can exist under /dev/null, so the run has no saved settings to load. The order of
    // the redirections matters: 2>&1 first points standard error at the pipe, and only then does
    // standard output go to /dev/null. The other way round, both would be lost.
    std::string command = "env " + env + " " + CARPARK_BIN + " play --scene Garage --prefs /dev/null/none " + options +
                          (errorOnly ? " 2>&1 >/dev/null" : " 2>&1");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    // pclose gives a wait status, not an exit code. A program ended by a signal has no exit code
    // and yields -1, which none of the tests expects.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(GameWindow, WithoutADisplayPlaySaysSoFirstAndExitsWithOne) {
    // Without XDG_RUNTIME_DIR the Wayland library SDL tries complains of it on standard error.
    auto [code, err] = Play("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR", true);
    EXPECT_EQ(code, 1) << err;
    // rfind with position 0 matches only at the very start, so anything printed before the message
    // fails the test. Standard error is read alone to keep ordinary output out of the comparison.
    EXPECT_EQ(err.rfind("carpark: cannot open a window: no display", 0), 0u) << err;
}

TEST(GameWindow, WithoutOpenGl33PlaySaysSoAndExitsWithOne) {
    REQUIRE_XVFB();
    auto [code, out] = Play("MESA_GL_VERSION_OVERRIDE=3.0");  // the driver offers no more
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("no OpenGL 3.3"), std::string::npos) << out;
}

TEST(GameWindow, TheBenchPlaysItsSecondsAndPrintsOneLineOfFigures) {
    REQUIRE_XVFB();
    auto [code, out] = Play("", false, "--bench 0.5");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        out, m,
        std::regex("bench: (\\d+) frames, [0-9.]+ frames a second, frame median ([0-9.]+) ms, "
                   "95th ([0-9.]+) ms, 99th ([0-9.]+) ms, (\\d+) draw calls and (\\d+) triangles a frame\n")))
        << out;
    EXPECT_GE(std::stoi(m[1]), 1);
    // A higher percentile cannot be smaller than a lower one, but they may be equal: in a short
    // run the same frame can serve for several.
    EXPECT_LE(std::stod(m[2]), std::stod(m[3]));
    EXPECT_LE(std::stod(m[3]), std::stod(m[4]));
    EXPECT_GT(std::stoi(m[5]), 5) << "the scene and its interface";
    EXPECT_GT(std::stoi(m[6]), 100);
    auto [badCode, badOut] = Play("", false, "--bench 0");
    // A bad option value exits with 2, unlike the 1 for a window that cannot be opened.
    EXPECT_EQ(badCode, 2);
    EXPECT_NE(badOut.find("--bench takes seconds above 0"), std::string::npos) << badOut;
}

}  // namespace
}  // namespace carpark::client
