#pragma once
// Scenes registered by name and built by code, object templates, and asynchronous loads.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

class Engine;
class SceneObject;

// What a scene builder or template builder works with: it creates objects the way a scene file would.
class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine_(engine) {}
    SceneObject& Object(std::string name, SceneObject* parent = nullptr);
    SceneObject& Object(std::string name, SceneObject& parent) { return Object(std::move(name), &parent); }
    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

using SceneBuildFn = std::function<void(SceneBuilder&)>;

struct SceneEntry {
    std::string name;
    SceneBuildFn build;
    int loadFrames = 30;  // frames an asynchronous load takes to reach 0.9
};

class SceneRegistry {
public:
    SceneEntry& Register(std::string name, SceneBuildFn build, int loadFrames = 30);
    const SceneEntry* Find(const std::string& name) const;
    SceneEntry* Find(const std::string& name);
    const std::map<std::string, SceneEntry>& entries() const { return entries_; }

private:
    std::map<std::string, SceneEntry> entries_;
};

// A stored object hierarchy: Instantiate creates a new copy with components of its own.
struct ObjectTemplate {
    std::string name;
    std::function<void(SceneObject& root, SceneBuilder& builder)> build;
};
using TemplateRef = std::shared_ptr<const ObjectTemplate>;

TemplateRef MakeTemplate(std::string name, std::function<void(SceneObject&, SceneBuilder&)> build);

// The handle of an asynchronous scene load.
class AsyncLoad {
public:
    const std::string& sceneName() const { return scene_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // The active scene changed after this load was requested, so it never will be done.
    bool dropped() const { return dropped_; }
    bool allowSceneActivation = true;

private:
    friend class SceneFlow;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool dropped_ = false;
    int ticks_ = 0;
    int frames_ = 1;
};

}  // namespace carpark
