#include "app/play_script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <utility>
#include <variant>

#include "app/widget_kind.h"
#include "platform/core/engine.h"
#include "platform/text/text_quote.h"
#include "platform/math/numbers.h"
#include "platform/packages/color_picker.h"
#include "platform/packages/joystick.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/line_renderer.h"
#include "platform/store/entry_text.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"

namespace carpark {

namespace {

using Action = std::function<void(ScriptPlayer&)>;

constexpr std::string_view kSpaces = " \t\v\f";
constexpr const char* kFloat = "a finite 32-bit number";
// The longest waits a script may ask for; a longer one is a mistake that would never end: eleven
// days, and a day of frames at the highest frame rate.
constexpr double kMaxWaitSeconds = 1'000'000;
constexpr long long kMaxWaitFrames = 100'000'000;

// The arguments of one line, read left to right into typed values. The first problem is kept and
// later reads give empty values, so a command reads all it needs and the caller checks once.
class Args {
public:
    Args(std::string_view command, std::string_view usage, std::string_view text)
        : command_(command), usage_(usage), text_(text) {}

    // The next word; a missing one is a usage error. A word in double quotes may hold blanks, '#'
    // and QuoteText's escapes (an object or axis named "Mouse X").
    std::string Word() {
        Skip();
        if (!text_.empty() && text_[0] == '"') return Quoted();
        size_t end = std::min(text_.find_first_of(kSpaces), text_.size());
        if (end == 0) {
            FailUsage();
            return {};
        }
        std::string word(text_.substr(0, end));
        text_.remove_prefix(end);
        return word;
    }

    // The text in double quotes at the front, which ends there or at a blank.
    std::string Quoted() {
        std::string why;
        std::optional<std::string> text = UnquoteText(&text_, &why);
        if (text && !text_.empty() && kSpaces.find(text_[0]) == std::string_view::npos)
            why = "the closing double quote is followed by '" +
                  EchoText(text_.substr(0, text_.find_first_of(kSpaces))) + "'";
        else if (text)
            return *text;
        Fail(std::string(command_) + ": " + why);
        text_ = {};
        return {};
    }

    // The rest of the line: in double quotes as written there, else without its outer spaces (may
    // be empty).
    std::string Text() {
        Skip();
        return !text_.empty() && text_[0] == '"' ? Quoted() : Rest();
    }

    // Takes the next word when it is `word`.
    bool Take(std::string_view word) {
        Skip();
        size_t end = std::min(text_.find_first_of(kSpaces), text_.size());
        if (text_.substr(0, end) != word) return false;
        text_.remove_prefix(end);
        return true;
    }

    // The rest of the line without its outer spaces; may be empty.
    std::string Rest() {
        Skip();
        std::string rest(text_.substr(0, text_.find_last_not_of(kSpaces) + 1));
        text_ = {};
        return rest;
    }

    template <class T>
    T Number(std::string_view what, T min = std::numeric_limits<T>::lowest(), T max = std::numeric_limits<T>::max()) {
        std::string word = Word();
        std::optional<T> value = ParseNumber<T>(word);
        if (value && *value >= min && *value <= max) return *value;
        Fail(word, what);
        return T{};
    }

    // One of a few words, each standing for a value.
    template <class T>
    T Choice(std::initializer_list<std::pair<std::string_view, T>> choices) {
        std::string word = Word();
        std::string names;
        size_t i = 0;
        for (const auto& [name, value] : choices) {
            if (word == name) return value;
            if (i > 0) names += i + 1 == choices.size() ? " or " : ", ";
            names += name;
            ++i;
        }
        Fail(word, names);
        return T{};
    }

    // An object by name, or "tag:TAG".
    std::string Selector() {
        std::string word = Word();
        if (word == "tag:") Fail(std::string(command_) + " needs a tag after tag:");
        return word;
    }

    bool More() {
        Skip();
        return !text_.empty();
    }
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }
    void FailUsage() { Fail("usage: " + std::string(command_) + (usage_.empty() ? "" : " ") + std::string(usage_)); }
    void Fail(const std::string& word, std::string_view what) {
        Fail(std::string(command_) + " takes " + std::string(what) + ", not '" + EchoText(word) + "'");
    }
    const std::string& error() const { return error_; }

private:
    void Skip() { text_.remove_prefix(std::min(text_.find_first_not_of(kSpaces), text_.size())); }

