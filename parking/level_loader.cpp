/*
 * Switches off every course root at start, then switches on the one picked by the saved index.
 */
#include "parking/level_loader.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/set_all_active.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"

namespace carpark {

void LevelLoader::OnStarted() {
    if (Levels.empty()) {
        engine().log.Warning("LevelLoader: no levels are set; no course was activated.");
        return;
    }
    SetAllActive(Levels, false);

    int levelId = engine().prefs().GetInt(kLevelID, 0);
    int count = static_cast<int>(Levels.size());
    // With 3 levels, a saved 3 or -1 falls back to 0; the saved value itself is not rewritten.
    int chosen = levelId >= 0 && levelId < count ? levelId : 0;
    // Set before the root is checked, so activeLevel() reports the chosen index even when that
    // entry is empty.
    activeLevel_ = chosen;
    SceneObject* root = Levels[static_cast<size_t>(chosen)].get();
    if (!root) {
        engine().log.Warning("LevelLoader: level " + std::to_string(chosen) + " is not set; no course was activated.");
        return;
    }
    root->SetActive(true);
}

}  // namespace carpark
