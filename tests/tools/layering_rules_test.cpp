/*
 * Pins down which source folders may include which headers. The tests pass the including file and
 * the included path to Forbidden as plain strings; an empty result means the include is allowed,
 * and a filled one carries the reason for refusing it. A table of path pairs covers the verdicts,
 * and a second test fixes the exact wording of two refusals.
 */
#include "tools/layering/layering_rules.h"

#include <gtest/gtest.h>

namespace carpark::layering {
namespace {

// Several rules appear from both sides, so a change that loosens or tightens one shows up here:
// sqlite3.h passes from platform/store but not from platform/core, and unicode/utf8.h passes from
// platform/text but not from client. A new layer or wrapped library needs a row for each side.
TEST(Layering, AllowsTheArrowsAndNamesEachCrossing) {
    const struct {
        const char* file;
        const char* include;
        bool allowed;
    } cases[] = {
        {"platform/core/log.cpp", "platform/math/vector.h", true},
        {"platform/core/engine.cpp", "platform/store/settings_store.h", true},
        {"platform/core/log.cpp", "state/t_money.h", false},   // platform into the game
        {"platform/core/log.cpp", "content/scenes.h", false},  // platform into content
        {"platform/core/log.cpp", "client/gl.h", false},
        {"platform/math/vector.cpp", "platform/core/engine.h", false},  // math is the ground
        {"platform/ui/button.cpp", "ui/garage_menu.h", false},          // the game's ui, not ours
        {"platform/ui/image.h", "platform/render/material.h", true},
        {"platform/store/settings_store.cpp", "sqlite3.h", true},
        {"platform/core/scene.cpp", "sqlite3.h", false},  // only the store wraps SQLite
        {"platform/physics/ray_test.cpp", "btBulletCollisionCommon.h", true},
        {"platform/nav/nav_mesh.cpp", "DetourNavMesh.h", true},
        {"platform/text/utf8.cpp", "unicode/utf8.h", true},
        {"state/t_money.cpp", "platform/store/settings_store.h", true},
        {"state/t_money.cpp", "client/text.h", false},         // game code into the client
        {"vehicle/car.cpp", "LinearMath/btVector3.h", false},  // a library outside its folder
        {"vehicle/car.cpp", "SDL2/SDL.h", false},
        {"garage/paint.cpp", "unicode/uchar.h", false},
        {"state/t_money.cpp", "garage/paint.h", false},  // state is what others build on
        {"garage/paint.cpp", "state/t_money.h", true},
        {"content/city.cpp", "police/police_car.h", true},
        {"client/text.cpp", "SDL2/SDL_ttf.h", true},
        {"client/text.cpp", "unicode/utf8.h", false},
        {"client/game.cpp", "content/scenes.h", false},
        {"content/city.cpp", "app/runner.h", false},  // nothing includes the app
        {"client/client.cpp", "app/session.h", false},
        {"app/main.cpp", "client/client.h", true},
        {"app/main.cpp", "app/runner.h", true},
        {"tests/app/runner_test.cpp", "app/runner.h", true},  // tests stand outside the layers
    };
    for (const auto& c : cases) {
        // The optional is dereferenced for the failure message only when it is set, so a row that
        // was wrongly allowed prints just the pair.
        const auto why = Forbidden(c.file, c.include);
        EXPECT_EQ(!why, c.allowed) << c.file << " -> " << c.include << (why ? ": " + *why : "");
    }
}

TEST(Layering, SaysWhatALayerMayUse) {
    // The whole text is compared, including the order of the allowed folders, so giving
    // platform/core another dependency means updating this string too.
    EXPECT_EQ(Forbidden("platform/core/log.cpp", "state/t_money.h"),
              "platform/core/ may not use state/ (it may use: platform/device, platform/math, platform/store, "
              "platform/text)");
    EXPECT_EQ(Forbidden("content/city.cpp", "app/runner.h"), "app/ is the top: nothing includes it");
}

}  // namespace
}  // namespace carpark::layering
