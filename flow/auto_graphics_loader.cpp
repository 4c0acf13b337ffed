/*
 * Shows the loading screen first, so it stands through the quality change and the wait until the
 * menu loads.
 */
#include "flow/auto_graphics_loader.h"

namespace carpark {

Sequence AutoGraphicsLoader::OptimizeGraphicsAndLoadMenu() {
    if (loadingScreen) loadingScreen->SetActive(true);
    engine().quality.SetQualityLevel(0, true);
    engine().log.Info("Graphics quality set to LOW");
    co_await WaitSeconds(delayBeforeLoad);
    engine().LoadScene(menuSceneName);
}

}  // namespace carpark
