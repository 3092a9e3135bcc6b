#include "host/desktop/WindowHost.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Classes/platform/HostNatives.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/EditBox.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "host/desktop/HostBehaviours.h"
#include "host/desktop/Simulator.h"
#include "host/desktop/WindowPresenter.h"

namespace desktop {

namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    ~SdlWindow() {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The window size that shows the whole frame on the screen, keeping its shape.
void fitToScreen(int frameW, int frameH, int& w, int& h) {
    // Starts as the frame size so that there are usable numbers even if the query fails and leaves
    // it untouched.
    SDL_Rect usable{0, 0, frameW, frameH};
    SDL_GetDisplayUsableBounds(0, &usable);
    // Never enlarges, and leaves a margin of 5% in width and 10% in height. A 640x960 frame on a
    // usable 1440x900 gets min(1, 2.14, 0.84375), so the window is 540x810.
    double scale = std::min(1.0, std::min(usable.w * 0.95 / frameW, usable.h * 0.9 / frameH));
    w = std::max(1, static_cast<int>(frameW * scale));
    h = std::max(1, static_cast<int>(frameH * scale));
}

// "<folder>/vexo-shot-N.png" with the first N not taken, so earlier shots stay.
std::string nextShotPath(const std::string& folder, int& counter) {
    std::error_code ec;
    for (;;) {
        // The counter goes up before use, so the first name tried ends in 1. The caller keeps it
        // between shots, so a later search goes on from the last number instead of starting over.
        std::filesystem::path path = std::filesystem::path(folder) / ("vexo-shot-" + std::to_string(++counter) + ".png");
        if (!std::filesystem::exists(path, ec)) return std::filesystem::absolute(path, ec).lexically_normal().string();
    }
}

}  // namespace

int runWindow(Simulator& sim, stage::Renderer& renderer, HostBehaviours& host, const std::string& shotFolder) {
    // The frame is drawn in memory already: SDL's OpenGL emulation of the window surface
    // (software GL on most desktops) only adds a copy and several times the CPU of a
    // plain shared-memory surface. SDL_FRAMEBUFFER_ACCELERATION in the environment wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vexo-sim: no window: %s\n", SDL_GetError());
        return 2;
    }
    SdlWindow sdl;
    stage::Size frame = stage::GLView::getInstance()->getFrameSize();
    int frameW = static_cast<int>(frame.width), frameH = static_cast<int>(frame.height);
    int winW = 0, winH = 0;
    fitToScreen(frameW, frameH, winW, winH);
    sdl.window = SDL_CreateWindow("Vexo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                                  SDL_WINDOW_RESIZABLE);
    std::string error = sdl.window ? "" : SDL_GetError();
    // Declared after the window, so it goes before the window does.
    WindowPresenter presenter;
    if (!sdl.window || !presenter.open(sdl.window, frameW, frameH, error)) {
        std::fprintf(stderr, "vexo-sim: no window: %s\n", error.c_str());
        return 2;
    }
    SDL_StartTextInput();

    stage::Canvas canvas;
    int shots = 0;
    bool mouseDown = false;
    const int mouseTouch = 1;
    using Clock = std::chrono::steady_clock;
    double interval = stage::Director::getInstance()->getAnimationInterval();
    if (interval <= 0) interval = 1.0 / 60;
    auto next = Clock::now();
    stage::Director* director = stage::Director::getInstance();

    for (bool running = true; running && !sim.ended();) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            float fx = 0, fy = 0;
            stage::EditBox* focused = stage::EditBox::getFocused();
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    // The last frame again after the window was covered or resized.
                    presenter.windowChanged();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    presenter.toFrame(e.button.windowID, e.button.x, e.button.y, fx, fy);
                    if (host.isOnPlayerClose(fx * 640.f / frameW, fy * 640.f / frameW)) {
                        host.closePlayer();
                        break;
                    }
                    HostNatives::touchBegan(mouseTouch, fx, fy);
                    mouseDown = true;
                    break;
                case SDL_MOUSEMOTION:
                    if (!mouseDown) break;
                    presenter.toFrame(e.motion.windowID, e.motion.x, e.motion.y, fx, fy);
                    HostNatives::touchMoved(mouseTouch, fx, fy);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
                    presenter.toFrame(e.button.windowID, e.button.x, e.button.y, fx, fy);
                    HostNatives::touchEnded(mouseTouch, fx, fy);
                    mouseDown = false;
                    break;
                case SDL_TEXTINPUT:
                    if (focused) focused->insertText(e.text.text);
                    break;
                case SDL_KEYDOWN: {
                    SDL_Keycode key = e.key.keysym.sym;
                    std::string ignored;
                    if (host.hasAlert() && key >= SDLK_1 && key <= SDLK_9) host.answerAlert(int(key - SDLK_1), ignored);
                    else if (focused && key == SDLK_BACKSPACE) focused->deleteBackward();
                    else if (focused && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) focused->submit();
                    else if (key == SDLK_UP) HostNatives::keyDown(HostNatives::kKeyDpadUp);
                    else if (key == SDLK_DOWN) HostNatives::keyDown(HostNatives::kKeyDpadDown);
                    else if (key == SDLK_LEFT) HostNatives::keyDown(HostNatives::kKeyDpadLeft);
                    else if (key == SDLK_RIGHT) HostNatives::keyDown(HostNatives::kKeyDpadRight);
                    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) HostNatives::keyDown(HostNatives::kKeyEnter);
                    else if (key == SDLK_TAB)
                        HostNatives::keyDown((e.key.keysym.mod & KMOD_SHIFT) ? HostNatives::kKeyShiftTab
                                                                              : HostNatives::kKeyTab);
                    else if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE) && host.isPlayerShown()) host.closePlayer();
                    else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE) HostNatives::keyDown(HostNatives::kKeyBack);
                    else if (key == SDLK_F1 || (!focused && key == SDLK_m)) HostNatives::keyDown(HostNatives::kKeyMenu);
                    else if (key == SDLK_F12) {
                        std::string path = nextShotPath(shotFolder, shots);
                        if (canvas.saveToPNG(path)) std::printf("screenshot %s\n", path.c_str());
                        else std::fprintf(stderr, "vexo-sim: cannot write the screenshot %s\n", path.c_str());
                    }
                    break;
                }
                default: break;
            }
        }
        // Frames keep the project's rate in real time; events between them are taken
        // at once, but move the app only on the next frame.
        auto now = Clock::now();
        if (now >= next) {
            sim.advance();
            // A frame in which nothing that draws changed is neither drawn nor presented.
            if (director->takeFrameDamage()) {
                if (renderer.renderRunningScene(canvas) && canvas.getData()) {
                    host.drawOverlays(canvas, sim.appTime());
                    presenter.present(canvas);
                }
            }
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            if (next < now) next = now;  // running late: do not try to catch up
        }
        if (presenter.isStale()) presenter.present(canvas);
        // Asleep until the next frame is due or an event comes.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }
    SDL_StopTextInput();
    return 0;
}

}  // namespace desktop
