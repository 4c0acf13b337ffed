#pragma once
// How a surface looks: a shader name, a main colour, named float properties and a main texture.
// Renderers hold materials by shared pointer, so every renderer that holds one material changes
// with it; a car copy builds its own paint material so painting one car leaves its siblings alone.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace carpark {

class Material {
public:
    std::string name;
    std::string shader = "Standard";
    Color color = Color::White();
    std::string mainTexture;    // texture name; empty draws the plain colour
    Vector2 mainTextureOffset;  // in texture widths and heights

    // Named float properties ("_Metallic", "_Glossiness"); an unset property reads 0.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::map<std::string, float, std::less<>> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

// A new material of its own. On the "Standard" shader it starts with the shader's finish:
// "_Metallic" 0 and "_Glossiness" 0.5.
MaterialRef MakeMaterial(std::string name, Color color, std::string shader = "Standard");

// A colour as its material tints it, channel by channel (unchanged without one).
Color Tinted(Color c, const MaterialRef& material);

}  // namespace carpark
