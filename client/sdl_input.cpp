#include "client/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/text/text_quote.h"
#include "platform/text/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace carpark::client {

namespace {

// Mouse motion in window pixels to the axes' units, as the engine's default sensitivity gives.
constexpr float kMouseAxisPerPixel = 0.1f;

template <class W>
W* Accepting(SceneObject* o) {
    W* w = o ? o->Get<W>() : nullptr;
    return w && w->AcceptsPlayerInput() ? w : nullptr;
}

// Fingers on the screen itself: not the mouse made into a finger, nor a touchpad's fingers, whose
// positions are on the pad, not in the window.
bool OnScreen(SDL_TouchID device) {
    if (device == SDL_MOUSE_TOUCHID) return false;
    SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
    return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

}  // namespace

SdlInput::SdlInput(Engine& engine) : engine_(engine), pointer_(engine) {
    pointer_.onSliderDragged = [this](SceneObject& slider, float value) {
        Record("slider " + QuoteWord(slider.name()) + " " + FormatFloat(value));
    };
}

std::optional<Key> KeyForSdl(int keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (keycode - SDLK_0));
    switch (keycode) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        default: return std::nullopt;
    }
}

void SdlInput::Handle(const SDL_Event& e, Vector2 window, float pixelsPerPoint) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            Vector2 at{static_cast<float>(e.motion.x) * pixelsPerPoint,
                       static_cast<float>(e.motion.y) * pixelsPerPoint};
            Vector2 motion = Vector2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)} *
                             pixelsPerPoint;
            motion_ = motion_ + motion;
            pointer_.Move(at, window, motion);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            Vector2 at{static_cast<float>(e.button.x) * pixelsPerPoint,
                       static_cast<float>(e.button.y) * pixelsPerPoint};
            pointer_.Move(at, window);
            // A finger's tap comes as mouse events too: they click, and the finger is its own touch.
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Press(at, window, e.button.which != SDL_TOUCH_MOUSEID);
            else
                Release(at, window);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (OnScreen(e.tfinger.touchId)) Finger(e, window);
            break;
        case SDL_TEXTINPUT:
            if (pointer().focused) Type(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (down)
                heldScancodes_.insert(e.key.keysym.scancode);
            else
                heldScancodes_.erase(e.key.keysym.scancode);
            std::optional<Key> key = KeyForSdl(e.key.keysym.sym);
            if (!down) {
                // A key comes up for the game even when it went down before a field took the typing.
                if (key && heldKeys_.erase(*key)) engine_.input.HoldKey(*key, false);
                break;
            }
            if (pointer().focused) {
                // A field being typed into takes the keys; the game does not see them.
                if (e.key.keysym.sym == SDLK_BACKSPACE) Backspace();
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                    e.key.keysym.sym == SDLK_ESCAPE)
                    EndEdit();
                break;
            }
            if (!key || e.key.repeat) break;
            heldKeys_.insert(*key);
            engine_.input.HoldKey(*key, true);
            Record("key " + std::string(KeyName(*key)));
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && !pointer_.held())
                pointer_.Move({-1, -1}, window);  // off every widget
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys held when the window loses focus would never come up.
                for (Key k : heldKeys_) engine_.input.HoldKey(k, false);
                heldKeys_.clear();
                heldScancodes_.clear();
            }
            break;
        default: break;
    }
}

void SdlInput::Press(Vector2 at, Vector2 window, bool asTouch) {
    SceneObject* target = pointer_.Press(at, window, asTouch);
    if (pointer().focused && pointer().focused.get() != target) EndEdit();
    if (Accepting<InputField>(target) && !pointer().focused) Focus(target);
}

void SdlInput::Release(Vector2 at, Vector2 window) {
    SceneObject* clicked = pointer_.Release(at, window);
    if (Accepting<Button>(clicked)) Record("click " + QuoteWord(clicked->name()));
    // The toggle flips in the next frame: it is still as it was.
    if (Toggle* t = Accepting<Toggle>(clicked))
        Record("toggle " + QuoteWord(clicked->name()) + (t->isOn() ? " off" : " on"));
}

void SdlInput::Finger(const SDL_Event& e, Vector2 window) {
    Vector2 at{e.tfinger.x * window.x, e.tfinger.y * window.y};
    auto it = fingers_.find(e.tfinger.fingerId);
    if (it == fingers_.end()) {
        if (e.type != SDL_FINGERDOWN) return;
        // The lowest id no finger holds; 0 is the mouse's.
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; })) ++id;
        fingers_[e.tfinger.fingerId] = FingerState{id, at, {}, true, false};
        return;
    }
    FingerState& f = it->second;
    f.moved = f.moved + (at - f.at);
    f.at = at;
    // Lifted and down again before the game saw it end: it stays down.
    f.lifted = e.type == SDL_FINGERUP;
}

