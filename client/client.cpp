#include "client/client.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "client/audio_output.h"
#include "client/gl.h"
#include "client/png.h"
#include "client/scene_renderer.h"
#include "client/script_recorder.h"
#include "client/sdl_input.h"
#include "client/ui_renderer.h"
#include "platform/core/engine.h"

namespace carpark::client {

Client::Client(Engine& engine, const ClientOptions& options) : engine_(engine), options_(options) {}

Client::~Client() {
    EndRecording();
    // GL objects go before their context.
    ui_.reset();
    scene_.reset();
    audio_.reset();
    window_.reset();
}

std::unique_ptr<Client> Client::Open(Engine& engine, const ClientOptions& options, std::string* error) {
    std::unique_ptr<Client> c(new Client(engine, options));
    // A recording that cannot be written is refused before a window opens for it.
    if (!options.record.empty()) {
        c->recorder_ = std::make_unique<ScriptRecorder>();
        if (!c->recorder_->Open(options.record, options.recordHeader, error)) return nullptr;
    }
    WindowOptions window = options.window;
    if (options.bench > 0) window.vsync = false;  // the bench measures the frame, not the display
    c->window_ = Window::Open(window, error);
    if (!c->window_) return nullptr;
    try {
        c->scene_ = std::make_unique<SceneRenderer>();
        c->ui_ = std::make_unique<UiRenderer>();
    } catch (const std::runtime_error& e) {
        *error = e.what();
        return nullptr;
    }
    if (!c->ui_->textProblem().empty()) c->notices_.push_back(c->ui_->textProblem());
    if (options.audio) {
        c->audio_ = std::make_unique<AudioOutput>();
        if (!c->audio_->open()) c->notices_.push_back(c->audio_->problem());
    }
    c->input_ = std::make_unique<SdlInput>(engine);
    SDL_StopTextInput();  // on until a field takes the typing
    if (c->recorder_) c->input_->record = [client = c.get()](const std::string& line) { client->Record(line); };
    c->lastCounter_ = SDL_GetPerformanceCounter();
    return c;
}

bool Client::Frame() {
    if (over_) return false;
    auto frameStart = std::chrono::steady_clock::now();
    Vector2 size{static_cast<float>(window_->width()), static_cast<float>(window_->height())};
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_->sdl(), &pointsW, &pointsH);
    float pixelsPerPoint = pointsW > 0 ? size.x / static_cast<float>(pointsW) : 1.0f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // SDL turns SIGINT and SIGTERM into a quit, so a signalled session ends here as a closed
        // window does: its recording complete, its settings saved.
        if (e.type == SDL_QUIT) over_ = true;
        input_->Handle(e, size, pixelsPerPoint);
    }
    if (over_) return false;
    if (beforeFrame) beforeFrame();
    input_->BeginFrame(size);

    unsigned long long now = SDL_GetPerformanceCounter();
    float real = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                    static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    engine_.Frame(options_.fixedDelta.value_or(real));  // the engine caps a long frame as it always does
    if (recorder_) recorder_->Frame();
    if (audio_) audio_->Sync(engine_);

    Draw();
    if (!options_.screenshot.empty() && engine_.time.unscaledTime >= options_.at - Time::kEpsilon) {
        over_ = true;
        if (!WritePng(options_.screenshot, window_->width(), window_->height(), window_->ReadPixels(), &error_))
            return false;
    }
    window_->Swap();
    if (engine_.device.quitRequested) over_ = true;
    if (options_.bench > 0) {
        // The first frame uploads the meshes and compiles the shaders; the bench starts after it.
        auto end = std::chrono::steady_clock::now();
        double wall = std::chrono::duration<double>(end.time_since_epoch()).count();
        DrawCount drawn = TakeDrawn();
        if (benchStart_ < 0) {
            benchStart_ = wall;
        } else {
            timings_.Add(std::chrono::duration<double, std::milli>(end - frameStart).count(), drawn.calls,
                         drawn.triangles);
            benchElapsed_ = wall - benchStart_;
            if (benchElapsed_ >= options_.bench) over_ = true;
        }
        return !over_;
    }
    // A fixed frame keeps to the wall clock too, so a recorded session plays at its real speed;
    // without vsync a frame lasts at least 1/240 s rather than spinning the processor. The
    // browser's animation callback paces its frames itself.
#ifndef __EMSCRIPTEN__
    if (options_.screenshot.empty()) {
        float least = options_.fixedDelta.value_or(SDL_GL_GetSwapInterval() == 0 ? 1.0f / 240 : 0.0f);
        std::this_thread::sleep_until(frameStart + std::chrono::duration<float>(least));
    }
#else
    (void)frameStart;
#endif
    return !over_;
}

std::string Client::BenchLine() const { return timings_.frames() > 0 ? timings_.Line(benchElapsed_) : std::string(); }

void Client::Draw() {
    int w = window_->width(), h = window_->height();
    scene_->Draw(engine_, w, h, [&] { ui_->DrawCameraVideos(engine_, w, h, false); });
    ui_->DrawCameraVideos(engine_, w, h, true);
    ui_->Draw(engine_, w, h, input_->pointer(), engine_.time.unscaledTime);
}

PointerInput& Client::pointer() { return input_->pointerInput(); }

std::vector<uint8_t> Client::Capture() {
    Draw();
    return window_->ReadPixels();
}

int Client::Run() {
    lastCounter_ = SDL_GetPerformanceCounter();  // the time spent building the scene is no frame's
    while (Frame()) {}
    EndRecording();
    return error_.empty() && !recordingFailed_ ? 0 : 1;
}

void Client::Wait() { lastCounter_ = SDL_GetPerformanceCounter(); }

void Client::Record(const std::string& line) {
    if (!recordingFailed_ && !recorder_->Command(line)) RecordingFailed();
}

void Client::EndRecording() {
    if (recorder_ && !recordingFailed_ && !recorder_->Close()) RecordingFailed();
}

void Client::RecordingFailed() {
    recordingFailed_ = true;
    engine_.log.Error(recorder_->error());
}

}  // namespace carpark::client
