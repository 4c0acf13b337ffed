#include "app/runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/text_quote.h"
#include "platform/math/numbers.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/entry_text.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"

namespace carpark {

namespace {

std::string Stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}

bool ParseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && p == end && std::isfinite(*out);
}

bool ParseCount(const std::string& s, long long* out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *out);
    return !s.empty() && ec == std::errc() && p == end && *out >= 0;
}

struct Shape {
    int minArgs, maxArgs;  // maxArgs < 0: the rest of the line is one argument
};

const std::map<std::string, Shape>& Verbs() {
    static const std::map<std::string, Shape> verbs{
        {"wait", {1, 1}},   {"frames", {1, 1}}, {"key", {1, 1}},     {"click", {1, 1}},
        {"toggle", {2, 2}}, {"slider", {2, 2}}, {"type", {1, -1}},   {"axis", {2, 2}},
        {"network", {1, 1}}, {"dump", {0, 0}},  {"prefs", {0, 0}},  {"place", {3, 5}},
    };
    return verbs;
}

std::string CheckArgs(const ScriptCommand& c) {
    const auto& a = c.args;
    double number = 0;
    long long count = 0;
    if (c.verb == "wait" && !(ParseNumber(a[0], &number) && number >= 0)) return "wait takes seconds >= 0";
    if (c.verb == "frames" && !ParseCount(a[0], &count)) return "frames takes a count >= 0";
    if (c.verb == "key" && !KeyFromName(a[0])) return "unknown key '" + a[0] + "'";
    if (c.verb == "toggle" && a[1] != "on" && a[1] != "off") return "toggle takes on or off";
    if ((c.verb == "slider" || c.verb == "axis") && !ParseNumber(a[1], &number)) return c.verb + " takes a number";
    if (c.verb == "network" && a[0] != "none" && a[0] != "carrier" && a[0] != "lan")
        return "network takes none, carrier or lan";
    if (c.verb == "place") {
        if (a[0] == "tag:") return "place needs a tag after tag:";
        if (a[1] == "at") {
            if (a.size() != 3) return "place SELECTOR at NAME takes one name";
        } else {
            if (a.size() < 4) return "place takes X Y Z [YAW] or at NAME";
            for (size_t i = 1; i < a.size(); ++i)
                if (!ParseNumber(a[i], &number)) return "place takes numbers for X Y Z [YAW]";
        }
    }
    return {};
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        ScriptCommand c;
        c.line = line;
        if (!(words >> c.verb)) continue;
        auto it = Verbs().find(c.verb);
        if (it == Verbs().end()) {
            *error = "line " + std::to_string(line) + ": unknown command '" + c.verb + "'";
            return false;
        }
        const Shape shape = it->second;
        std::string w;
        if (shape.maxArgs < 0) {
            // The first argument is a word, the rest of the line (trimmed) is the last one.
            if (words >> w) c.args.push_back(w);
            std::string rest;
            std::getline(words, rest);
            auto first = rest.find_first_not_of(" \t");
            rest = first == std::string::npos ? "" : rest.substr(first);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
            c.args.push_back(rest);
        } else {
            while (words >> w) c.args.push_back(w);
        }
        int n = static_cast<int>(c.args.size());
        bool countOk = shape.maxArgs < 0 ? !c.args.empty() && !c.args[0].empty()
                                         : n >= shape.minArgs && n <= shape.maxArgs;
        std::string bad = countOk ? CheckArgs(c) : "wrong number of arguments for '" + c.verb + "'";
        if (!bad.empty()) {
            *error = "line " + std::to_string(line) + ": " + bad;
            return false;
        }
        commands->push_back(std::move(c));
    }
    return true;
}

namespace {

class Runner {
public:
    Runner(Engine& engine, const RunOptions& options, std::ostream& out)
        : engine_(engine), options_(options), out_(out), delta_(1.0f / static_cast<float>(options.fps)) {}