    std::string_view command_, usage_, text_;
    std::string error_;
};

// The first W on an active object named `name` that `usable` accepts.
template <class W, class F>
W* FindNamed(Engine& engine, const std::string& name, F usable) {
    for (W* w : engine.FindAll<W>())
        if (w->object().name() == name && usable(*w)) return w;
    return nullptr;
}

template <class W>
W* FindWidget(Engine& engine, const std::string& name) {
    return FindNamed<W>(engine, name, [](const W& w) { return w.interactable; });
}

template <class W>
W* FindEnabled(Engine& engine, const std::string& name) {
    return FindNamed<W>(engine, name, [](const W& w) { return w.isActiveAndEnabled(); });
}

// Sets a widget through the interface queue, as the player's own touch would.
template <class W, class F>
void Operate(ScriptPlayer& p, const char* kind, const std::string& name, F&& operate) {
    W* widget = FindWidget<W>(p.engine(), name);
    if (!widget) return p.Warn("no active, interactable " + std::string(kind) + " named \"" + EchoText(name) + "\"");
    p.engine().QueueInterfaceEvent([target = Ref<W>(widget), operate = std::forward<F>(operate)] {
        if (target) operate(*target);
    });
}

// An object by name, or with "tag:TAG" the first active object with that tag.
SceneObject* Select(ScriptPlayer& p, const std::string& selector) {
    SceneObject* o = selector.rfind("tag:", 0) == 0 ? p.engine().FindWithTag(selector.substr(4))
                                                    : p.engine().Find(selector);
    if (!o) p.Warn("no active object for \"" + EchoText(selector) + "\"");
    return o;
}

void StopBody(SceneObject& o) {
    if (auto* body = o.Get<Rigidbody>()) {
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
}

// "(x,y,z)" with two decimals.
std::string PointText(Vector3 v) {
    return "(" + FormatFixed(v.x, 2) + "," + FormatFixed(v.y, 2) + "," + FormatFixed(v.z, 2) + ")";
}

void DumpObject(std::ostream& out, const SceneObject& o, int depth, Vector2 window) {
    out << std::string(depth * 2, ' ') << o.name() << " tag=" << o.tag() << ' '
        << (o.activeSelf() ? "active" : "inactive") << " pos=" << PointText(o.transform().Position());
    if (const auto* line = o.Get<LineRenderer>()) {
        out << " points=";
        for (Vector3 q : line->positions) out << PointText(q);
    }
    if (const auto* label = o.Get<TextLabel>()) out << " text=" << QuoteText(label->text);
    if (const auto* group = o.Get<CanvasGroup>()) out << " alpha=" << FormatFixed(group->alpha, 2);
    if (std::string_view kind = WidgetKind(o); !kind.empty())
        out << " widget=" << kind << " interactable=" << (WidgetInteractable(o) ? 1 : 0);
    if (std::string rect = RectText(o, window); !rect.empty()) out << ' ' << rect;
    if (const auto* r = o.Get<MeshRenderer>(); r && r->material)
        out << " color=#" << ColorToHexRGBA(r->material->color);
    out << '\n';
    for (const Transform* c : o.transform().children())
        if (!c->object().destroying()) DumpObject(out, c->object(), depth + 1, window);
}

void Dump(ScriptPlayer& p) {
    p.out() << p.Now() << " dump " << p.engine().ActiveSceneName() << '\n';
    for (const auto& o : p.engine().objects())
        if (!o->parent() && !o->destroying()) DumpObject(p.out(), *o, 1, p.window());
}

// The object a player would look for under a name: the first active one, else any (which then is
// not shown); none when nothing has that name.
SceneObject* Named(Engine& engine, const std::string& name) {
    if (SceneObject* o = engine.Find(name)) return o;
    for (const auto& o : engine.objects())
        if (o->name() == name && !o->destroying()) return o.get();
    return nullptr;
}

void PrintReach(ScriptPlayer& p, const std::string& name) {
    SceneObject* o = Named(p.engine(), name);
    if (!o) return p.Warn("no object named \"" + EchoText(name) + "\"");
    p.Warn("reach " + EchoText(name) + " " + ReachText(ReachOf(p.engine(), *o, p.window())));
}

// A press at fractions `from` of the widget's rectangle (from its bottom left), moved to `to` over
// a few frames when given, and let go, through the pointer a player's mouse works.
void Drag(ScriptPlayer& p, const std::string& name, Vector2 from, std::optional<Vector2> to) {
    SceneObject* o = p.engine().Find(name);
    std::optional<Rect> rect = o ? WindowRect(*o, p.window()) : std::nullopt;
    if (!rect) return p.Warn("no active interface object named \"" + EchoText(name) + "\"");
    // A rectangle holds its left and top edges but not its right and bottom ones: a fraction on
    // the far edge is taken a hundredth of a pixel inside, so 0 and 1 both press the widget.
    auto along = [](float lo, float size, float f) {
        float v = lo + f * size;
        return f >= 0 && f <= 1 ? std::min(v, lo + size - 0.01f) : v;
    };
    auto at = [r = *rect, along](Vector2 f) {
        return Vector2{along(r.x, r.width, f.x), along(r.y, r.height, 1 - f.y)};
    };
    const Vector2 start = at(from), end = at(to.value_or(from));
    if (SceneObject* hit = WidgetAt(p.engine(), start, p.window()); !hit || !IsWithin(*hit, *o))
        p.Warn("drag " + EchoText(name) + " presses " + (hit ? hit->name() : std::string("nothing that reacts")));
    constexpr int kMoveFrames = 5;  // a finger's drag crosses the widget over a few frames
    std::vector<std::function<void(ScriptPlayer&)>> steps;
    steps.push_back([start](ScriptPlayer& q) {
        q.pointer().Move(start, q.window());
        q.pointer().Press(start, q.window());
    });
    if (to)
        for (int i = 1; i <= kMoveFrames; ++i)
            steps.push_back([start, end, f = static_cast<float>(i) / kMoveFrames](ScriptPlayer& q) {
                q.pointer().Move(start + (end - start) * f, q.window());
            });
    steps.push_back([end](ScriptPlayer& q) { q.pointer().Release(end, q.window()); });
    p.Spread(std::move(steps));
}

void PrintPrefs(ScriptPlayer& p) {
    p.out() << p.Now() << " prefs\n";
    for (const auto& e : p.engine().prefs().All()) p.out() << "  " << FormatEntry(e) << '\n';
}

// The play-script commands: name, arguments as the usage shows them, whether the command gives
// input, and how its arguments are read into the action that runs it.
struct CommandRow {
    std::string_view name;
    std::string_view usage;
    bool input;
    Action (*read)(Args&);
    bool setup = false;  // describes the device: at the script's head it holds from the first frame
};

const CommandRow kCommands[] = {
    {"wait", "SECONDS", false,
     [](Args& a) -> Action {
         double seconds = a.Number<double>("seconds from 0 to 1000000", 0.0, kMaxWaitSeconds);
         return [seconds](ScriptPlayer& p) { p.WaitSeconds(seconds); };
     }},
    {"frames", "N", false,
     [](Args& a) -> Action {
         long long count = a.Number<long long>("a count from 0 to 100000000", 0, kMaxWaitFrames);
         return [count](ScriptPlayer& p) { p.WaitFrames(count); };
     }},
    {"key", "NAME", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         std::optional<Key> key = KeyFromName(name);
         if (!key && a.error().empty()) a.Fail("unknown key '" + EchoText(name) + "'");
         return [key = key.value_or(Key::None)](ScriptPlayer& p) { p.engine().input.PressKey(key); };
     }},
    {"click", "NAME", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         return [name](ScriptPlayer& p) {
             // A click lands where a player's finger would: on the button's centre, if nothing covers it.
             if (Button* b = FindWidget<Button>(p.engine(), name);
                 b && !PlayerCanClick(p.engine(), b->object(), p.window()))
                 return p.Warn("button \"" + EchoText(name) +
                               "\" is covered or off screen where a player would click it");
             Operate<Button>(p, "button", name, [](Button& b) { ClickObject(b.object()); });
         };
     }},
    {"toggle", "NAME on|off", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         bool on = a.Choice<bool>({{"on", true}, {"off", false}});
         return [name, on](ScriptPlayer& p) { Operate<Toggle>(p, "toggle", name, [on](Toggle& t) { t.SetIsOn(on); }); };
     }},
    {"slider", "NAME VALUE", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         float value = a.Number<float>(kFloat);
         return [name, value](ScriptPlayer& p) {
             Operate<Slider>(p, "slider", name, [value](Slider& s) { s.SetValue(value); });
         };
     }},
    {"type", "NAME TEXT", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         // In double quotes the text keeps the blanks at its ends, as a player may type them.
         std::string text = a.Text();
         return [name, text](ScriptPlayer& p) {
             Operate<InputField>(p, "input field", name, [text](InputField& f) {
                 f.SetText(text);
                 f.onEndEdit.Invoke(f.text());
             });
         };
     }},
    {"axis", "NAME VALUE", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         float value = a.Number<float>(kFloat);
         return [name, value](ScriptPlayer& p) { p.engine().input.SetAxis(name, value); };
     }},
    {"network", "none|carrier|lan", false,
     [](Args& a) -> Action {
         NetworkReachability reach = a.Choice<NetworkReachability>({
             {"none", NetworkReachability::NotReachable},
             {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
             {"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
         });
         return [reach](ScriptPlayer& p) { p.engine().device.OverrideReachability(reach); };
     },
     true},
    // Puts an object at a position (and yaw), or at another object's position, at rest.
    {"place", "SELECTOR X Y Z [YAW] | SELECTOR at NAME", false,
     [](Args& a) -> Action {
         std::string who = a.Selector();
         if (a.Take("at")) {
             std::string where = a.Selector();
             return [who, where](ScriptPlayer& p) {
                 SceneObject* o = Select(p, who);
                 SceneObject* target = o ? Select(p, where) : nullptr;
                 if (!target) return;
                 o->transform().SetPosition(target->transform().Position());
                 StopBody(*o);
             };
         }
         const char* what = "finite 32-bit numbers for X Y Z [YAW]";
         float x = a.Number<float>(what);
         float y = a.Number<float>(what);
         float z = a.Number<float>(what);
         std::optional<float> yaw;
         if (a.More()) yaw = a.Number<float>(what);
         return [who, position = Vector3{x, y, z}, yaw](ScriptPlayer& p) {
             SceneObject* o = Select(p, who);
             if (!o) return;
             o->transform().SetPosition(position);
             if (yaw) o->transform().SetRotation(Quaternion::Euler(0, *yaw, 0));
             StopBody(*o);
         };
     }},
    // A finger on the screen, in pixels of the 1280x720 screen from the bottom left, y up; a finger
    // that began or moved stays down, still, until it ends or is cancelled. A finger that is down
    // may stay, end or be cancelled where it is, without X Y.
    {"touch", "ID began|moved X Y, or ID stationary|ended|cancelled [X Y]", true,
     [](Args& a) -> Action {
         int id = a.Number<int>("a finger id >= 0", 0);
         TouchPhase phase = a.Choice<TouchPhase>({{"began", TouchPhase::Began},
                                                  {"moved", TouchPhase::Moved},
                                                  {"stationary", TouchPhase::Stationary},
                                                  {"ended", TouchPhase::Ended},
                                                  {"cancelled", TouchPhase::Cancelled}});
         bool placed = phase == TouchPhase::Began || phase == TouchPhase::Moved || a.More();
         if (!placed)
             return [id, phase](ScriptPlayer& p) {
                 std::optional<Vector2> at = p.engine().input.PutFingerPosition(id);
                 if (!at) return p.Warn("no finger " + std::to_string(id) + " is down");
                 p.engine().input.PutTouch(id, phase, *at);
             };
         float x = a.Number<float>(kFloat);
         float y = a.Number<float>(kFloat);
         return [id, phase, at = Vector2{x, y}](ScriptPlayer& p) { p.engine().input.PutTouch(id, phase, at); };
     }},
    // Holds an on-screen joystick's deflection (each value -1..1) until the next `joystick` for it.
    {"joystick", "NAME H V", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         float h = a.Number<float>(kFloat);
         float v = a.Number<float>(kFloat);
         return [name, value = Vector2{h, v}](ScriptPlayer& p) {
             if (Joystick* stick = FindEnabled<Joystick>(p.engine(), name)) return stick->SetHeldInput(value);
             p.Warn("no active joystick named \"" + EchoText(name) + "\"");
         };
     }},
    // Sets a colour picker's colour as the player's drag would, notification included.
    {"color", "NAME R G B A", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         Color c;
         for (float* channel : {&c.r, &c.g, &c.b, &c.a}) *channel = a.Number<float>(kFloat);
         return [name, c](ScriptPlayer& p) {
             ColorPicker* picker = FindEnabled<ColorPicker>(p.engine(), name);
             if (!picker) return p.Warn("no active colour picker named \"" + EchoText(name) + "\"");
             p.engine().QueueInterfaceEvent([target = Ref<ColorPicker>(picker), c] {
                 if (target) target->DragColor(c);
             });
         };
     }},
    // Whether a player could click the widget now, and if not why; clicks nothing.
    {"reach", "NAME", false,
     [](Args& a) -> Action {
         std::string name = a.Word();
         return [name](ScriptPlayer& p) { PrintReach(p, name); };
     }},
    // A press at fractions FX FY of the widget's rectangle, dragged to FX2 FY2 when given.
    {"drag", "NAME FX FY [FX2 FY2]", true,
     [](Args& a) -> Action {
         std::string name = a.Word();
         const char* what = "finite 32-bit fractions FX FY [FX2 FY2]";
         Vector2 from{a.Number<float>(what), a.Number<float>(what)};
         std::optional<Vector2> to;
         if (a.More()) to = Vector2{a.Number<float>(what), a.Number<float>(what)};
         return [name, from, to](ScriptPlayer& p) { Drag(p, name, from, to); };
     }},
    {"dump", "", false, [](Args&) -> Action { return Dump; }},
    {"prefs", "", false, [](Args&) -> Action { return PrintPrefs; }},
};

