/*
 * Looks up a colour by car ID and puts it on the paint at start. With no material or no readable
 * colour, the paint stays as it is.
 */
#include "garage/color_loader.h"

#include "platform/core/engine.h"
#include "state/saved_keys.h"

namespace carpark {

bool ReadCarColor(Engine& engine, const std::string& carId, Color& color) {
    return ReadColor(engine.prefs(), CarColorKey(carId), color);
}

void ColorLoader::OnStarted() {
    Color color;
    if (mat && ReadCarColor(engine(), CarID, color)) mat->color = color;
}

}  // namespace carpark
