#pragma once
// Text as textures, drawn with SDL_ttf from Debian's fonts: DejaVu Sans, with Symbola for the
// symbols DejaVu lacks. A character neither font has is drawn as a box; bad UTF-8 too.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/gl.h"

typedef struct _TTF_Font TTF_Font;

namespace carpark::client {

enum class TextAlign { Left, Center, Right };

struct TextTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

class TextRenderer {
public:
    // Without a font the renderer draws nothing and `problem()` says why.
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    const std::string& problem() const { return problem_; }
    // Whether one of the fonts has every character of the text (none is drawn as a box).
    bool Draws(const std::string& text);
    // White text of `pixelSize`, wrapped at wrapWidth pixels (0: one line); none for empty text.
    const TextTexture* Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
    // Drops textures not used for a while.
    void EndFrame();

private:
    struct Fonts {
        TTF_Font* primary = nullptr;
        TTF_Font* symbols = nullptr;
    };
    struct Entry {
        TextTexture texture;
        long long lastUsed = 0;
    };
    Fonts& FontsFor(int pixelSize);

    std::string primaryPath_, symbolsPath_, problem_;
    std::map<int, Fonts> fonts_;
    std::map<std::tuple<std::string, int, int, int>, Entry> cache_;
    long long frame_ = 0;
};

}  // namespace carpark::client