const CommandRow* FindCommand(std::string_view name) {
    for (const CommandRow& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

// The next line of `text` (without its end: LF, CRLF or CR), taken off the front.
std::string_view NextLine(std::string_view& text) {
    size_t end = std::min(text.find_first_of("\r\n"), text.size());
    std::string_view line = text.substr(0, end);
    size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    text.remove_prefix(std::min(next, text.size()));
    return line;
}

// The line up to its comment: a '#' outside double quotes (where \" does not close them).
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (quoted && line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

// A script longer than this is no script (a device that never ends, a wrong file): it is refused
// as soon as this much is read, never held whole.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

bool ReadAtMost(std::istream& in, std::string* text, std::string* error) {
    std::string chunk(64 * 1024, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text->append(chunk.data(), static_cast<size_t>(in.gcount()));
        if (text->size() > kMaxScriptBytes) {
            *error = "it is longer than 16 MiB";
            return false;
        }
    }
    if (in.bad()) {
        *error = "read failed";
        return false;
    }
    return true;
}

// The text of a script file ("-": standard input); false with the reason when it cannot be read.
bool ReadScriptText(const std::string& path, std::string* text, std::string* error) {
    if (path == "-") return ReadAtMost(std::cin, text, error);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *error = "it is a folder";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = std::strerror(errno);
        return false;
    }
    return ReadAtMost(file, text, error);
}

}  // namespace

std::string EchoText(std::string_view text) {
    constexpr size_t kMaxWidth = 40;  // as printed: an escaped byte counts four, a character one
    std::string out;
    size_t width = 0;
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        const size_t length = Utf8Length(text);
        const bool escape = length == 0 || c < 0x20 || c == 0x7f;  // unseen or not text
        if (width + (escape ? 4 : 1) > kMaxWidth) return out + "...";
        if (escape) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
            width += 4;
            text.remove_prefix(1);
        } else {
            out += text.substr(0, length);
            width += 1;
            text.remove_prefix(length);
        }
    }
    return out;
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>* commands, std::string* error) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    for (int line = 1; !text.empty(); ++line) {
        std::string_view rest = NextLine(text);
        rest = WithoutComment(rest);
        Args words("", "", rest);
        if (!words.More()) continue;
        const std::string name = words.Word();
        const CommandRow* row = FindCommand(name);
        if (!row) {
            *error = "line " + std::to_string(line) + ": unknown command '" + EchoText(name) + "'";
            return false;
        }
        const std::string arguments = words.Rest();
        Args args(row->name, row->usage, arguments);
        Action run = row->read(args);
        if (args.More()) args.FailUsage();
        if (!args.error().empty()) {
            *error = "line " + std::to_string(line) + ": " + args.error();
            return false;
        }
        commands->push_back({line, row->input, std::move(run), row->setup});
    }
    return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptCommand>* commands, std::string* error) {
    std::string text, why;
    if (!ReadScriptText(path, &text, &why)) {
        *error = "cannot read script " + path + ": " + why;
        return false;
    }
    if (!ParseScript(text, commands, &why)) {
        *error = path + ": " + why;
        return false;
    }
    return true;
}