    int Run(const std::vector<ScriptCommand>& script) {
        engine_.log.sink = [this](const LogLine& l) {
            out_ << Stamp(l.time) << ' ' << LogLevelName(l.level) << ' ' << l.message << '\n';
        };
        engine_.sceneActivated.AddListener(
            [this](const std::string& name) { out_ << Stamp(engine_.time.unscaledTime) << " scene " << name << '\n'; });
        if (options_.seed) engine_.random.Seed(*options_.seed);
        engine_.LoadScene(options_.scene);
        if (engine_.scenes().Find(options_.scene) == nullptr) return 1;
        // The first frame builds the scene, so a script's first command finds its objects.
        engine_.Frame(delta_);

        double limit = options_.seconds.value_or(script.empty() && options_.script.empty() ? 10.0 : 1e300);
        for (const ScriptCommand& c : script) {
            if (Done(limit)) break;
            Execute(c, limit);
        }
        if (options_.script.empty() || options_.seconds) Advance(limit - engine_.time.unscaledTime, limit);
        engine_.log.sink = nullptr;
        SettingsStore& prefs = engine_.prefs();
        const bool saved = prefs.Save();
        if (!saved) out_ << Stamp(engine_.time.unscaledTime) << " error " << prefs.LastError() << '\n';
        out_.flush();
        return saved ? 0 : 1;
    }

private:
    bool Done(double limit) const {
        return engine_.device.quitRequested || engine_.time.unscaledTime >= limit - Time::kEpsilon;
    }

    void Advance(double seconds, double limit) {
        double end = std::min(engine_.time.unscaledTime + seconds, limit) - Time::kEpsilon;
        while (engine_.time.unscaledTime < end && !engine_.device.quitRequested) engine_.Frame(delta_);
    }

    void Warn(const std::string& what) { out_ << Stamp(engine_.time.unscaledTime) << " runner " << what << '\n'; }

    template <class W>
    W* FindWidget(const std::string& name, bool needInteractable) {
        for (W* w : engine_.FindAll<W>())
            if (w->object().name() == name && (!needInteractable || w->interactable)) return w;
        return nullptr;
    }

    void Execute(const ScriptCommand& c, double limit) {
        const auto& a = c.args;
        double number = 0;
        if (c.verb == "wait") {
            ParseNumber(a[0], &number);
            Advance(number, limit);
        } else if (c.verb == "frames") {
            long long n = 0;
            ParseCount(a[0], &n);
            for (long long i = 0; i < n && !Done(limit); ++i) engine_.Frame(delta_);
        } else if (c.verb == "key") {
            engine_.input.PressKey(*KeyFromName(a[0]));
        } else if (c.verb == "click") {
            Button* b = FindWidget<Button>(a[0], true);
            if (!b) return Warn("no active, interactable button named \"" + a[0] + "\"");
            if (!PlayerCanClick(engine_, b->object()))
                return Warn("button \"" + a[0] + "\" is covered or off screen where a player would click it");
            Ref<SceneObject> target(b->object());
            engine_.QueueInterfaceEvent([target] {
                if (target) ClickObject(*target);
            });
        } else if (c.verb == "toggle") {
            Toggle* t = FindWidget<Toggle>(a[0], true);
            if (!t) return Warn("no active, interactable toggle named \"" + a[0] + "\"");
            Ref<Toggle> target(t);
            bool on = a[1] == "on";
            engine_.QueueInterfaceEvent([target, on] {
                if (target) target->SetIsOn(on);
            });
        } else if (c.verb == "slider") {
            Slider* s = FindWidget<Slider>(a[0], true);
            if (!s) return Warn("no active, interactable slider named \"" + a[0] + "\"");
            ParseNumber(a[1], &number);
            Ref<Slider> target(s);
            float v = static_cast<float>(number);
            engine_.QueueInterfaceEvent([target, v] {
                if (target) target->SetValue(v);
            });
        } else if (c.verb == "type") {
            InputField* f = FindWidget<InputField>(a[0], true);
            if (!f) return Warn("no active, interactable input field named \"" + a[0] + "\"");
            Ref<InputField> target(f);
            std::string text = a.size() > 1 ? a[1] : "";
            engine_.QueueInterfaceEvent([target, text] {
                if (!target) return;
                target->SetText(text);
                target->onEndEdit.Invoke(target->text());
            });
        } else if (c.verb == "axis") {
            ParseNumber(a[1], &number);
            engine_.input.SetAxis(a[0], static_cast<float>(number));
        } else if (c.verb == "network") {
            engine_.device.internetReachability = a[0] == "none"      ? NetworkReachability::NotReachable
                                                  : a[0] == "carrier" ? NetworkReachability::ReachableViaCarrierDataNetwork
                                                                      : NetworkReachability::ReachableViaLocalAreaNetwork;
        } else if (c.verb == "place") {
            Place(a);
        } else if (c.verb == "dump") {
            Dump();
        } else if (c.verb == "prefs") {
            out_ << Stamp(engine_.time.unscaledTime) << " prefs\n";
            for (const auto& e : engine_.prefs().All()) out_ << "  " << FormatEntry(e) << '\n';
        }
    }

