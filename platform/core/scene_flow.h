#pragma once
// Scene requests: loads at once and asynchronous loads, and which scene comes next. A later
// request wins: when the active scene changes, every asynchronous load requested before is dropped.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace carpark {

class Log;

class SceneFlow {
public:
    SceneFlow(const SceneRegistry& scenes, Log& log) : scenes_(scenes), log_(log) {}

    void Load(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name);
    // Step 1: the scene that replaces the active one in this frame, if any: a load at once
    // requested earlier, else the first asynchronous load that is ready and allowed to activate.
    const SceneEntry* TakeChange();
    // The scene just became the active one; loads still in flight were requested before it.
    void Activated(const std::string& name);
    // Step 7.
    void Advance();
    const std::string& active() const { return active_; }
    // A scene change has been asked for and has not happened yet: the active scene is being left.
    bool leaving() const { return !pending_.empty() || !loads_.empty(); }

private:
    const SceneEntry* Entry(const std::string& name) const;

    const SceneRegistry& scenes_;
    Log& log_;
    std::string active_;
    std::string pending_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
};

}  // namespace carpark
