#pragma once
// Per-frame input as the host supplies it: keys, touches, named axes, mouse and cursor state.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

enum class Key {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    LeftAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
};

// Names as written in play scripts: "Escape", "E", "Space", "UpArrow", "1" for Alpha1 (any case).
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;
};

enum class CursorLockMode { None, Locked, Confined };

// A handful of named values, looked up by name several times a step: a flat list (a string
// compares lengths first, so most names are told apart at once).
class NamedValues {
public:
    const float* Find(std::string_view name) const {
        for (const auto& [key, value] : values_)
            if (key == name) return &value;
        return nullptr;
    }
    // Sets `name`, which joins the list when it is new.
    void Set(std::string_view name, float value) {
        if (float* found = FindOwn(name))
            *found = value;
        else
            values_.emplace_back(std::string(name), value);
    }
    // Adds to `name`; a new one starts at `value` itself.
    void Add(std::string_view name, float value) {
        if (float* found = FindOwn(name))
            *found += value;
        else
            values_.emplace_back(std::string(name), value);
    }
    bool empty() const { return values_.empty(); }
    void clear() { values_.clear(); }  // keeps the room for the next frame's

private:
    float* FindOwn(std::string_view name) { return const_cast<float*>(Find(name)); }
    std::vector<std::pair<std::string, float>> values_;
};

class Input {
public:
    // What behaviours read.
    // While the scene is suspended (it is being left) every one of these reads as idle.
    bool GetKeyDown(Key k) const { return !suspended_ && down_.count(k) > 0; }
    bool GetKeyUp(Key k) const { return !suspended_ && up_.count(k) > 0; }
    bool GetKey(Key k) const { return !suspended_ && (held_.count(k) > 0 || down_.count(k) > 0); }
    // The host's value of a named axis plus the on-screen controls' share (see AddOnScreenAxis).
    float GetAxis(std::string_view name) const;
    const std::vector<Touch>& Touches() const { return suspended_ ? kNoTouches : touches_; }
    int TouchCount() const { return static_cast<int>(Touches().size()); }
    // The finger's touch this frame while it is still down (not ended or cancelled), else null.
    const Touch* HeldTouch(int fingerId) const {
        for (const Touch& t : Touches())
            if (t.fingerId == fingerId)
                return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled ? nullptr : &t;
        return nullptr;
    }
    bool GetMouseButtonDown(int b) const { return !suspended_ && b >= 0 && b < 3 && mouseDown_[b]; }
    bool GetMouseButton(int b) const { return !suspended_ && b >= 0 && b < 3 && (mouseHeld_[b] || mouseDown_[b]); }
    bool GetMouseButtonUp(int b) const { return !suspended_ && b >= 0 && b < 3 && mouseUp_[b]; }
    bool suspended() const { return suspended_; }
    Vector2 MousePosition() const { return mousePosition_; }

    CursorLockMode cursorLock = CursorLockMode::None;
    bool cursorVisible = true;
    // The screen's size in pixels, in which touch positions are given (on-screen joysticks map
    // touches to their rectangles with it); the window sets its own.
    Vector2 screenSize{1280, 720};

    // What the host (runner or window) supplies; applied at the start of the next frame.
    void PressKey(Key k) { pendingDown_.insert(k); }  // goes down for one frame
    void HoldKey(Key k, bool held);                   // stays down until released
    void SetAxis(std::string_view name, float value) { axes_.Set(name, value); }
    // Touch positions are screen pixels from the bottom left, y up.
    // Every touch of the next frame, for a source that gives them all each frame (the window).
    void SetTouches(std::vector<Touch> touches) { pendingTouches_ = std::move(touches); }
    // One finger's event, for a source that gives fingers one at a time (play scripts): the delta
    // is measured from the finger's last position (zero when it begins), and a finger that began
    // or moved stays on the screen, stationary, in later frames until it ends or is cancelled.
    // These fingers come after those of SetTouches.
    void PutTouch(int fingerId, TouchPhase phase, Vector2 position);
    // Where a finger given by PutTouch is now (its latest event's position), while it is down.
    std::optional<Vector2> PutFingerPosition(int fingerId) const;
    void SetMouse(Vector2 position, int button, bool held);
    // Applies what was supplied; a suspended frame keeps it all (held keys stay held) but shows
    // none of it to the scene.
    void BeginFrame(bool suspended = false);

    // What the game's on-screen controls add to a named axis this frame (a held pedal gives
    // "Vertical" 1), so that every reader of the axis sees them as it sees the keys. They are
    // given after BeginFrame, which clears them; while an axis has a share, the host's value and
    // the share together are held to -1..1 (a key and a pedal at once drive as one).
    void AddOnScreenAxis(std::string_view name, float value);

private:
    static inline const std::vector<Touch> kNoTouches;
    bool suspended_ = false;
    std::set<Key> down_, up_, held_, pendingDown_, pendingUp_, pendingHeld_;
    NamedValues axes_;
    NamedValues onScreenAxes_;
    std::vector<Touch> touches_, pendingTouches_;
    // Fingers given by PutTouch: each costs the same however many are down at once.
    std::optional<Vector2> HeldPosition(int fingerId) const;
    std::vector<Touch> pendingPut_;                     // events for the next frame, in the order given
    std::unordered_map<int, size_t> pendingIndex_;      // finger id: its event in pendingPut_
    std::vector<std::pair<int, Vector2>> heldFingers_;  // still down, by finger id: last position
    bool mouseDown_[3] = {}, mouseUp_[3] = {}, mouseHeld_[3] = {}, pendingMouse_[3] = {};
    Vector2 mousePosition_, pendingMousePosition_;
};

}  // namespace carpark
