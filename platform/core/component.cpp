#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/scene_object.h"

namespace carpark {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

void Component::SetEnabled(bool on) {
    if (on == enabled) return;
    enabled = on;
    OnActiveChanged();
}

bool Component::isActiveAndEnabled() const {
    return enabled && !destroying_ && !object_->destroying() && object_->activeInHierarchy();
}

std::string_view Component::ClassName() const {
    static std::unordered_map<std::type_index, std::string> names;
    auto [it, fresh] = names.try_emplace(typeid(*this));
    if (fresh) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
        std::string full = status == 0 && demangled ? demangled : typeid(*this).name();
        std::free(demangled);
        auto colon = full.rfind("::");
        it->second = colon == std::string::npos ? full : full.substr(colon + 2);
    }
    return it->second;
}

}  // namespace carpark
