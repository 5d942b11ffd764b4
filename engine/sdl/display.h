#pragma once
// Display: the window (or, headless, an offscreen surface), its renderer and the caches tied to the
// renderer (fonts and glyphs, rasterised pictures, spare render targets). One display is open at a time:
// Current().
//
// Every frame is drawn into a frame texture and then shown, so the last finished frame stays available:
// CaptureFrame copies it into a texture (the page flip's picture of the old screen), SaveScreenshot
// writes it as a PNG.
//
// Headless: SDL's dummy video driver, a software renderer onto an offscreen surface and the dummy audio
// driver; nothing is shown, everything is drawn exactly as in a window. Windowed: a hardware renderer
// where one is available, else the software one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/geometry.h"
#include "engine/sdl/render_target_pool.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

struct DisplaySettings {
    bool Headless = false;
    int Width = 540;
    int Height = 960;
    std::string Title = "Maivor";
};

class Display {
  public:
    // Opens the display, or says why SDL cannot give us one.
    static Base::Result<std::unique_ptr<Display>> Open(const DisplaySettings& settings);
    static Display* Current() { return _current; }
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    int PixelWidth() const { return _width; }
    int PixelHeight() const { return _height; }
    bool Headless() const { return _headless; }
    // The graphics interface in words, for feedback: SDL's version, its renderer and its video driver.
    std::string GraphicsDescription() const;

    // Draws every enabled canvas into the frame texture and shows it.
    void RenderFrame(Color background = Color::Black());
    // Copies the last finished frame into target (a texture made by CreateFrameTexture); false on failure.
    bool CaptureFrame(Texture& target);
    // A drawable texture the size of the display.
    std::unique_ptr<Texture> CreateFrameTexture() const;
    // Writes the last finished frame as a PNG, or says why it could not.
    Base::Result<void> SaveScreenshot(const std::filesystem::path& file);
    // The colour of one pixel of the last finished frame (tests).
    Color ReadPixel(int x, int y);
    // The colours of a rectangle of it, row by row, read at once; pixels off the frame read clear.
    std::vector<Color> ReadPixels(int x, int y, int width, int height);

    FontLibrary& Fonts() { return *_fonts; }
    SpriteCache& Sprites() { return *_sprites; }
    // Render targets kept for reuse by the render caches of windows shown one after another.
    RenderTargetPool& RenderTargets() { return *_renderTargets; }

    // The caches hold a few frames' worth of pixels: room for every picture and glyph of a screen and of
    // the one it changes to (the game screen's 48 breathing cards take about 3.5 frames of pictures and
    // drawn copies; game_screen_bench reports it), yet small enough that what the first rounds draw fills
    // them, so memory stops growing early in a session instead of creeping up as new sizes and colours
    // appear.
    static constexpr std::size_t SpriteCacheFrames = 6;
    static constexpr std::size_t GlyphCacheFrames = 3;
    static constexpr std::size_t MinimumCacheBytes = std::size_t{1} << 20;

    // The insets of the screen's safe area in pixels (notch, rounded corners, system bars), which
    // canvases turn into their SafeArea(). SDL 2 reports none, so they are zero unless start-up or a test
    // sets them (a phone build from its platform's window insets).
    Insets SafeAreaInsets() const { return _safeAreaInsets; }
    void SetSafeAreaInsets(Insets insets) { _safeAreaInsets = insets; }

    // The window size changed (windowed runs): the frame texture follows.
    void Resize(int width, int height);

    // The renderer lost what was drawn into its render targets (SDL_RENDER_TARGETS_RESET: a phone app
    // sent to the background, a resize on some drivers) or, with deviceLost, every texture it held
    // (SDL_RENDER_DEVICE_RESET). The frame loop calls this for those events. The frame texture is made
    // again where the device went; the picture and glyph caches let everything go on a lost device, so
    // the next frame rasterises afresh. Pictures rendered into targets watch RenderResets(): a render
    // cache renders its picture again, and a captured frame (the page flip's, the crash pieces') is no
    // longer shown, since the screen it showed cannot be drawn again.
    void HandleRenderReset(bool deviceLost);
    // How many times the render targets were lost since the display opened.
    std::uint64_t RenderResets() const { return _renderResets; }

  private:
    Display() = default;
    SDL_Surface* ReadFrame();
    void FitCachesToFrame();

    static inline Display* _current = nullptr;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // headless output
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Texture> _frame;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<SpriteCache> _sprites;
    std::unique_ptr<RenderTargetPool> _renderTargets;
    int _width = 0;
    int _height = 0;
    bool _headless = false;
    Insets _safeAreaInsets;
    std::uint64_t _renderResets = 0;
};

}  // namespace Engine
