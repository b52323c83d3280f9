/*
 * Opens an SDL window with an OpenGL context and runs the game's frame loop in it until the window
 * closes, the application asks to quit or a time limit passes. Each turn first polls SDL events,
 * which Window converts into injected pointer, key and text input, and then runs one frame. A hook
 * in the Render phase draws the scene, the ImGui windows on top, and swaps the buffers. The loop
 * then sleeps to hold the target frame rate and measures the time step for the next turn. Teardown
 * runs in roughly the reverse order of setup.
 */
#include "engine/render/Windowed.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/DevGui.h"
#include "engine/render/GL.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The three range checks rely on letters, digits and function keys being consecutive in both
// enums: SDLK_c becomes A + 2. SDL keycodes follow the keyboard layout, not the physical position.
// Keys not listed give None, which Poll drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_SLASH: return KeyCode::Slash;
        default: return KeyCode::None;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, while the input side takes left 0, right 1,
// middle 2. Other buttons give -1 and are ignored.
int MapButton(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // True only once both ImGui backends have started; until then no event or frame may go to
    // them.
    bool imgui = false;
    // Size in window units, in which SDL reports the mouse. On high-density displays it can be
    // smaller than the drawable size kept in Screen.
    int windowW = 0, windowH = 0;
    // Meaningful only while fingerDown is true.
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool closed = false;

    // Screen pixels, origin bottom left.
    Vector2 ToScreen(float wx, float wy) const {
        // With an 800 x 600 window and a 1600 x 1200 drawable, the mouse at (100, 50) becomes
        // (200, 1100): scaled by 2, then flipped vertically. The max avoids dividing by zero
        // before the sizes are known.
        float sx = float(Screen::width()) / float(std::max(1, windowW));
        float sy = float(Screen::height()) / float(std::max(1, windowH));
        return {wx * sx, float(Screen::height()) - wy * sy};
    }

    // Both sizes are refreshed together, because ToScreen divides one by the other.
    void UpdateSizes() {
        SDL_GetWindowSize(window, &windowW, &windowH);
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        Screen::SetResolution(dw, dh);
    }

    void Poll() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // ImGui sees the events first, including those the game goes on to ignore.
            if (imgui) ImGui_ImplSDL2_ProcessEvent(&e);
            switch (e.type) {
                case SDL_QUIT: closed = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                        UpdateSizes();
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::NotifyFocus(true);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::NotifyFocus(false);
                    else if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
                    int b = MapButton(e.button.button);
                    if (b < 0) break;
                    Vector2 p = ToScreen(float(e.button.x), float(e.button.y));
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    // Only presses are withheld while a developer window wants the pointer.
                    // Releases still pass, so a button the game saw go down does not stay held
                    // when the pointer ends up over such a window.
                    if (down && DevGui::wantsPointer()) break;
                    if (down) Input::InjectPointerDown(p, b);
                    else Input::InjectPointerUp(p, b);
                    break;
                }
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    Input::InjectPointerMove(ToScreen(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // The first finger is the pointer.
                    Vector2 p = ToScreen(e.tfinger.x * windowW, e.tfinger.y * windowH);
                    // Further fingers are ignored until the tracked one lifts. One already resting
                    // on the screen does not take over then; a new touch is needed.
                    if (e.type == SDL_FINGERDOWN && !fingerDown) {
                        fingerDown = true;
                        finger = e.tfinger.fingerId;
                        Input::InjectPointerDown(p, 0);
                    } else if (fingerDown && e.tfinger.fingerId == finger) {
                        if (e.type == SDL_FINGERMOTION) Input::InjectPointerMove(p);
                        else if (e.type == SDL_FINGERUP) {
                            fingerDown = false;
                            Input::InjectPointerUp(p, 0);
                        }
                    }
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // A held key thus reaches the game as a single press.
                    if (e.key.repeat) break;
                    // As with the mouse, releases pass through so that no key stays stuck down.
                    if (e.type == SDL_KEYDOWN && DevGui::wantsKeyboard()) break;
                    KeyCode k = MapKey(e.key.keysym.sym);
                    if (k != KeyCode::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
                    break;
                }
                // Typed text comes separately from the keys, with layout and Shift applied, so
                // Shift and A arrive here as "A".
                case SDL_TEXTINPUT:
                    if (!DevGui::wantsKeyboard()) Input::InjectText(e.text.text);
                    break;
                default: break;
            }
        }
    }
};

}  // namespace

