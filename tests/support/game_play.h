#pragma once
// Plays the game in-process through the headless runner, as `carpark run` does, and reads what it
// printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/math/vector.h"
#include "platform/store/settings_store.h"

namespace carpark {

struct PlayOptions {
    std::string scene = "Boot";
    std::optional<double> seconds;
    int fps = 60;
    uint32_t seed = 7;
    SettingsStore* store = nullptr;       // the engine's own in-memory store when empty
    std::function<void(Engine&)> before;  // runs once the game is registered
};

struct GamePlay {
    Engine engine;
    std::string out;

    GamePlay(const std::string& script, const PlayOptions& o) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(ParseScript(script, &commands, &error)) << error;
        if (o.store) engine.SetPrefs(o.store);
        RegisterGame(engine);
        if (o.before) o.before(engine);
        RunOptions options;
        options.scene = o.scene;
        options.seconds = o.seconds;
        options.fps = o.fps;
        options.seed = o.seed;
        if (!script.empty()) options.script = "test";
        std::ostringstream text;
        EXPECT_EQ(RunHeadless(engine, options, commands, text), 0);
        out = text.str();
    }
};

inline std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The time stamp of the n-th line holding `what`, or -1.
inline double TimeOf(const std::string& out, const std::string& what, int n = 0) {
    for (const std::string& line : OutputLines(out))
        if (line.find(what) != std::string::npos && n-- == 0) return std::stod(line);
    return -1;
}

// The indented lines under every event line that ends with `header` (" prefs", " dump Garage").
inline std::vector<std::vector<std::string>> Blocks(const std::string& out, const std::string& header) {
    std::vector<std::vector<std::string>> blocks;
    bool in = false;
    for (const std::string& line : OutputLines(out)) {
        if (!line.empty() && line[0] != ' ') {
            in = line.size() >= header.size() && line.compare(line.size() - header.size(), header.size(), header) == 0;
            if (in) blocks.emplace_back();
            continue;
        }
        if (in) blocks.back().push_back(line);
    }
    return blocks;
}

// The lines of the n-th block under an event line ending in `header`; empty when there is none.
inline std::vector<std::string> Block(const std::string& out, const std::string& header, size_t n) {
    auto blocks = Blocks(out, header);
    return n < blocks.size() ? blocks[n] : std::vector<std::string>{};
}

// The text printed by each dump of `scene`, in order, its lines joined.
inline std::vector<std::string> DumpTexts(const std::string& out, const std::string& scene) {
    std::vector<std::string> dumps;
    for (const auto& block : Blocks(out, " dump " + scene)) {
        dumps.emplace_back();
        for (const auto& line : block) dumps.back() += line + "\n";
    }
    return dumps;
}

// The dump line of the first object called `name`, below the first one called `under` if given
// ("" when it is not there).
inline std::string ObjectLine(const std::vector<std::string>& block, const std::string& name,
                              const std::string& under = "") {
    bool below = under.empty();
    for (const std::string& line : block) {
        const size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos) continue;
        if (!below) {
            below = line.compare(at, under.size() + 5, under + " tag=") == 0;
            continue;
        }
        if (line.compare(at, name.size() + 5, name + " tag=") == 0) return line;
    }
    return "";
}
inline std::string ObjectLine(const std::string& dump, const std::string& name, const std::string& under = "") {
    return ObjectLine(OutputLines(dump), name, under);
}

// A dump line's object is active in the hierarchy.
inline bool IsActive(const std::string& line) { return line.find(" active ") != std::string::npos; }

// "active" or "inactive" for the first object called `name` in a dump block, "" when it is not there.
inline std::string StateOf(const std::vector<std::string>& block, const std::string& name) {
    const std::string line = ObjectLine(block, name);
    if (line.empty()) return "";
    return IsActive(line) ? "active" : "inactive";
}

// The first line holding `part` ("" when none does).
inline std::string LineOf(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return line;
    return "";
}

// Some line holds every one of the parts.
inline bool Has(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    for (const auto& l : lines) {
        bool all = true;
        for (const auto& p : parts) all = all && l.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}
inline bool Has(const std::vector<std::string>& lines, const std::string& part) { return Has(lines, {part}); }

// The position a dump line prints (`pos=(x,y,z)`), or NaN where it prints none.
inline Vector3 DumpedPosition(const std::string& line) {
    Vector3 v{NAN, NAN, NAN};
    if (auto p = line.find("pos=("); p != std::string::npos)
        std::sscanf(line.c_str() + p, "pos=(%f,%f,%f)", &v.x, &v.y, &v.z);
    return v;
}

// The points a dump line prints (`points=(x,y,z)(x,y,z)...`), none where it prints none.
inline std::vector<Vector3> DumpedPoints(const std::string& line) {
    std::vector<Vector3> points;
    auto p = line.find("points=");
    if (p == std::string::npos) return points;
    const char* s = line.c_str() + p + 7;
    Vector3 v;
    int used = 0;
    while (std::sscanf(s, "(%f,%f,%f)%n", &v.x, &v.y, &v.z, &used) == 3) {
        points.push_back(v);
        s += used;
    }
    return points;
}

}  // namespace carpark