    // An object by name, or with "tag:TAG" the first active object with that tag.
    SceneObject* Select(const std::string& selector) {
        if (selector.rfind("tag:", 0) == 0) return engine_.FindWithTag(selector.substr(4));
        return engine_.Find(selector);
    }

    // Puts an object at a position (and yaw), or at another object's position, at rest.
    void Place(const std::vector<std::string>& a) {
        SceneObject* o = Select(a[0]);
        if (!o) return Warn("no active object for \"" + a[0] + "\"");
        Transform& t = o->transform();
        if (a[1] == "at") {
            SceneObject* target = Select(a[2]);
            if (!target) return Warn("no active object for \"" + a[2] + "\"");
            t.SetPosition(target->transform().Position());
        } else {
            double x = 0, y = 0, z = 0, yaw = 0;
            ParseNumber(a[1], &x);
            ParseNumber(a[2], &y);
            ParseNumber(a[3], &z);
            t.SetPosition({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
            if (a.size() > 4 && ParseNumber(a[4], &yaw)) t.SetRotation(Quaternion::Euler(0, static_cast<float>(yaw), 0));
        }
        if (auto* body = o->Get<Rigidbody>()) {
            body->SetVelocity(Vector3::Zero());
            body->SetAngularVelocity(Vector3::Zero());
        }
    }

    void Dump() {
        out_ << Stamp(engine_.time.unscaledTime) << " dump " << engine_.ActiveSceneName() << '\n';
        for (const auto& o : engine_.objects())
            if (!o->parent() && !o->destroying()) DumpObject(*o, 1);
    }

    void DumpObject(const SceneObject& o, int depth) {
        Vector3 p = o.transform().Position();
        out_ << std::string(depth * 2, ' ') << o.name() << " tag=" << o.tag() << ' '
             << (o.activeSelf() ? "active" : "inactive") << " pos=(" << FormatFixed(p.x, 2) << ","
             << FormatFixed(p.y, 2) << "," << FormatFixed(p.z, 2) << ")";
        if (const auto* label = o.Get<TextLabel>()) out_ << " text=" << QuoteText(label->text);
        if (std::string rect = RectText(o); !rect.empty()) out_ << ' ' << rect;
        out_ << '\n';
        for (const Transform* c : o.transform().children())
            if (!c->object().destroying()) DumpObject(c->object(), depth + 1);
    }

    Engine& engine_;
    const RunOptions& options_;
    std::ostream& out_;
    float delta_;
};

}  // namespace

int RunHeadless(Engine& engine, const RunOptions& options, const std::vector<ScriptCommand>& script, std::ostream& out) {
    return Runner(engine, options, out).Run(script);
}

}  // namespace carpark
