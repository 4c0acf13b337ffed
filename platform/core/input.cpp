/*
 * Collects what the host supplies between frames in pending members and turns it into one frame's
 * readable state in BeginFrame. Keys and mouse buttons get down and up edges by comparing the
 * pending state with the last frame's, while touches are merged from whole lists and from
 * single-finger events. Host axis values take effect at once and stay until set again; on-screen
 * shares last until the next BeginFrame. Key names are translated both ways by a table plus ranges
 * for letters and digits.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace carpark {

namespace {
struct KeyEntry {
    Key key;
    std::string_view name;
};
// Letters and digits are absent because both lookups work them out from their place in the enum.
constexpr std::array kKeys{
    KeyEntry{Key::Escape, "Escape"},
    KeyEntry{Key::Space, "Space"},
    KeyEntry{Key::Return, "Return"},
    KeyEntry{Key::Backspace, "Backspace"},
    KeyEntry{Key::Tab, "Tab"},
    KeyEntry{Key::LeftShift, "LeftShift"},
    KeyEntry{Key::RightShift, "RightShift"},
    KeyEntry{Key::LeftControl, "LeftControl"},
    KeyEntry{Key::LeftAlt, "LeftAlt"},
    KeyEntry{Key::UpArrow, "UpArrow"},
    KeyEntry{Key::DownArrow, "DownArrow"},
    KeyEntry{Key::LeftArrow, "LeftArrow"},
    KeyEntry{Key::RightArrow, "RightArrow"},
};

bool SameNoCase(std::string_view a, std::string_view b) {
    // The casts matter: tolower is undefined for a negative char, which a non-ASCII byte can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // Needs A to Z, and likewise Alpha0 to Alpha9, to stay consecutive in the enum: "e" gives
        // A + 4, which is E.
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - '0'));
    }
    if (SameNoCase(name, "Esc")) return Key::Escape;
    if (SameNoCase(name, "Enter")) return Key::Return;
    for (const auto& e : kKeys)
        if (SameNoCase(name, e.name)) return e.key;
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    // Static, so the views returned stay valid after the call.
    static const std::array<std::string, 26> letters = [] {
        std::array<std::string, 26> a;
        for (int i = 0; i < 26; ++i) a[i] = std::string(1, static_cast<char>('A' + i));
        return a;
    }();
    static const std::array<std::string, 10> digits = [] {
        std::array<std::string, 10> a;
        for (int i = 0; i < 10; ++i) a[i] = "Alpha" + std::to_string(i);
        return a;
    }();
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) return letters[k - static_cast<int>(Key::A)];
    if (k >= static_cast<int>(Key::Alpha0) && k <= static_cast<int>(Key::Alpha9))
        return digits[k - static_cast<int>(Key::Alpha0)];
    for (const auto& e : kKeys)
        if (e.key == key) return e.name;
    return "None";
}

float Input::GetAxis(std::string_view name) const {
    if (suspended_) return 0;
    const float* set = axes_.Find(name);
    float host = set ? *set : 0.0f;
    // Without a share the host's value goes out unclamped. With one, a key at 1 and a pedal at 1
    // give 1, and a key at -1 against a pedal at 1 gives 0.
    if (onScreenAxes_.empty()) return host;  // no on-screen control held: most frames
    const float* share = onScreenAxes_.Find(name);
    return share ? std::clamp(host + *share, -1.0f, 1.0f) : host;
}

void Input::AddOnScreenAxis(std::string_view name, float value) { onScreenAxes_.Add(name, value); }

void Input::HoldKey(Key k, bool held) {
    if (held) {
        // Entered as down as well as held, so a key released again before the next frame still
        // shows its press.
        pendingDown_.insert(k);
        pendingHeld_.insert(k);
    } else {
        pendingHeld_.erase(k);
        pendingUp_.insert(k);
    }
}

void Input::SetMouse(Vector2 position, int button, bool held) {
    pendingMousePosition_ = position;
    // Any other button number moves only the pointer.
    if (button >= 0 && button < 3) pendingMouse_[button] = held;
}

std::optional<Vector2> Input::HeldPosition(int fingerId) const {
    // The binary search relies on BeginFrame keeping the list sorted by finger id.
    auto it = std::lower_bound(heldFingers_.begin(), heldFingers_.end(), fingerId,
                               [](const std::pair<int, Vector2>& f, int id) { return f.first < id; });
    if (it == heldFingers_.end() || it->first != fingerId) return std::nullopt;
    return it->second;
}

void Input::PutTouch(int fingerId, TouchPhase phase, Vector2 position) {
    // Maps a new finger to the slot its event is about to take at the end of pendingPut_; a known
    // finger keeps its slot, and its event is rewritten there.
    auto [slot, first] = pendingIndex_.try_emplace(fingerId, pendingPut_.size());
    Touch* pending = first ? nullptr : &pendingPut_[slot->second];
    Vector2 last = pending ? pending->position : HeldPosition(fingerId).value_or(position);
    Touch touch{fingerId, phase, position, phase == TouchPhase::Began ? Vector2{} : position - last};
    // Two events of one finger before a frame land as one: the later phase and the movement of
    // both, except that a finger which has just begun and is still down lands as begun.
    if (pending) {
        // A finger last at x 100 that moves to 110 and then 125 before the frame lands as one move
        // of 10 + 15 = 25.
        touch.deltaPosition = pending->deltaPosition + touch.deltaPosition;
        if (pending->phase == TouchPhase::Began && phase != TouchPhase::Ended && phase != TouchPhase::Cancelled)
            touch.phase = TouchPhase::Began;
        if (touch.phase == TouchPhase::Began) touch.deltaPosition = {};
        *pending = touch;
    } else {
        pendingPut_.push_back(touch);
    }
}

std::optional<Vector2> Input::PutFingerPosition(int fingerId) const {
    // The pending event wins over the held list, which still shows a finger that has ended until
    // the next BeginFrame.
    if (auto slot = pendingIndex_.find(fingerId); slot != pendingIndex_.end()) {
        const Touch& pending = pendingPut_[slot->second];
        if (pending.phase == TouchPhase::Ended || pending.phase == TouchPhase::Cancelled) return std::nullopt;
        return pending.position;
    }
    return HeldPosition(fingerId);
}

void Input::BeginFrame(bool suspended) {
    suspended_ = suspended;
    if (!onScreenAxes_.empty()) onScreenAxes_.clear();
    // A key pressed for one frame is released at the start of the following one. Most frames
    // have no key at all: the sets are left alone then, and a held set is copied only when it
    // changed (a copy makes its nodes anew).
    if (!up_.empty() || !pendingUp_.empty()) {
        up_ = std::move(pendingUp_);
        pendingUp_.clear();
    }
    // Has to run before down_ and held_ are replaced, as it reads the last frame's. A PressKey key
    // is down in one frame, up in the next and idle after that. Held keys are left out, since
    // HoldKey reports their release itself.
    for (Key k : down_)
        if (!pendingHeld_.count(k) && !held_.count(k)) up_.insert(k);
    if (!down_.empty() || !pendingDown_.empty()) {
        // The clear afterwards is needed because a moved-from set may hold anything.
        down_ = std::move(pendingDown_);
        pendingDown_.clear();
    }
    if (held_ != pendingHeld_) held_ = pendingHeld_;
    // Most frames no finger is down and none was given: there are no touches to make.
    if (pendingTouches_.empty() && pendingPut_.empty() && heldFingers_.empty()) {
        touches_.clear();
    } else {
        touches_ = std::move(pendingTouches_);
        pendingTouches_.clear();
        // The put fingers' events in the order given, then, by id, those still down that were given
        // none this frame, holding still.
        touches_.insert(touches_.end(), pendingPut_.begin(), pendingPut_.end());
        size_t still = 0;
        for (const auto& finger : heldFingers_) {
            if (pendingIndex_.count(finger.first)) continue;
            touches_.push_back({finger.first, TouchPhase::Stationary, finger.second, {}});
            // Fingers without an event are packed to the front in their old order, so this part
            // stays sorted. Those with an event are left out here and join again below if still
            // down.
            heldFingers_[still++] = finger;
        }
        heldFingers_.resize(still);
        for (const Touch& t : pendingPut_)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
                heldFingers_.emplace_back(t.fingerId, t.position);
        auto byId = [](const std::pair<int, Vector2>& a, const std::pair<int, Vector2>& b) {
            return a.first < b.first;
        };
        // Only the newly added tail needs sorting before the merge: with 1 and 4 holding still and
        // 2 given, 1 4 | 2 becomes 1 2 4.
        std::sort(heldFingers_.begin() + static_cast<std::ptrdiff_t>(still), heldFingers_.end(), byId);
        std::inplace_merge(heldFingers_.begin(), heldFingers_.begin() + static_cast<std::ptrdiff_t>(still),
                           heldFingers_.end(), byId);
        pendingPut_.clear();
    }
    // Goes together with pendingPut_, since its values are positions in that list.
    if (!pendingIndex_.empty()) pendingIndex_.clear();  // clearing costs its buckets even when empty
    for (int b = 0; b < 3; ++b) {
        // Both edges compare with the last frame's mouseHeld_, so it is updated last. Only the
        // latest state counts: a press and release between two frames leaves no edge.
        mouseDown_[b] = pendingMouse_[b] && !mouseHeld_[b];
        mouseUp_[b] = !pendingMouse_[b] && mouseHeld_[b];
        mouseHeld_[b] = pendingMouse_[b];
    }
    mousePosition_ = pendingMousePosition_;
}

}  // namespace carpark
