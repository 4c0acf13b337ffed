// carpark: the game's command-line entry point.
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_command.h"
#include "app/prefs_command.h"
#include "app/runner.h"
#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace {

constexpr const char* kUsage =
    "usage: carpark run [--scene NAME] [--seconds S] [--fps N] [--script FILE] [--prefs PATH] [--seed N]\n"
    "       carpark prefs [--prefs PATH] list | get KEY | set KEY int|float|string VALUE | delete KEY | clear\n"
    "       carpark play [--scene NAME] [--prefs PATH] [--script FILE] [--width W] [--height H] [--fullscreen]\n"
    "                    [--screenshot FILE.png --at SECONDS] [--record FILE]\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "carpark: " << problem << '\n';
    std::cerr << kUsage;
    return 2;
}

template <class T>
bool ParseValue(const std::string& s, T* out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *out);
    return !s.empty() && ec == std::errc() && p == end;
}

int Run(const std::vector<std::string>& args, const std::string& prefsPath) {
    carpark::RunOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return Usage("missing value for " + a);
        const std::string& v = args[++i];
        if (a == "--scene") {
            options.scene = v;
        } else if (a == "--seconds") {
            double s = 0;
            if (!ParseValue(v, &s) || s < 0) return Usage("--seconds takes a number >= 0");
            options.seconds = s;
        } else if (a == "--fps") {
            if (!ParseValue(v, &options.fps) || options.fps < 1 || options.fps > 1000) return Usage("--fps takes 1 to 1000");
        } else if (a == "--script") {
            options.script = v;
        } else if (a == "--seed") {
            uint32_t seed = 0;
            if (!ParseValue(v, &seed)) return Usage("--seed takes a whole number");
            options.seed = seed;
        } else {
            return Usage("unknown option " + a);
        }
    }

    std::vector<carpark::ScriptCommand> script;
    if (!options.script.empty()) {
        std::stringstream text;
        if (options.script == "-") {
            text << std::cin.rdbuf();
        } else {
            std::ifstream file(options.script);
            if (!file) {
                std::cerr << "carpark: cannot read script " << options.script << '\n';
                return 2;
            }
            text << file.rdbuf();
        }
        std::string error;
        if (!carpark::ParseScript(text.str(), &script, &error)) {
            std::cerr << "carpark: " << options.script << ": " << error << '\n';
            return 2;
        }
    }

    carpark::Engine engine;
    std::string warning;
    auto store = carpark::SettingsStore::OpenOrRecover(prefsPath, &warning);
    engine.SetPrefs(store.get());
    carpark::RegisterGame(engine);
    if (!engine.scenes().Find(options.scene)) {
        std::cerr << "carpark: no scene named \"" << options.scene << "\"\n";
        return 2;
    }
    // The store's complaint is the first line of the run, so it is never missed.
    std::string pendingWarning = warning;
    if (!pendingWarning.empty()) std::cout << "0.000 error " << pendingWarning << '\n';
    return carpark::RunHeadless(engine, options, script, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    std::string command = args[0];
    args.erase(args.begin());

    // --prefs PATH is taken by every subcommand, anywhere on the line.
    std::string prefsPath;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--prefs") continue;
        if (i + 1 >= args.size()) return Usage("missing value for --prefs");
        prefsPath = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
    }
    if (prefsPath.empty()) prefsPath = carpark::DefaultSettingsPath();

    if (command == "run") return Run(args, prefsPath);
    if (command == "prefs") return carpark::RunPrefsCommand(args, prefsPath, std::cout, std::cerr);
    if (command == "play") return carpark::RunPlayCommand(args, prefsPath);
    return Usage("unknown command " + command);
}
