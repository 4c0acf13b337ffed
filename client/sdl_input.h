#pragma once
// Turns SDL events into the engine's input, as a player gives it: keys, the mouse as touch 0
// while its button is held, the fingers of a touch screen as touches 1, 2, ..., W/A/S/D and the
// arrows as "Vertical" and "Horizontal", mouse motion as "Mouse X" and "Mouse Y", and the pointer
// on the interface: hover, clicks on the top-most widget under it, dragged sliders and typed
// text (a finger's tap clicks through the mouse events SDL makes of it). Every input that a play
// script can say is also handed to `record` as a script line.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "client/ui_renderer.h"
#include "platform/core/input.h"
#include "platform/ui/pointer_input.h"

union SDL_Event;

namespace carpark {
class Engine;
}

namespace carpark::client {

// The engine's key for an SDL key code, if the game knows it.
std::optional<Key> KeyForSdl(int keycode);

class SdlInput {
public:
    explicit SdlInput(Engine& engine);

    // `window` is the drawable size; `pixelsPerPoint` turns event coordinates into its pixels.
    void Handle(const SDL_Event& event, Vector2 window, float pixelsPerPoint);
    // Before each frame: hands what this frame's input adds up to the engine.
    void BeginFrame(Vector2 window);
    const PointerState& pointer() const { return pointer_.state(); }
    // The mouse on the interface; a play script's pointer commands work it too.
    PointerInput& pointerInput() { return pointer_; }

    std::function<void(const std::string&)> record;

private:
    void Record(const std::string& line) {
        if (record) record(line);
    }
    void Press(Vector2 at, Vector2 window, bool asTouch);
    void Release(Vector2 at, Vector2 window);
    void Finger(const SDL_Event& e, Vector2 window);
    // This frame's touches: the mouse's, then the fingers'; each also recorded as a script line.
    std::vector<Touch> Touches(Vector2 window);
    void RecordTouch(const Touch& t, Vector2 window);
    void Focus(SceneObject* field);
    void EndEdit();
    void Type(const std::string& text);
    void Backspace();

    Engine& engine_;
    PointerInput pointer_;
    std::string editText_;  // the focused field's text as typed so far
    Vector2 motion_;        // since the last frame, window pixels, y down
    // A touch screen's fingers by SDL's id, each with the game's finger id, window pixels, y down.
    struct FingerState {
        int id = 1;
        Vector2 at, moved;
        bool began = true;  // not yet given to the game as begun
        bool lifted = false;
    };
    std::map<int64_t, FingerState> fingers_;
    std::map<std::string, float, std::less<>> fedAxes_;  // what this source last gave each axis
    std::set<Key> heldKeys_;                             // keys this source holds down in the game
    std::set<int> heldScancodes_;  // from the events themselves, so pushed events drive as typed ones do
};

}  // namespace carpark::client
