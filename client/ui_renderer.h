#pragma once
// Draws the interface over the scene: every interface object in its window rectangle, back to
// front, with its canvas groups' alpha: images and panels as tinted rectangles, text, sliders,
// toggles, input fields and the video players' pictures.
#include <array>
#include <memory>
#include <string_view>

#include "client/gpu_mesh.h"
#include "client/shader.h"
#include "client/text.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/ui/pointer_input.h"

namespace carpark {
class Engine;
class SceneObject;
struct Rect;
}

namespace carpark::client {

using carpark::PointerState;

class UiRenderer {
public:
    // Throws std::runtime_error when a program does not build.
    UiRenderer();
    void Draw(const Engine& engine, int width, int height, const PointerState& pointer, double clock);
    // Full-window pictures of the video players that draw on a camera's far or near plane.
    void DrawCameraVideos(const Engine& engine, int width, int height, bool nearPlane);
    const std::string& textProblem() const { return text_.problem(); }

private:
    enum Mode { kPlain = 0, kText = 1, kVideo = 2, kPattern = 3, kSaturationValue = 4, kHues = 5, kRing = 6, kModes };
    // The pictures the client draws itself, by an image's sprite name; any other is a plain face.
    static Mode SpriteMode(std::string_view sprite);
    struct Quad {
        float x, y, w, h;
        Color color;
        Mode mode = kPlain;
        float radius = 0;
        bool raised = false;  // lit from above, as a button
        float time = 0, seed = 0;
        float offsetX = 0, offsetY = 0;
        GLuint texture = 0;
    };
    void Begin(int width, int height);
    void Fill(const Quad& q);
    void DrawText(const std::string& text, const Rect& r, float pixelSize, Color color, TextAlign align, float alpha);

    // The program of a mode, in use from now on.
    Shader& Program(Mode mode);
    std::array<std::unique_ptr<Shader>, kModes> programs_;
    Shader* current_ = nullptr;  // in use since Begin
    Vector2 window_;
    StreamMesh stream_{{2, 2}};
    TextRenderer text_;
    static const char* kVertex;
    static const char* kFragment;
};

}  // namespace carpark::client