std::vector<Touch> SdlInput::Touches(Vector2 window) {
    // Positions from the bottom left, y up.
    auto up = [window](Vector2 p) { return Vector2{p.x, window.y - p.y}; };
    std::vector<Touch> touches;
    // The mouse as touch 0 while its button is held.
    if (std::optional<Touch> t = pointer_.FrameTouch(window)) touches.push_back(*t);
    // A finger that came and went between two frames begins in one and ends in the next.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        FingerState& f = it->second;
        Vector2 delta{f.moved.x, -f.moved.y};
        f.moved = {};
        bool ended = false;
        if (f.began) {
            touches.push_back({f.id, TouchPhase::Began, up(f.at), {}});
            f.began = false;
        } else if (f.lifted) {
            touches.push_back({f.id, TouchPhase::Ended, up(f.at), delta});
            ended = true;
        } else {
            bool still = delta.x == 0 && delta.y == 0;
            touches.push_back({f.id, still ? TouchPhase::Stationary : TouchPhase::Moved, up(f.at), delta});
        }
        it = ended ? fingers_.erase(it) : std::next(it);
    }
    for (const Touch& t : touches) RecordTouch(t, window);
    return touches;
}

void SdlInput::RecordTouch(const Touch& t, Vector2 window) {
    // A script's fingers stay down, still, by themselves; its screen is 1280x720.
    if (t.phase == TouchPhase::Stationary || window.x <= 0 || window.y <= 0) return;
    const char* phase = t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Moved ? "moved" : "ended";
    Vector2 at{t.position.x * 1280 / window.x, t.position.y * 720 / window.y};
    Record("touch " + std::to_string(t.fingerId) + " " + phase + " " + FormatFloat(std::round(at.x)) + " " +
           FormatFloat(std::round(at.y)));
}

void SdlInput::Focus(SceneObject* field) {
    pointer_.state().focused = Ref<SceneObject>(*field);
    editText_ = field->Get<InputField>()->text();
    SDL_StartTextInput();
}

void SdlInput::EndEdit() {
    SceneObject* o = pointer().focused.get();
    pointer_.state().focused = {};
    SDL_StopTextInput();
    InputField* f = o ? o->Get<InputField>() : nullptr;
    if (!f) return;
    // Always in quotes: the blanks at its ends, a '#' and a '"' stay the player's text.
    Record("type " + QuoteWord(o->name()) + " " + QuoteText(editText_));
    Ref<InputField> r(f);
    engine_.QueueInterfaceEvent([r] {
        if (r) r->onEndEdit.Invoke(r->text());
    });
}

void SdlInput::Type(const std::string& text) {
    SceneObject* o = pointer().focused.get();
    InputField* f = Accepting<InputField>(o);
    if (!f) return;
    // The field keeps the first characters up to its limit; so does what we remember.
    editText_ = f->Limit(editText_ + text);
    Ref<InputField> r(f);
    std::string now = editText_;
    engine_.QueueInterfaceEvent([r, now] {
        if (r) r->SetText(now);
    });
}

void SdlInput::Backspace() {
    if (editText_.empty()) return;
    // Back over one whole character: continuation bytes go with their lead byte.
    editText_.erase(Utf8LastCharStart(editText_));
    Type("");
}

void SdlInput::BeginFrame(Vector2 window) {
    Input& input = engine_.input;
    // Keys for driving, by where they sit on the keyboard.
    bool typing = static_cast<bool>(pointer().focused);
    auto held = [&](SDL_Scancode a, SDL_Scancode b) {
        return !typing && (heldScancodes_.count(a) > 0 || heldScancodes_.count(b) > 0);
    };
    float vertical = static_cast<float>(held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) -
                     static_cast<float>(held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN));
    float horizontal = static_cast<float>(held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) -
                       static_cast<float>(held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT));
    const std::pair<const char*, float> axes[] = {{"Vertical", vertical},
                                                  {"Horizontal", horizontal},
                                                  {"Mouse X", motion_.x * kMouseAxisPerPixel},
                                                  {"Mouse Y", 0.0f - motion_.y * kMouseAxisPerPixel}};  // never -0
    // An axis changes only when the player changes it, so an axis a script holds stays held.
    for (auto [name, value] : axes) {
        auto it = fedAxes_.find(name);
        if (it == fedAxes_.end() ? value == 0 : it->second == value) continue;
        fedAxes_[name] = value;
        input.SetAxis(name, value);
        Record("axis " + QuoteWord(name) + " " + FormatFloat(value));
    }

    input.screenSize = window;  // the on-screen controls place touches in their rectangles by it
    input.SetTouches(Touches(window));
    Vector2 mouse = pointer_.position();
    input.SetMouse({mouse.x, window.y - mouse.y}, 0, pointer_.held());
    motion_ = {};

    // The game decides the cursor.
    bool locked = input.cursorLock == CursorLockMode::Locked;
    if (static_cast<bool>(SDL_GetRelativeMouseMode()) != locked)
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    int shown = input.cursorVisible && !locked ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != shown) SDL_ShowCursor(shown);
}

}  // namespace carpark::client
