/*
 * Stores scenes by name and wraps build functions in shared templates, while object creation is
 * passed straight on to the engine.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"

namespace carpark {

SceneObject& SceneBuilder::Object(std::string name, SceneObject* parent) {
    return engine_.CreateObject(std::move(name), parent);
}

SceneEntry& SceneRegistry::Register(std::string name, SceneBuildFn build, int loadFrames) {
    // Registering a name again reuses its entry and overwrites the fields in place, so pointers
    // handed out earlier stay valid but see the new build function.
    SceneEntry& e = entries_[name];
    e.name = std::move(name);
    e.build = std::move(build);
    e.loadFrames = loadFrames < 1 ? 1 : loadFrames;
    return e;
}

const SceneEntry* SceneRegistry::Find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

SceneEntry* SceneRegistry::Find(const std::string& name) {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

TemplateRef MakeTemplate(std::string name, std::function<void(SceneObject&, SceneBuilder&)> build) {
    return std::make_shared<const ObjectTemplate>(ObjectTemplate{std::move(name), std::move(build)});
}

}  // namespace carpark