std::string TimeStamp(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    return buf;
}

ScriptPlayer::ScriptPlayer(Engine& engine, const std::vector<ScriptCommand>& script, std::ostream& out)
    : engine_(engine),
      script_(script),
      out_(out),
      ownPointer_(std::make_unique<PointerInput>(engine)),
      pointer_(ownPointer_.get()) {}

ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::SetWindow(Vector2 window) {
    window_ = window;
    engine_.input.screenSize = window;
}

void ScriptPlayer::Spread(std::vector<std::function<void(ScriptPlayer&)>> steps) {
    if (steps.empty()) return;
    auto first = std::move(steps.front());
    steps_.insert(steps_.end(), std::make_move_iterator(steps.begin() + 1), std::make_move_iterator(steps.end()));
    first(*this);
}

void ScriptPlayer::FeedOwnPointer() {
    if (pointer_ != ownPointer_.get()) return;
    std::optional<Touch> touch = ownPointer_->FrameTouch(window_);
    if (!touch && !pointerUsed_) return;
    pointerUsed_ = true;
    if (touch) engine_.input.SetTouches({*touch});
    Vector2 at = ownPointer_->position();
    engine_.input.SetMouse({at.x, window_.y - at.y}, 0, ownPointer_->held());
}

void ScriptPlayer::RunSetup() {
    while (next_ < script_.size() && script_[next_].setup) script_[next_++].run(*this);
}

