#include "app/play_command.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <optional>

#include "app/play_script.h"
#include "app/session.h"
#include "client/client.h"
#include "platform/core/engine.h"
#include "platform/math/numbers.h"

namespace carpark {

namespace {

constexpr const char* kPlayUsage =
    "usage: carpark play [--scene NAME] [--prefs PATH] [--script FILE|-] [--width W] [--height H] [--fullscreen]\n"
    "                    [--screenshot FILE.png --at SECONDS] [--record FILE] [--bench SECONDS]\n";

// The recorded session runs at the headless runner's frame rate, so it replays frame for frame.
constexpr float kRecordDelta = 1.0f / 60.0f;

int Usage(const std::string& problem) {
    std::cerr << "carpark: " << problem << '\n' << kPlayUsage;
    return 2;
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& args, const std::string& prefsPath) {
    std::string scene = "Boot", scriptPath;
    client::ClientOptions options;
    bool atGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--fullscreen") {
            options.window.fullscreen = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::cout << kPlayUsage;
            return 0;
        }
        static const char* const kTakesValue[] = {"--scene",      "--script", "--width",  "--height",
                                                  "--screenshot", "--at",     "--record", "--bench"};
        if (std::find(std::begin(kTakesValue), std::end(kTakesValue), a) == std::end(kTakesValue))
            return Usage("unknown option '" + EchoText(a) + "'");
        if (i + 1 >= args.size()) return Usage("missing value for " + a);
        const std::string& v = args[++i];
        if (a == "--scene") {
            scene = v;
        } else if (a == "--script") {
            scriptPath = v;
        } else if (a == "--width" || a == "--height") {
            auto n = ParseNumber<int>(v);
            if (!n || *n < 64 || *n > 16384) return Usage(a + " takes a whole number of pixels from 64 to 16384");
            (a == "--width" ? options.window.width : options.window.height) = *n;
        } else if (a == "--screenshot") {
            options.screenshot = v;
        } else if (a == "--at") {
            auto s = ParseNumber<double>(v);
            if (!s || *s < 0) return Usage("--at takes seconds >= 0");
            options.at = *s;
            atGiven = true;
        } else if (a == "--bench") {
            auto s = ParseNumber<double>(v);
            if (!s || !(*s > 0) || *s > 3600) return Usage("--bench takes seconds above 0, at most 3600");
            options.bench = *s;
        } else {
            options.record = v;
        }
    }
    if (options.screenshot.empty() == atGiven) return Usage("--screenshot FILE.png and --at SECONDS go together");
    auto session = OpenSession(scene, scriptPath, prefsPath, std::cerr);
    if (!session) return 2;
    Engine& engine = session->engine;
    if (!options.record.empty()) {
        options.fixedDelta = kRecordDelta;
        options.recordHeader = "Recorded by carpark play, 60 frames a second.\nReplay: carpark run --scene " + scene +
                               " --script FILE (with the settings the session began with)";
    }
    // A recording or a log read through a pipe whose reader has gone fails as a full disk does,
    // with an error line, rather than ending the session unsaved.
    std::signal(SIGPIPE, SIG_IGN);
    std::string error;
    auto client = client::Client::Open(engine, options, &error);
    if (!client) {
        std::cerr << "carpark: " << error << '\n';
        return 1;
    }
    RunOutput output(engine, std::cout, true);
    if (!session->storeWarning.empty()) engine.log.Error(session->storeWarning);
    for (const std::string& notice : client->notices()) engine.log.Info(notice);
    // A script plays as the player would, in real time; the window stays open when it ends. The
    // scene starts as in the headless runner, so recorded input and script commands find the same
    // objects there.
    ScriptPlayer player(engine, session->script, std::cout);
    player.UsePointer(client->pointer());
    auto windowSize = [&client] {
        return Vector2{static_cast<float>(client->window().width()), static_cast<float>(client->window().height())};
    };
    player.SetWindow(windowSize());
    StartScene(engine, scene, player, kRecordDelta);
    client->beforeFrame = [&player, windowSize] {
        player.SetWindow(windowSize());  // the window may have been resized
        player.RunDue();
    };
    int code = client->Run();
    if (!client->error().empty()) std::cerr << "carpark: " << client->error() << '\n';
    if (options.bench > 0) std::cout << client->BenchLine() << '\n';
    if (!output.SaveAtEnd() && code == 0) code = 1;
    return code;
}

}  // namespace carpark
