#pragma once
// What a lookup found, kept while the scene's version (Engine::sceneVersion) stands still: for a
// lookup asked for every frame or step. The stamp says when to look again:
//
//   if (mainStamp_.Renew(engine.sceneVersion())) main_ = LookUpMain(engine);
#include <cstdint>

namespace carpark {

class SceneStamp {
public:
    // True, once, for each version not seen before: the kept answer must be looked up again.
    bool Renew(uint64_t version) {
        if (version == version_) return false;
        version_ = version;
        return true;
    }
    // The next Renew says to look again whatever the version (what was asked for changed).
    void Forget() { version_ = 0; }

private:
    uint64_t version_ = 0;  // scene versions start at 1
};

}  // namespace carpark