void ScriptPlayer::RunDue() {
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        inputFrame_ = engine_.frame();
        step(*this);
    }
    while (!Waiting() && next_ < script_.size()) {
        const ScriptCommand& c = script_[next_++];
        if (c.input) inputFrame_ = engine_.frame();
        c.run(*this);
    }
    FeedOwnPointer();
}

bool ScriptPlayer::Finished() const { return next_ == script_.size() && !Waiting() && inputFrame_ != engine_.frame(); }

bool ScriptPlayer::Waiting() const {
    return !steps_.empty() || engine_.time.unscaledTime < waitUntil_ - Time::kEpsilon ||
           engine_.frame() < waitUntilFrame_;
}

void ScriptPlayer::WaitSeconds(double seconds) { waitUntil_ = engine_.time.unscaledTime + seconds; }
void ScriptPlayer::WaitFrames(long long count) {
    const long long now = engine_.frame();
    waitUntilFrame_ = count > std::numeric_limits<long long>::max() - now ? std::numeric_limits<long long>::max()
                                                                          : now + count;
}
std::string ScriptPlayer::Now() const { return TimeStamp(engine_.time.unscaledTime); }
void ScriptPlayer::Warn(const std::string& what) { out_ << Now() << " runner " << what << '\n'; }

}  // namespace carpark
