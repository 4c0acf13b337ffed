/*
 * Keeps a material's float properties in an ordered map searched by string view, and builds and
 * tints with shared materials.
 */
#include "platform/render/material.h"

namespace carpark {

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    // The map's transparent comparator takes the view as it is, so a key string is built only when
    // a name is first set.
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
}

bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

Color Tinted(Color c, const MaterialRef& material) {
    if (!material) return c;
    const Color& m = material->color;
    // Alpha is multiplied too: 0.5 tinted by 0.5 gives 0.25.
    return {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
}

MaterialRef MakeMaterial(std::string name, Color color, std::string shader) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shader = std::move(shader);
    // Tests the member, since the parameter has been moved from.
    if (m->shader == "Standard") {
        m->SetFloat("_Metallic", 0);
        m->SetFloat("_Glossiness", 0.5f);
    }
    return m;
}

}  // namespace carpark
