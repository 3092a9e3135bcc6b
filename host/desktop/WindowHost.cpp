#include "host/desktop/WindowHost.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <vector>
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

namespace desktop {

namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~SdlWindow() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The window size that shows the whole frame on the screen, keeping its shape.
void fitToScreen(int frameW, int frameH, int& w, int& h) {
    SDL_Rect usable{0, 0, frameW, frameH};
    SDL_GetDisplayUsableBounds(0, &usable);
    double scale = std::min(1.0, std::min(usable.w * 0.95 / frameW, usable.h * 0.9 / frameH));
    w = std::max(1, static_cast<int>(frameW * scale));
    h = std::max(1, static_cast<int>(frameH * scale));
}

// "<folder>/vexo-shot-N.png" with the first N not taken, so earlier shots stay.
std::string nextShotPath(const std::string& folder, int& counter) {
    std::error_code ec;
    for (;;) {
        std::filesystem::path path = std::filesystem::path(folder) / ("vexo-shot-" + std::to_string(++counter) + ".png");
        if (!std::filesystem::exists(path, ec)) return std::filesystem::absolute(path, ec).lexically_normal().string();
    }
}

// The band of rows in which `canvas` differs from `shown` (which then takes the new
// pixels); false when nothing changed.
bool changedRows(const stage::Canvas& canvas, std::vector<unsigned char>& shown, SDL_Rect& rows) {
    const std::size_t stride = std::size_t(canvas.getStride());
    const int height = canvas.getHeight();
    const std::size_t bytes = stride * std::size_t(height);
    const unsigned char* data = canvas.getData();
    if (shown.size() != bytes) {
        shown.assign(data, data + bytes);
        rows = SDL_Rect{0, 0, canvas.getWidth(), height};
        return true;
    }
    int first = 0, last = height - 1;
    while (first < height && std::memcmp(data + first * stride, shown.data() + first * stride, stride) == 0) ++first;
    if (first == height) return false;
    while (last > first && std::memcmp(data + last * stride, shown.data() + last * stride, stride) == 0) --last;
    std::memcpy(shown.data() + first * stride, data + first * stride, std::size_t(last - first + 1) * stride);
    rows = SDL_Rect{0, first, canvas.getWidth(), last - first + 1};
    return true;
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
    if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl.renderer) {
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameW,
                                        frameH);
    }
    if (!sdl.texture) {
        std::fprintf(stderr, "vexo-sim: no window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_RenderSetLogicalSize(sdl.renderer, frameW, frameH);
    SDL_StartTextInput();

    stage::Canvas canvas;
    // The pixels the window's texture holds, to find what a new frame changed.
    std::vector<unsigned char> shown;
    int shots = 0;
    bool mouseDown = false;
    const int mouseTouch = 1;
    auto toFrame = [&](int x, int y, float& fx, float& fy) {
        // Logical size maps window pixels onto frame pixels for us.
        fx = static_cast<float>(x);
        fy = static_cast<float>(y);
    };
    using Clock = std::chrono::steady_clock;
    double interval = stage::Director::getInstance()->getAnimationInterval();
    if (interval <= 0) interval = 1.0 / 60;
    auto next = Clock::now();
    stage::Director* director = stage::Director::getInstance();
    // The window shows the last frame again after it was covered or resized, without a
    // new one being drawn.
    bool present = true;

    for (bool running = true; running && !sim.ended();) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            float fx = 0, fy = 0;
            stage::EditBox* focused = stage::EditBox::getFocused();
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT: present = true; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    toFrame(e.button.x, e.button.y, fx, fy);
                    if (host.isOnPlayerClose(fx * 640.f / frameW, fy * 640.f / frameW)) {
                        host.closePlayer();
                        break;
                    }
                    HostNatives::touchBegan(mouseTouch, fx, fy);
                    mouseDown = true;
                    break;
                case SDL_MOUSEMOTION:
                    if (!mouseDown) break;
                    toFrame(e.motion.x, e.motion.y, fx, fy);
                    HostNatives::touchMoved(mouseTouch, fx, fy);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
                    toFrame(e.button.x, e.button.y, fx, fy);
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
                    // Only the rows that changed go to the window's texture.
                    SDL_Rect rows{0, 0, 0, 0};
                    if (changedRows(canvas, shown, rows)) {
                        SDL_UpdateTexture(sdl.texture, &rows,
                                          canvas.getData() + std::size_t(rows.y) * std::size_t(canvas.getStride()),
                                          canvas.getStride());
                        present = true;
                    }
                }
            }
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            if (next < now) next = now;  // running late: do not try to catch up
        }
        if (present) {
            SDL_RenderClear(sdl.renderer);
            SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
            SDL_RenderPresent(sdl.renderer);
            present = false;
        }
        // Asleep until the next frame is due or an event comes.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }
    SDL_StopTextInput();
    return 0;
}

}  // namespace desktop
