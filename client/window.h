#pragma once
// The SDL window with its OpenGL 3.3 core context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace carpark::client {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "carpark";
};

class Window {
public:
    // None, with the reason in *error, when there is no display or no OpenGL 3.3; after the
    // reason, on lines of their own, whatever the libraries wrote to standard error meanwhile.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels.
    int width() const;
    int height() const;
    void Swap();
    // The back buffer as RGBA rows from the top; call after drawing, before Swap.
    std::vector<uint8_t> ReadPixels() const;
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace carpark::client
