/*
 * Caches whether a component is live, telling the registry and then the component only when that
 * flips, and names classes by their run-time type.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/engine.h"

namespace carpark {

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EngineAccess::Objects(*engine_).Changed();
    Refresh();
}

void Component::Refresh() {
    bool live = enabled_ && !destroying_ && !object().destroying() && object().activeInHierarchy();
    if (live == live_) return;
    // Stored before the notices below, so both read the new state.
    live_ = live;
    if (Behaviour* b = AsBehaviour(*this)) EngineAccess::Objects(*engine_).LiveChanged(*b);
    OnActiveChanged();
}

std::string_view Component::ClassName() const {
    // Each type is demangled once; map entries stay put as it grows, so returned views remain
    // valid.
    static std::unordered_map<std::type_index, std::string> names;
    auto [it, fresh] = names.try_emplace(typeid(*this));
    if (fresh) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
        std::string full = status == 0 && demangled ? demangled : typeid(*this).name();
        // The demangler's buffer comes from malloc; free accepts the null left by a failure.
        std::free(demangled);
        auto colon = full.rfind("::");
        it->second = colon == std::string::npos ? full : full.substr(colon + 2);
    }
    return it->second;
}

}  // namespace carpark
