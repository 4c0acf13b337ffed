/*
 * Draws the interface and the videos' pictures as single quads in window pixels. Draw walks the
 * objects in drawing order and turns their enabled components into Quads; Fill picks the program
 * of the quad's mode, sets its uniforms and streams two triangles. Text takes the same path
 * through DrawText, with a texture from the TextRenderer. Begin must come before the first Fill of
 * a pass, because it sets the blending and the window size and makes Program bind afresh.
 */
#include "client/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/media/video_player.h"
#include "platform/packages/color_picker.h"
#include "platform/packages/styled_label.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"

namespace carpark::client {

// Positions arrive in pixels from the window's top left corner, and y is flipped for GL. In an 800
// by 600 window (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
const char* UiRenderer::kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uWindow;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition.x / uWindow.x * 2.0 - 1.0, 1.0 - aPosition.y / uWindow.y * 2.0, 0.0, 1.0);
})";

// Plain rectangles with rounded corners, text from a texture, a generated moving picture for
// videos (no video files ship with the game), a scrolling pattern for textured images, and the
// colour picker's pictures: its saturation and value area, its hues and its ring. MODE (a Mode)
// picks one when the program is built: a software rasteriser works through every branch of a
// shader whichever is taken, so each quad pays for its own picture only.
const char* UiRenderer::kFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec2 uSize, uOffset;
uniform float uRadius, uTime, uSeed, uRaised;
uniform sampler2D uTexture;

vec3 Hue(float h) { return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0); }

vec3 Video(vec2 uv) {
    float t = uTime;
    float horizon = 0.55;
    if (uv.y < horizon) {
        vec3 top = mix(vec3(0.15, 0.2, 0.45), vec3(0.35, 0.1, 0.4), 0.5 + 0.5 * sin(uSeed));
        vec3 sky = mix(top, vec3(1.0, 0.6, 0.3), uv.y / horizon);
        vec2 sun = vec2(0.5 + 0.3 * sin(t * 0.3 + uSeed), 0.35);
        float d = length((uv - sun) * vec2(uSize.x / uSize.y, 1.0));
        return mix(sky, vec3(1.0, 0.9, 0.5), smoothstep(0.09, 0.08, d));
    }
    float depth = (uv.y - horizon) / (1.0 - horizon);  // 0 at the horizon, 1 at the bottom
    float x = (uv.x - 0.5) / max(depth, 0.02);
    vec3 ground = vec3(0.18, 0.35, 0.2);
    vec3 road = vec3(0.22);
    vec3 c = abs(x) < 0.6 ? road : ground;
    float stripes = fract(1.0 / max(depth, 0.02) * 0.8 - t * 2.0);
    if (abs(x) < 0.03 && stripes < 0.5) c = vec3(0.95, 0.85, 0.3);
    if (abs(abs(x) - 0.6) < 0.03) c = vec3(0.9);
    return c * (0.6 + 0.4 * depth);
}

