#include "client/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/gl.h"
#include "client/held_stderr.h"

namespace carpark::client {

namespace {

// The reason first, then on lines of their own what the libraries said while they looked.
std::nullptr_t Refuse(HeldStderr& held, std::string* error, const std::string& reason) {
    std::string said = held.Release();
    while (!said.empty() && said.back() == '\n') said.pop_back();
    *error = said.empty() ? reason : reason + "\n" + said;
    return nullptr;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    // SDL tries each kind of display in turn, and a library it tries may complain on standard
    // error of what it lacks; that waits until the game has said what it could not open.
    HeldStderr held;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Refuse(held, error, std::string("cannot open a window (no display?): ") + SDL_GetError());
    // Without a display SDL falls back to drawing off screen; a player would see nothing, so that
    // counts as no display unless asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Refuse(held, error,
                      "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY reaches one)");
    }
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) return Refuse(held, error, std::string("cannot open a window: ") + SDL_GetError());
    w->context_ = SDL_GL_CreateContext(w->window_);
#ifdef __EMSCRIPTEN__
    if (!w->context_) return Refuse(held, error, std::string("no WebGL 2 in this browser: ") + SDL_GetError());
#endif
    if (!w->context_) return Refuse(held, error, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33)
        return Refuse(held, error,
                      "no OpenGL 3.3 core context: the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                          std::to_string(epoxy_gl_version() % 10));
#endif
    // Late swaps tear rather than stall where the driver allows it.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

std::vector<uint8_t> Window::ReadPixels() const {
    int w = width(), h = height();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4), rows(bottomUp.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<long>((h - 1 - y) * stride), stride,
                    rows.begin() + static_cast<long>(y * stride));
    return rows;
}

}  // namespace carpark::client
