/*
 * Decides which scene comes next. Load and LoadAsync only record requests; TakeChange hands out
 * one entry, Activated drops the loads that are left, and Advance moves their progress. Requests
 * keep the scene's name, which is looked up again when the change is taken.
 */
#include "platform/core/scene_flow.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"

namespace carpark {

const SceneEntry* SceneFlow::Entry(const std::string& name) const {
    const SceneEntry* e = scenes_.Find(name);
    if (!e) log_.Error("Scene '" + name + "' couldn't be loaded because it is not a scene of the build.");
    return e;
}

void SceneFlow::Load(const std::string& name) {
    if (Entry(name)) pending_ = name;
}

std::shared_ptr<AsyncLoad> SceneFlow::LoadAsync(const std::string& name) {
    const SceneEntry* e = Entry(name);
    if (!e) return nullptr;
    auto load = std::make_shared<AsyncLoad>();
    load->scene_ = name;
    load->frames_ = e->loadFrames;
    loads_.push_back(load);
    return load;
}

const SceneEntry* SceneFlow::TakeChange() {
    // The exchange empties pending_ as it is read, so a request is handed out once.
    if (!pending_.empty()) return scenes_.Find(std::exchange(pending_, {}));
    auto ready = std::find_if(loads_.begin(), loads_.end(),
                              [](const auto& l) { return l->allowSceneActivation && l->progress_ >= 0.9f; });
    if (ready == loads_.end()) return nullptr;
    // This copy keeps the load alive past the erase, which also invalidates the iterator.
    std::shared_ptr<AsyncLoad> load = *ready;
    loads_.erase(ready);
    load->progress_ = 1;
    load->done_ = true;
    return scenes_.Find(load->scene_);
}

void SceneFlow::Activated(const std::string& name) {
    active_ = name;
    for (auto& l : loads_) {
        l->dropped_ = true;
        log_.Warning("Scene '" + l->scene_ + "' won't be loaded: '" + name + "' was loaded after it was requested.");
    }
    loads_.clear();
}

void SceneFlow::Advance() {
    for (auto& l : loads_) {
        if (l->progress_ >= 0.9f) continue;
        ++l->ticks_;
        // With 30 frames, tick 15 gives 0.45; the last tick assigns 0.9f itself, so TakeChange's
        // comparison does not hang on rounding.
        l->progress_ = l->ticks_ >= l->frames_ ? 0.9f
                                               : 0.9f * static_cast<float>(l->ticks_) / static_cast<float>(l->frames_);
    }
}

}  // namespace carpark
