#pragma once
// A scene's interface layout as a table: each slot places one object, named by its path below the
// canvas, in reference pixels of the 1280x720 canvas (see platform/ui/rect_transform.h).
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/math/color.h"
#include "platform/ui/rect_transform.h"

namespace carpark {

// The interface's colours.
namespace ui_color {
inline constexpr Color ButtonFace{0.93f, 0.94f, 0.96f, 1};
inline constexpr Color Panel{0.96f, 0.96f, 0.97f, 0.92f};
inline constexpr Color Badge{0.85f, 0.22f, 0.18f, 0.9f};
inline constexpr Color Owned{0.20f, 0.62f, 0.32f, 0.9f};       // a badge that reads as good news
inline constexpr Color Shade{0.02f, 0.03f, 0.05f, 0.65f};      // behind a dialog: what is under stays visible
inline constexpr Color LightShade{0.02f, 0.03f, 0.05f, 0.3f};  // behind a dialog that works on the scene
inline constexpr Color Loading{0.06f, 0.07f, 0.09f, 1};        // loading screens hide the scene whole
inline constexpr Color MenuBackdrop{0.10f, 0.20f, 0.34f, 1};
inline constexpr Color LightText{0.96f, 0.97f, 1.0f, 1};       // text on the scene or a dark panel
inline constexpr Color Primary{0.13f, 0.45f, 0.86f, 1};        // the one main action of a screen
inline constexpr Color Card{0.11f, 0.13f, 0.18f, 1};           // a dialog over the backdrop
inline constexpr Color Secondary{0.07f, 0.09f, 0.13f, 0.72f};  // a button over a driving scene: dark glass
}  // namespace ui_color

struct Slot {
    std::string_view path;  // "GarageMenu/Buy"; empty for the canvas itself
    Vector2 at, offset, size;
    bool fill = false;  // fill the parent less `inset` on every side, in place of at/offset/size
    float inset = 0;
    std::optional<Color> image;  // gives the object an image of this colour (a panel's face)
    bool onTop = false;          // moved after its siblings, so it covers them when shown

    Slot& WithImage(Color c) {
        image = c;
        return *this;
    }
    Slot& OnTop() {
        onTop = true;
        return *this;
    }
};

// A slot as LayOut places it: anchor, pivot and corner `at`, moved by `offset` (y up), of `size`.
inline Slot Place(std::string_view path, Vector2 at, Vector2 offset, Vector2 size) {
    Slot s;
    s.path = path;
    s.at = at;
    s.offset = offset;
    s.size = size;
    return s;
}
inline Slot Fill(std::string_view path, float inset = 0) {
    Slot s;
    s.path = path;
    s.fill = true;
    s.inset = inset;
    return s;
}
// The canvas's own image, behind everything on it: a menu's backdrop.
inline Slot Backdrop(Color c) { return Fill("").WithImage(c); }
// A loading screen: the whole window, opaque, over everything else on its canvas.
inline Slot LoadingScreen(std::string_view path) { return Fill(path).WithImage(ui_color::Loading).OnTop(); }

// The object at `path` below `root` ("GarageMenu/Buy"; empty for root itself), or null.
SceneObject* FindPath(SceneObject& root, std::string_view path);

// Makes `canvas` an interface root (a Canvas and its RectTransform) and applies the slots; a path
// that names no object is logged as an error. Then every widget without an image gets a face
// and every text label without a place fills its parent (a caption fills its button).
void ApplyLayout(SceneObject& canvas, std::initializer_list<Slot> slots);

}  // namespace carpark
