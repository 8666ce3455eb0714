/*
 * Opens an SDL window with an OpenGL context and shows the frames drawn into it. The constructor
 * works in stages and stops at the first failure with a message in error_; the destructor undoes
 * the stages that were reached. The other methods use window_ directly, so they need a window that
 * opened.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

Window::Window(const WindowOptions& options) {
    // The offscreen driver is chosen before video starts; a display is neither needed nor touched.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start video: ") + SDL_GetError();
        return;
    }
    ownsVideo_ = true;
    // ESCAPE_GLES=1 asks for OpenGL ES 3.0 instead, to try the picture as a browser build draws it.
    const bool es = std::getenv("ESCAPE_GLES") != nullptr;
    // These attributes must be set before the window is made, as SDL picks its pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow("Escape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
        return;
    }
    // The swap interval belongs to the current context, which SDL_GL_CreateContext has just set.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
}

Window::~Window() {
    // Torn down in reverse: the context before its window, and video last, if this object started
    // it.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Size(int& width, int& height) const {
    // Gives pixels, which can exceed the window's own size on a high-DPI display.
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

void Window::ToggleFullScreen() {
    // The desktop flag includes the plain full-screen bit, so either mode counts as full here.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}