// Returns the number of frames run, or -1 when the window or context cannot be created. Each early
// return undoes what was set up before it.
int RunWindowed(const WindowedRunOptions& o) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return -1;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Window w;
    w.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                std::max(1, o.height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return -1;
    }
    w.gl = SDL_GL_CreateContext(w.window);
    if (!w.gl) {
        Log::Error(std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(w.window);
        SDL_Quit();
        return -1;
    }
    SDL_GL_MakeCurrent(w.window, w.gl);
    // With vertical sync on, the swap could wait as well as the sleep in the loop below.
    SDL_GL_SetSwapInterval(0);  // we pace frames ourselves
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log::Info(std::string("OpenGL ") + (version ? version : "?") + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Gives Screen its real size before the first frame, without waiting for a resize event.
    w.UpdateSizes();

    Renderer::Init();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    // The backends attach to the ImGui context created above. If either fails, the game runs on
    // without developer windows.
    w.imgui = ImGui_ImplSDL2_InitForOpenGL(w.window, w.gl) && ImGui_ImplOpenGL3_Init("#version 330 core");
    DevGui::SetActive(w.imgui);

    Input::EnsureHooked();
    RenderModule::EnsureHooked();

    std::vector<uint8_t> lastFrame;
    int lastW = 0, lastH = 0;
    const bool capture = !o.screenshotPath.empty();
    // The lambda holds references to locals of this function, so the hook must be removed before
    // they go away.
    int renderHook = FrameLoop::AddHook(FramePhase::Render, [&] {
        int dw = Screen::width(), dh = Screen::height();
        Renderer::RenderFrame(dw, dh);
        if (w.imgui) {
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            DevGui::DrawFrame();
            ImGui::Render();
            glViewport(0, 0, dw, dh);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        }
        // Read after ImGui has drawn, so developer windows appear in the screenshot. Each frame
        // overwrites the last, and the size is stored with it because the window may be resized
        // later.
        if (capture) {
            lastW = dw;
            lastH = dh;
            Renderer::ReadPixels(dw, dh, lastFrame);
        }
        Renderer::Present(dw, dh);
        SDL_GL_SwapWindow(w.window);
    });

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    int frames = 0;
    // The first frame has no measured time, so it assumes the target: 1/60 s at 60 frames per
    // second. A target of 0 or less gives 1 s here.
    double dt = 1.0 / std::max(1, Application::targetFrameRate());
    while (true) {
        w.Poll();
        if (w.closed) break;
        FrameLoop::RunFrame(dt);
        ++frames;
        if (Application::quitRequested()) break;
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // Checked after the frame, so even a very short limit draws one; 0 or less means no limit.
        if (o.seconds > 0 && elapsed >= o.seconds) break;
        // Pace to the target frame rate, then measure the real frame time.
        int fps = Application::targetFrameRate();
        if (fps > 0) {
            // At 50 frames per second the slot is 20 ms: after 8 ms of work it sleeps about 12,
            // and after 30 ms it does not sleep.
            auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
        auto now = Clock::now();
        // The lower bound keeps the time step above zero when frames run unpaced.
        dt = std::max(1e-4, std::chrono::duration<double>(now - last).count());
        // Restarting from the actual time means a late frame is not made up by rushing the
        // following ones.
        last = now;
    }

    FrameLoop::RemoveHook(renderHook);
    if (capture) {
        // Happens when the window is closed before the first frame.
        if (lastFrame.empty()) Log::Error("No frame was drawn; no screenshot written to " + o.screenshotPath);
        else {
            // The back buffer's alpha is not the picture's: keep it opaque.
            for (size_t i = 3; i < lastFrame.size(); i += 4) lastFrame[i] = 255;
            if (WritePng(o.screenshotPath, lastW, lastH, lastFrame)) Log::Info("Screenshot written to " + o.screenshotPath);
            else Log::Error("Cannot write the screenshot " + o.screenshotPath);
        }
    }
    // Order matters from here: the backends go before the ImGui context they use, and everything
    // that owns GL objects goes before the GL context is deleted.
    DevGui::SetActive(false);
    if (w.imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
    Renderer::Shutdown();
    SDL_GL_DeleteContext(w.gl);
    SDL_DestroyWindow(w.window);
    SDL_Quit();
    return frames;
}

}  // namespace engine
