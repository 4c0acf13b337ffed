/*
 * Answers whether one file may include one header, from two fixed tables. LayerOf turns a path
 * into its layer, Reach follows the table's arrows to everything a layer may use, and Forbidden
 * puts the two together after matching the header against the outside libraries. The layer table
 * and the reach sets are built on first use and only read afterwards.
 */
#include "tools/layering/layering_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace carpark::layering {

namespace {

struct Layer {
    const char* name;
    std::vector<const char*> uses;  // the layers it stands on directly
};

// The arrows of the architecture. The engine in core owns a device and a default store, so those
// two stand beside math and text below core.
const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        {"platform/math", {}},
        {"platform/text", {}},
        {"platform/device", {}},
        {"platform/store", {"platform/math", "platform/text"}},
        {"platform/core", {"platform/math", "platform/text", "platform/device", "platform/store"}},
        {"platform/physics", {"platform/core"}},
        {"platform/media", {"platform/core"}},
        {"platform/render", {"platform/core"}},
        {"platform/ui", {"platform/core", "platform/media", "platform/render"}},
        {"platform/nav", {"platform/core", "platform/physics"}},
        {"platform/packages",
         {"platform/core", "platform/physics", "platform/media", "platform/render", "platform/ui", "platform/nav"}},
        {"state", {"platform/packages"}},
        {"flow", {"state"}},
        {"vehicle", {"state"}},
        {"police", {"state"}},
        {"parking", {"state"}},
        {"garage", {"state"}},
        {"cameras", {"state"}},
        {"ui", {"state"}},
        {"content", {"flow", "vehicle", "police", "parking", "garage", "cameras", "ui"}},
        {"client", {"platform/packages"}},
        {"app", {"content", "client"}},
    };
    return layers;
}

// Each layer with everything it may reach through its arrows.
const std::map<std::string, std::set<std::string>>& Reach() {
    static const auto reach = [] {
        std::map<std::string, std::set<std::string>> r;
        // A used layer must stand above its user in the table: r[used] on one not yet filled would
        // quietly create an empty set, and its layers would be missing from the reach. For
        // example, state copies the finished set of platform/packages, which already holds
        // platform/math by way of platform/core.
        for (const Layer& layer : Layers()) {  // listed lowest first, so the used ones are done
            auto& mine = r[layer.name];
            mine.insert(layer.name);
            // Looking up r[used] may insert, but references into a std::map survive insertion, so
            // mine stays valid.
            for (const char* used : layer.uses) mine.insert(r[used].begin(), r[used].end());
        }
        return r;
    }();
    return reach;
}

// An outside library's headers and the one folder that wraps the library.
struct Library {
    const char* prefix;
    const char* owner;
};
constexpr Library kLibraries[] = {
    {"SDL2/", "client"},
    {"SDL.h", "client"},
    {"epoxy/", "client"},
    {"GL/", "client"},
    {"png.h", "client"},
    {"alsa/", "client"},
    {"sqlite3.h", "platform/store"},
    {"btBullet", "platform/physics"},
    {"LinearMath/", "platform/physics"},
    {"BulletCollision/", "platform/physics"},
    {"BulletDynamics/", "platform/physics"},
    {"Recast", "platform/nav"},
    {"Detour", "platform/nav"},
    {"DebugUtils", "platform/nav"},
    {"recastnavigation/", "platform/nav"},
    {"unicode/", "platform/text"},
};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string LayerOf(std::string_view path) {
    std::string best;
    for (const Layer& layer : Layers()) {
        // The slash makes the match cover a whole folder name: "ui/x.h" is in ui, "uix/x.h" is
        // not.
        std::string prefix = std::string(layer.name) + "/";
        // The longest matching layer wins; the + 1 stands for the slash that prefix has and best
        // lacks.
        if (StartsWith(path, prefix) && prefix.size() > best.size() + 1) best = layer.name;
    }
    return best;
}

std::optional<std::string> Forbidden(std::string_view file, std::string_view target) {
    const std::string from = LayerOf(file);
    if (from.empty()) return std::nullopt;
    // Libraries are tested before layers because their headers have no layer and would pass below.
    // "SDL2/SDL.h" is accepted from client and refused from ui.
    for (const Library& library : kLibraries) {
        if (!StartsWith(target, library.prefix)) continue;
        if (from == library.owner) return std::nullopt;
        return "a library header that only " + std::string(library.owner) + "/ may include";
    }
    const std::string to = LayerOf(target);
    // A header without a layer, such as <vector>, passes. Includes within one layer pass too,
    // since each reach set holds its own layer.
    if (to.empty() || Reach().at(from).count(to)) return std::nullopt;
    if (to == "app") return std::string("app/ is the top: nothing includes it");
    std::string allowed;
    // The set is sorted, so the message lists layers alphabetically: platform/store gets
    // "platform/math, platform/text".
    for (const std::string& layer : Reach().at(from))
        if (layer != from) allowed += (allowed.empty() ? "" : ", ") + layer;
    return from + "/ may not use " + to + "/ (it may use: " + (allowed.empty() ? "nothing" : allowed) + ")";
}

}  // namespace carpark::layering
