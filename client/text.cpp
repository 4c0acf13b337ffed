/*
 * Turns strings into white GL textures and caches them by text, size, wrap width and alignment.
 * The constructor only settles the font paths; FontsFor opens the fonts of a size when it is first
 * asked for. On a cache miss Get splits the text into runs by font, renders them to an SDL surface
 * and uploads that, so a GL context must be current. Get stamps what it returns with the frame
 * counter, which EndFrame advances before it drops entries left unused too long.
 */
#include "client/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/text/utf8.h"

namespace carpark::client {

namespace {

constexpr char32_t kBox = U'\u25A1';  // WHITE SQUARE: what a missing character shows as

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

std::string FirstExisting(std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (Exists(p)) return p;
    return {};
}

// A null font provides nothing, so callers may pass the symbols font without knowing whether it
// was found.
bool Provided(TTF_Font* font, char32_t c) { return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0; }

// Invisible marks that select emoji or text presentation; the fonts have no glyph for them.
bool Invisible(char32_t c) { return (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D; }

}  // namespace

TextRenderer::TextRenderer() {
    if (TTF_Init() != 0) {
        problem_ = std::string("no text: ") + TTF_GetError();
        return;
    }
    const char* chosen = std::getenv("CARPARK_FONT");
    // The environment's font wins only if its file can be opened; otherwise the first DejaVu path
    // that exists is taken, or an empty path if none does.
    primaryPath_ = chosen && Exists(chosen) ? chosen
                                            : FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                             "/usr/share/fonts/TTF/DejaVuSans.ttf"});
    symbolsPath_ = FirstExisting({"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
                                  "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf"});
    if (primaryPath_.empty()) problem_ = "no text: DejaVu Sans is not installed (fonts-dejavu-core)";
}

TextRenderer::~TextRenderer() {
    // This needs the GL context still current. The fonts are closed before TTF_Quit, which ends
    // the library they belong to.
    for (auto& [key, e] : cache_) glDeleteTextures(1, &e.texture.id);
    for (auto& [size, f] : fonts_) {
        if (f.primary) TTF_CloseFont(f.primary);
        if (f.symbols) TTF_CloseFont(f.symbols);
    }
    if (TTF_WasInit()) TTF_Quit();
}

TextRenderer::Fonts& TextRenderer::FontsFor(int pixelSize) {
    // The entry stays even when a font fails to open, so a bad size is tried once and later calls
    // get the null pointers back.
    auto [it, added] = fonts_.try_emplace(pixelSize);
    if (added && !primaryPath_.empty()) {
        it->second.primary = TTF_OpenFont(primaryPath_.c_str(), pixelSize);
        if (!symbolsPath_.empty()) it->second.symbols = TTF_OpenFont(symbolsPath_.c_str(), pixelSize);
        if (!it->second.primary) problem_ = std::string("no text: ") + TTF_GetError();
    }
    return it->second;
}

bool TextRenderer::Draws(const std::string& text) {
    // Which characters a font has depends on its file, not on the size, so one fixed size answers
    // for the others.
    Fonts& fonts = FontsFor(16);
    if (!fonts.primary) return false;
    for (char32_t c : DecodeUtf8(text))
        if (c != '\n' && !Invisible(c) && !Provided(fonts.primary, c) && !Provided(fonts.symbols, c)) return false;
    return true;
}

// The pointer leads into the cache. Map nodes do not move when others are added, so it holds until
// EndFrame drops the entry or the renderer goes.
const TextTexture* TextRenderer::Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Clamped before the key is made, so sizes 400 and 500 share one entry.
    pixelSize = std::min(pixelSize, 400);
    auto key = std::make_tuple(text, pixelSize, wrapWidth, static_cast<int>(align));
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    Fonts& fonts = FontsFor(pixelSize);
    if (!fonts.primary) return nullptr;

    // Runs of characters by the font that draws them; missing ones become boxes.
    std::vector<std::pair<TTF_Font*, std::string>> runs;
    for (char32_t c : DecodeUtf8(text)) {
        if (Invisible(c)) continue;
        TTF_Font* font = fonts.primary;
        if (c != '\n' && !Provided(fonts.primary, c)) {
            if (Provided(fonts.symbols, c))
                font = fonts.symbols;
            else
                c = kBox;
        }
        // A new run starts only where the font changes: two letters, a symbol and a letter give
        // three runs. A box belongs to the primary font and so joins the letters around it.
        if (runs.empty() || runs.back().first != font) runs.emplace_back(font, std::string());
        AppendUtf8(runs.back().second, c);
    }
    // Reached when the text held nothing but invisible marks.
    if (runs.empty()) return nullptr;

    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (runs.size() == 1) {
        TTF_SetFontWrappedAlign(fonts.primary, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                           : TTF_WRAPPED_ALIGN_CENTER);
        // SDL_ttf reads a wrap length of 0 as breaking at newlines only; negative widths are
        // raised to it, since the cast would make them huge.
        surface = TTF_RenderUTF8_Blended_Wrapped(runs[0].first, runs[0].second.c_str(), white,
                                                 static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
        // Mixed fonts: one line, the runs side by side on a shared baseline.
        std::vector<SDL_Surface*> parts;
        int width = 0, ascent = 0, descent = 0;
        for (auto& [font, s] : runs) {
            SDL_Surface* part = TTF_RenderUTF8_Blended(font, s.c_str(), white);
            if (!part) continue;
            parts.push_back(part);
            width += part->w;
            ascent = std::max(ascent, TTF_FontAscent(font));
            // SDL_ttf gives the descent as a negative number. Ascents 15 and 17 with descents -4
            // and -5 make a surface 22 high, and the first run is then placed 17 - 15 = 2 pixels
            // down to meet the baseline.
            descent = std::max(descent, -TTF_FontDescent(font));
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(ascent + descent, 1), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        int x = 0;
        size_t i = 0;
        for (auto& [font, s] : runs) {
            if (i >= parts.size()) break;
            SDL_Surface* part = parts[i++];
            // Copies the pixels with their alpha. Blending them into the cleared surface would
            // darken the partly covered edges.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, ascent - TTF_FontAscent(font), part->w, part->h};
            if (surface) SDL_BlitSurface(part, nullptr, surface, &at);
            x += part->w;
            SDL_FreeSurface(part);
        }
    }
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R G B A
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;

    Entry entry;
    entry.lastUsed = frame_;
    entry.texture.width = rgba->w;
    entry.texture.height = rgba->h;
    glGenTextures(1, &entry.texture.id);
    glBindTexture(GL_TEXTURE_2D, entry.texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows beyond the width, so GL is told the true row length in pixels. It goes
    // back to 0 after the upload because later uploads in this context would inherit it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    auto [it, added] = cache_.emplace(key, entry);
    return &it->second.texture;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An entry last used at frame 10 survives while the counter is at most 130 and goes when
        // it reaches 131. The texture is deleted first, as erasing the entry loses its id.
        if (frame_ - it->second.lastUsed > 120) {
            glDeleteTextures(1, &it->second.texture.id);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace carpark::client
