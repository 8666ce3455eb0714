#pragma once
// The game's window and its OpenGL 3.3 core context. Offscreen (SDL's offscreen video driver) it
// draws the same pictures without a display, for screenshots and tests.
#include <string>

struct SDL_Window;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    bool vsync = true;
};

class Window {
public:
    // Check ok() and error() afterwards.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* handle() const { return window_; }
    // The drawable size in pixels.
    void Size(int& width, int& height) const;
    void Present();
    void ToggleFullScreen();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    std::string error_;
};