void main() {
    vec4 c = uColor;
#if MODE == 1
    c.a *= texture(uTexture, vUv).a;
#elif MODE == 2
    c.rgb *= Video(vUv);
#elif MODE == 3
    vec2 p = vUv * uSize / 48.0 + uOffset * 8.0;
    float band = step(0.5, fract(p.x + p.y));
    c.rgb *= mix(0.92, 1.04, band);
#elif MODE == 4
    // Saturation grows to the right, value upwards (the picture's rows run from the top).
    c.rgb = mix(vec3(1.0), c.rgb, vUv.x) * (1.0 - vUv.y);
#elif MODE == 5
    c.rgb *= Hue(1.0 - vUv.y);
#elif MODE == 6
    // A light ring between two dark edges, so it shows on white as on black.
    float d = length(vUv - 0.5) * 2.0, aa = 2.0 / min(uSize.x, uSize.y);
    float light = smoothstep(0.62 - aa, 0.62, d) * (1.0 - smoothstep(0.84, 0.84 + aa, d));
    c.rgb = mix(vec3(0.08), c.rgb, light);
    c.a *= smoothstep(0.45 - aa, 0.45, d) * (1.0 - smoothstep(1.0 - aa, 1.0, d));
#endif
    if (uRadius > 0.0) {
        vec2 p = (vUv - 0.5) * uSize;
        vec2 q = abs(p) - (uSize * 0.5 - uRadius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    // A soft light above and a shade below, as a raised button has.
    c.rgb *= 1.0 + uRaised * (0.06 - 0.12 * vUv.y);
    fragColor = c;
})";

namespace {

// A joystick's ring and knob are drawn as circles.
bool IsRound(const std::string& sprite) { return sprite == "JoystickBackground" || sprite == "JoystickHandle"; }

// Brightness touches the colour only and alpha the alpha only, since colours here are not
// premultiplied; the blend function does that multiplication.
Color Times(Color c, float k, float alpha) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

// Brightness and alpha a widget shows in its state, as the toolkit's default colour block does.
std::pair<float, float> Tint(const SceneObject& o, const PointerState& p) {
    const Selectable* s = o.Get<Selectable>();
    // Objects without a selectable, or with a disabled one, keep their own colours.
    if (!s || !s->enabled()) return {1, 1};
    if (!s->IsInteractable()) return {200.0f / 255, 0.5f};
    bool hovered = p.hovered.get() == &o, pressed = p.pressed.get() == &o;
    // A press whose pointer has slid off the widget fails this test and falls through to the
    // hovered look.
    if (pressed && hovered) return {200.0f / 255, 1};
    if (hovered || pressed) return {1.08f, 1};
    return {1, 1};
}

const VideoPlayer* PlayerOf(const Engine& engine, const Texture* texture) {
    // Matches by the texture object itself, not its name; the first player that owns it wins.
    for (const VideoPlayer* v : engine.FindAll<VideoPlayer>())
        if (v->texture() == texture) return v;
    return nullptr;
}

// Maps a name to one of 1000 steps from 0 to 9.99: a hash ending in 567 gives 5.67. The value
// holds for the whole run of the program, so a clip's picture does not change its look between
// frames.
float Seed(std::string_view name) { return static_cast<float>(std::hash<std::string_view>{}(name) % 1000) * 0.01f; }

}  // namespace

UiRenderer::UiRenderer() {
    // The mode's number is also its index in programs_, so the modes must run from 0 without gaps
    // and kModes must stay last.
    for (int mode = 0; mode < kModes; ++mode) {
        // The define needs a line of its own ahead of the fragment source, whose #if lines read
        // it. Compile still puts the common header before both.
        std::string source = "#define MODE " + std::to_string(mode) + "\n" + kFragment;
        programs_[mode] = std::make_unique<Shader>(kVertex, source.c_str());
    }
}

UiRenderer::Mode UiRenderer::SpriteMode(std::string_view sprite) {
    if (sprite == picker_sprite::SaturationValue) return kSaturationValue;
    if (sprite == picker_sprite::Hues) return kHues;
    if (sprite == picker_sprite::Ring) return kRing;
    // Draw takes kPlain to mean that the sprite has no special picture, and goes on to look for a
    // textured material.
    return kPlain;
}

void UiRenderer::Begin(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: a source alpha of 0.5
    // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    window_ = {static_cast<float>(width), static_cast<float>(height)};
    // Other code may have bound its own program since the last pass, and the window may have a new
    // size. Forgetting the current program makes the next Fill bind again and send uWindow anew.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
}

Shader& UiRenderer::Program(Mode mode) {
    Shader& s = *programs_[mode];
    // Uniforms belong to a program, so these two are sent at each switch. That is enough because
    // window_ changes only in Begin, which clears current_.
    if (current_ != &s) {
        current_ = &s;
        s.Use();
        glUniform2f(s.Uniform("uWindow"), window_.x, window_.y);
        glUniform1i(s.Uniform("uTexture"), 0);
    }
    return s;
}

void UiRenderer::Fill(const Quad& q) {
    // Empty and fully transparent quads stop here, so callers need not test for them; it also
    // keeps zero sizes out of the shader's divisions.
    if (q.w <= 0 || q.h <= 0 || q.color.a <= 0) return;
    Shader& shader = Program(q.mode);
    // The same set is sent for every mode. Uniforms a mode's program does not use have location
    // -1, and GL ignores them.
    glUniform4f(shader.Uniform("uColor"), q.color.r, q.color.g, q.color.b, q.color.a);
    glUniform2f(shader.Uniform("uSize"), q.w, q.h);
    glUniform2f(shader.Uniform("uOffset"), q.offsetX, q.offsetY);
    // Corners cannot be rounder than half the shorter side: a 100 by 20 quad asking for 15 gets 10
    // and becomes a pill.
    glUniform1f(shader.Uniform("uRadius"), std::min(q.radius, std::min(q.w, q.h) * 0.5f));
    glUniform1f(shader.Uniform("uTime"), q.time);
    glUniform1f(shader.Uniform("uSeed"), q.seed);
    glUniform1f(shader.Uniform("uRaised"), q.raised ? 1.0f : 0.0f);
    // Without a texture the old binding stays, which does no harm as only the text mode samples
    // it.
    if (q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);
    float x0 = q.x, y0 = q.y, x1 = q.x + q.w, y1 = q.y + q.h;
    // Each vertex is x, y, u, v, as the two pairs of stream_ expect. The v coordinate grows
    // downwards like the window's y, so a text texture, uploaded top row first, stands upright.
    stream_.Draw({x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y0, 0, 0, x1, y1, 1, 1, x0, y1, 0, 1});
}

void UiRenderer::DrawText(const std::string& text, const Rect& r, float pixelSize, Color color, TextAlign align,
                          float alpha) {
    int size = static_cast<int>(std::lround(pixelSize));
    // The width is kept at 1 or more because 0 would switch wrapping off.
    const TextTexture* t = text_.Get(text, size, static_cast<int>(std::max(r.width, 1.0f)), align);
    if (!t) return;
    float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    float x = align == TextAlign::Left ? r.x : align == TextAlign::Right ? r.x + r.width - w : r.x + (r.width - w) / 2;
    // The quad has the texture's own size and starts on a whole pixel, so linear filtering does
    // not blur the letters. A 75 pixel text centred in a rectangle at x 10 of width 200 starts at
    // 72.5, rounded to 73. Text taller than the rectangle sticks out equally above and below.
    Quad q{std::round(x), std::round(r.y + (r.height - h) / 2), w, h, Times(color, 1, alpha)};
    q.mode = kText;
    q.texture = t->id;
    // Light text gets a soft shadow, so it reads over a bright sky as over a dark floor.
    if (!IsDark(color)) {
        Quad shadow = q;
        // A sixteenth of the text size, but at least one pixel: size 48 gives 3, size 12 gives 1.
        float offset = std::max(1.0f, pixelSize / 16);
        shadow.x += offset;
        shadow.y += offset;
        shadow.color = Color{0, 0, 0, 0.45f * color.a * alpha};
        Fill(shadow);
    }
    Fill(q);
}

void UiRenderer::DrawCameraVideos(const Engine& engine, int width, int height, bool nearPlane) {
    bool any = false;
    for (const VideoPlayer* v : engine.FindAll<VideoPlayer>()) {
        bool wanted = v->renderMode == (nearPlane ? VideoRenderMode::CameraNearPlane : VideoRenderMode::CameraFarPlane);
        // The clip is required because its name seeds the picture below.
        if (!v->enabled() || !wanted || !v->texture() || !v->clip) continue;
        // Begin waits for the first player that qualifies, so a pass with nothing to show leaves
        // the GL state alone.
        if (!any) Begin(width, height);
        // On the far plane the scene's depth test shows the picture only where no mesh is.
        if (!any && !nearPlane) glEnable(GL_DEPTH_TEST);
        any = true;
        Quad q{0, 0, static_cast<float>(width), static_cast<float>(height), Color::White()};
        q.mode = kVideo;
        q.time = static_cast<float>(v->time());
        q.seed = Seed(v->clip->name);
        Fill(q);
    }
    // Only blending is undone. The depth test stays as the pass set it: on after the far plane,
    // off after the near one.
    if (any) glDisable(GL_BLEND);
}

void UiRenderer::Draw(const Engine& engine, int width, int height, const PointerState& pointer, double clock) {
    Begin(width, height);
    Vector2 window{static_cast<float>(width), static_cast<float>(height)};
    for (SceneObject* o : InterfaceDrawOrder(engine)) {
        std::optional<Rect> rect = WindowRect(*o, window);
        if (!rect) continue;
        const Rect& r = *rect;
        float alpha = GroupAlpha(*o);
        if (alpha <= 0) continue;
        // Sizes written as plain numbers below, such as corner radii and borders, are interface
        // units; this factor turns them into window pixels.
        float scale = InterfaceScale(*o, window);
        auto [bright, tintAlpha] = Tint(*o, pointer);
        bool widget = o->Get<Selectable>() != nullptr;

        // The blocks from here on are not exclusive, and their order is the painting order within
        // one object: a label on the same object as an image lies over it.
        if (const Image* image = o->Get<Image>(); image && image->enabled()) {
            // The fill amount cuts the quad from the right: 200 pixels at 0.25 leave the left 50.
            // The rounded corners move in with the cut edge.
            Quad q{r.x, r.y, r.width * std::clamp(image->fillAmount, 0.0f, 1.0f), r.height,
                   Times(image->color, bright, alpha * tintAlpha)};
            // Buttons and sprites have rounded corners, panels softer ones; full-window panels none;
            // the joysticks' parts are round.
            bool fullWindow = r.width >= window.x * 0.95f && r.height >= window.y * 0.95f;
            if (IsRound(image->sprite)) {
                q.radius = std::min(r.width, r.height) / 2;
            } else if (widget || !image->sprite.empty()) {
                q.radius = 10 * scale;
                q.raised = widget;
            } else if (!fullWindow) {
                q.radius = 6 * scale;
            }
            q.color = Tinted(q.color, image->material);
            if (Mode m = SpriteMode(image->sprite); m != kPlain) {
                q.mode = m;
                q.raised = false;
                // The ring's shader shapes its own edge through alpha, so corner rounding is
                // turned off for it. These lines must follow the choice above, whose radius and
                // raised light they replace.
                q.radius = m == kRing ? 0 : 4 * scale;
            } else if (image->material && !image->material->mainTexture.empty()) {
                q.mode = kPattern;
                // The shader adds eight times this offset to a pattern that repeats every 1, so
                // moving one axis by 0.125 scrolls it by one full stripe pair and looks like no
                // move at all.
                q.offsetX = image->material->mainTextureOffset.x;
                q.offsetY = image->material->mainTextureOffset.y;
            }
            Fill(q);
        }
        if (const RawImage* raw = o->Get<RawImage>(); raw && raw->enabled()) {
            if (const Texture* t = raw->texture.get()) {
                Quad q{r.x, r.y, r.width, r.height, Times(raw->color, 1, alpha)};
                // A texture owned by a video player shows the generated picture at that player's
                // time; any other is drawn as a plain face in the image's colour.
                if (const VideoPlayer* v = PlayerOf(engine, t)) {
                    q.mode = kVideo;
                    q.time = static_cast<float>(v->time());
                    q.seed = Seed(v->clip ? v->clip->name : t->name);
                }
                Fill(q);
            }
        }
        // Widgets the scene gave no pictures of their own get the toolkit's look.
        if (const Slider* s = o->Get<Slider>(); s && s->enabled() && o->transform().childCount() == 0) {
            // Drawn along its direction; the knob is as big as the slider is thick.
            const bool across = s->direction == SliderDirection::LeftToRight;
            const float length = across ? r.width : r.height, thickness = across ? r.height : r.width;
            // At scale 1 a slider 200 long and 20 thick gets a track of max(6, 5) = 6 and a knob
            // of max(20, 16) = 20.
            const float track = std::max(6 * scale, thickness * 0.25f),
                        n = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
            const float knob = std::max(thickness, 16 * scale);
            // A bar along the slider from its start, `along` long, `width` thick, centred across it.
            auto bar = [&](float along, float width, Color color) {
                // Window y grows downwards, so an upright bar is measured from the bottom edge: 30
                // along a height of 100 starts 70 below the top.
                return across ? Quad{r.x, r.y + (r.height - width) / 2, along, width, color}
                              : Quad{r.x + (r.width - width) / 2, r.y + r.height - along, width, along, color};
            };
            Quad back = bar(length, track, Times({0.2f, 0.22f, 0.26f, 0.9f}, 1, alpha * tintAlpha));
            back.radius = track / 2;
            Fill(back);
            // At value 0 this bar has no length and Fill drops it, which leaves the track alone.
            Quad fill = bar(length * n, track, Times({0.25f, 0.6f, 0.95f, 1}, bright, alpha * tintAlpha));
            fill.radius = track / 2;
            Fill(fill);
            // The knob's centre sits at the value's point along the slider.
            const Color white = Times(Color::White(), bright, alpha * tintAlpha);
            // With width 200, value 0.25 and a knob of 20 the centre is at 50 and the left edge at
            // 40. At either end half of the knob reaches past the rectangle.
            Quad handle = across ? Quad{r.x + r.width * n - knob / 2, r.y + (r.height - knob) / 2, knob, knob, white}
                                 : Quad{r.x + (r.width - knob) / 2, r.y + r.height * (1 - n) - knob / 2, knob, knob,
                                        white};
            handle.radius = knob / 2;
            Fill(handle);
        }
        if (const Toggle* t = o->Get<Toggle>(); t && t->enabled()) {
            // The box is 28 units, or the row's height if that is less, so it does not spill out
            // of a low row.
            float box = std::min(r.height, 28 * scale);
            Quad frame{r.x + 4 * scale, r.y + (r.height - box) / 2, box, box,
                       Times({0.3f, 0.32f, 0.36f, 1}, bright, alpha * tintAlpha)};
            frame.radius = 5 * scale;
            Fill(frame);
            float border = 2 * scale;
            // Painted over the frame and smaller by the border on each side, so what remains
            // visible of the frame is the outline.
            Quad face{frame.x + border, frame.y + border, box - 2 * border, box - 2 * border,
                      Times(Color::White(), bright, alpha * tintAlpha)};
            face.radius = 4 * scale;
            Fill(face);
            if (t->isOn()) {
                // For a box of 28 the mark is inset by 6.16 and 15.68 wide.
                float inset = box * 0.22f;
                Quad check{frame.x + inset, frame.y + inset, box - 2 * inset, box - 2 * inset,
                           Times({0.15f, 0.65f, 0.3f, 1}, 1, alpha * tintAlpha)};
                check.radius = 2 * scale;
                Fill(check);
            }
        }
        if (const InputField* f = o->Get<InputField>(); f && f->enabled()) {
            bool focused = pointer.focused.get() == o;
            std::string shown = f->text();
            // The caret shows during the first half of each unit of the clock. It is part of the
            // string, so a focused field uses two cached textures in turn, and left alignment
            // keeps the text still as it blinks.
            if (focused && std::fmod(clock, 1.0) < 0.5) shown += "|";
            Rect inner{r.x + 10 * scale, r.y, r.width - 20 * scale, r.height};
            DrawText(shown, inner, 18 * scale, Color{0.1f, 0.1f, 0.12f, 1}, TextAlign::Left, alpha * tintAlpha);
        }
        if (const TextLabel* label = o->Get<TextLabel>(); label && label->enabled()) {
            // An input field's placeholder gives way to the typed text and to the caret.
            const SceneObject* parent = o->transform().parent() ? &o->transform().parent()->object() : nullptr;
            // Only the direct parent is looked at; a label nested deeper in a field is not treated
            // as its placeholder.
            const InputField* field = parent ? parent->Get<InputField>() : nullptr;
            bool hiddenByField = field && (pointer.focused.get() == parent || !field->text().empty());
            if (!hiddenByField)
                DrawText(label->text, r, static_cast<float>(label->fontSize) * scale, label->color, TextAlign::Center,
                         alpha);
        }
        if (const StyledLabel* styled = o->Get<StyledLabel>(); styled && styled->enabled())
            DrawText(styled->text, r, styled->fontSize * scale, styled->color, TextAlign::Center, alpha);
    }
    // Ages the text cache once per Draw, after the last text has been drawn, because it may delete
    // textures.
    text_.EndFrame();
    glDisable(GL_BLEND);
}

}  // namespace carpark::client
