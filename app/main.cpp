// carpark: the game's command-line entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/play_command.h"
#include "app/prefs_command.h"
#include "app/runner.h"
#include "app/session.h"
#include "platform/math/numbers.h"
#include "platform/store/settings_store.h"

namespace {

constexpr const char* kUsage =
    "usage: carpark run [--scene NAME] [--seconds S] [--fps 3-1000] [--script FILE|-] [--prefs PATH] [--seed N]\n"
    "                   [--width W] [--height H]\n"
    "       carpark prefs [--prefs PATH] list [--json] | get KEY | set KEY int|float|string VALUE | delete KEY | "
    "clear\n"
    "       carpark play [--scene NAME] [--prefs PATH] [--script FILE|-] [--width W] [--height H] [--fullscreen]\n"
    "                    [--screenshot FILE.png --at SECONDS] [--record FILE] [--bench SECONDS]\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "carpark: " << problem << '\n';
    std::cerr << kUsage;
    return 2;
}

std::string Quoted(const std::string& text) { return "'" + carpark::EchoText(text) + "'"; }

// A window side in pixels, as `play` takes it.
std::string ReadSide(const char* option, const std::string& v, int* side) {
    auto n = carpark::ParseNumber<int>(v);
    if (n && *n >= carpark::RunOptions::kMinWindow && *n <= carpark::RunOptions::kMaxWindow) {
        *side = *n;
        return "";
    }
    return std::string(option) + " takes a whole number of pixels from " +
           std::to_string(carpark::RunOptions::kMinWindow) + " to " + std::to_string(carpark::RunOptions::kMaxWindow) +
           ", not " + Quoted(v);
}

// The options of `run`: a name, and how its value is read (a complaint when it is bad).
struct RunOption {
    const char* name;
    std::string (*read)(const std::string& value, carpark::RunOptions& options);
};

const RunOption kRunOptions[] = {
    {"--scene",
     [](const std::string& v, carpark::RunOptions& o) -> std::string {
         o.scene = v;
         return v.empty() ? "--scene takes a scene name" : "";
     }},
    {"--seconds",
     [](const std::string& v, carpark::RunOptions& o) -> std::string {
         o.seconds = carpark::ParseNumber<double>(v);
         if (o.seconds && *o.seconds >= 0 && *o.seconds <= o.kMaxSeconds) return "";
         return "--seconds takes a number from 0 to 1000000, not " + Quoted(v);
     }},
    {"--fps",
     [](const std::string& v, carpark::RunOptions& o) -> std::string {
         o.fps = carpark::ParseNumber<int>(v).value_or(0);
         if (o.fps >= o.kMinFps && o.fps <= o.kMaxFps) return "";
         return "--fps takes a whole number from " + std::to_string(o.kMinFps) + " to " + std::to_string(o.kMaxFps) +
                " (a frame lasts at most 1/3 s), not " + Quoted(v);
     }},
    {"--script",
     [](const std::string& v, carpark::RunOptions& o) -> std::string {
         o.script = v;
         return v.empty() ? "--script takes a file, or - for standard input" : "";
     }},
    {"--seed",
     [](const std::string& v, carpark::RunOptions& o) -> std::string {
         o.seed = carpark::ParseNumber<uint32_t>(v);
         return o.seed ? "" : "--seed takes a whole number from 0 to 4294967295, not " + Quoted(v);
     }},
    {"--width", [](const std::string& v, carpark::RunOptions& o) { return ReadSide("--width", v, &o.width); }},
    {"--height", [](const std::string& v, carpark::RunOptions& o) { return ReadSide("--height", v, &o.height); }},
};

// Reads `args` into `options`; returns what is wrong, or nothing.
std::string ReadRunOptions(const std::vector<std::string>& args, carpark::RunOptions* options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const RunOption* option = nullptr;
        for (const RunOption& o : kRunOptions)
            if (args[i] == o.name) option = &o;
        if (!option) return "unknown option " + Quoted(args[i]);
        if (++i == args.size()) return std::string("missing value for ") + option->name;
        if (std::string problem = option->read(args[i], *options); !problem.empty()) return problem;
    }
    return {};
}

int Run(const std::vector<std::string>& args, const std::string& prefsPath) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    carpark::RunOptions options;
    if (std::string problem = ReadRunOptions(args, &options); !problem.empty()) return Usage(problem);

    auto session = carpark::OpenSession(options.scene, options.script, prefsPath, std::cerr);
    if (!session) return 2;
    // The store's complaint is the first line of the run, so it is never missed.
    if (!session->storeWarning.empty()) std::cout << "0.000 error " << session->storeWarning << '\n';
    return carpark::RunHeadless(session->engine, options, session->script, std::cout);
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

    // --prefs PATH is taken by every subcommand, anywhere on the line, once.
    std::string prefsPath;
    for (size_t i = 0; i < args.size();) {
        if (args[i] != "--prefs") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) return Usage("missing value for --prefs");
        if (args[i + 1].empty()) return Usage("--prefs takes a path");
        if (!prefsPath.empty()) return Usage("--prefs given twice");
        prefsPath = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    }
    if (prefsPath.empty()) prefsPath = carpark::DefaultSettingsPath();

    if (command == "run") return Run(args, prefsPath);
    if (command == "prefs") return carpark::RunPrefsCommand(args, prefsPath, std::cout, std::cerr);
    if (command == "play") return carpark::RunPlayCommand(args, prefsPath);
    return Usage("unknown command " + Quoted(command));
}
