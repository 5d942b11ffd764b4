/*
 * Opens SDL's window or offscreen surface with its renderer, then draws, shows and reads back
 * frames through one texture. Open builds everything in order and registers the display as current
 * only once all of it worked; the destructor takes it apart again. RenderFrame draws the canvases
 * into _frame and copies that to the output, while CaptureFrame, SaveScreenshot and the pixel
 * readers use the same texture later. Methods that redirect the renderer point it back at the
 * output before they return. Resize and, on a lost device, HandleRenderReset replace the texture
 * and refit the caches, whose limits follow the frame's size.
 */
#include "engine/sdl/display.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/runtime/log.h"
#include "engine/sdl/canvas.h"

namespace Engine {

Base::Result<std::unique_ptr<Display>> Display::Open(const DisplaySettings& settings) {
    if (_current) {
        return Base::Fail("A display is already open");
    }
    // The drivers are chosen while SDL starts its subsystems, so both settings must be in place
    // before SDL_InitSubSystem.
    if (settings.Headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Base::Fail(std::string("Cannot start SDL video: ") + SDL_GetError());
    }
    SDL_InitSubSystem(SDL_INIT_SENSOR);  // the accelerometer, where there is one
    // Text entry is opened by the text input that gets focus (on phones it brings up the keyboard).
    SDL_StopTextInput();
    // From here a failed return destroys this object, and its destructor releases whatever was
    // created so far. _current is still null then, so Open can be tried again.
    std::unique_ptr<Display> display(new Display());
    display->_headless = settings.Headless;
    display->_width = settings.Width;
    display->_height = settings.Height;
    if (settings.Headless) {
        display->_surface =
            SDL_CreateRGBSurfaceWithFormat(0, settings.Width, settings.Height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (display->_surface) display->_renderer = SDL_CreateSoftwareRenderer(display->_surface);
    } else {
        display->_window =
            SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.Width, settings.Height, SDL_WINDOW_RESIZABLE);
        if (display->_window) {
            display->_renderer = SDL_CreateRenderer(display->_window, -1,
                                                    SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!display->_renderer)
                display->_renderer = SDL_CreateRenderer(display->_window, -1, SDL_RENDERER_SOFTWARE);
            // The renderer's output can differ from the requested window size, so the size kept is
            // the output's, in pixels.
            if (display->_renderer)
                SDL_GetRendererOutputSize(display->_renderer, &display->_width, &display->_height);
        }
    }
    if (!display->_renderer) {
        return Base::Fail(std::string("Cannot create a renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(display->_renderer, SDL_BLENDMODE_BLEND);
    IMG_Init(IMG_INIT_PNG);
    display->_fonts = std::make_unique<FontLibrary>(display->_renderer);
    display->_sprites = std::make_unique<SpriteCache>(display->_renderer);
    display->_renderTargets = std::make_unique<RenderTargetPool>(display->_renderer);
    display->FitCachesToFrame();
    display->_frame = display->CreateFrameTexture();
    if (!*display->_frame) {
        return Base::Fail(std::string("Cannot create the frame texture: ") + SDL_GetError());
    }
    // The frame is opaque: copied, never blended.
    SDL_SetTextureBlendMode(display->_frame->Handle(), SDL_BLENDMODE_NONE);
    // A new target texture has undefined content; clearing it lets a capture or screenshot taken
    // before the first RenderFrame read black.
    SDL_SetRenderTarget(display->_renderer, display->_frame->Handle());
    SDL_SetRenderDrawColor(display->_renderer, 0, 0, 0, 255);
    SDL_RenderClear(display->_renderer);
    SDL_SetRenderTarget(display->_renderer, nullptr);
    _current = display.get();
    return display;
}

std::string Display::GraphicsDescription() const {
    SDL_version version{};
    SDL_GetVersion(&version);
    std::string text = "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                       std::to_string(version.patch);
    SDL_RendererInfo info{};
    // A part SDL cannot name is left out, so the text may end after the version; a headless run
    // adds "renderer software, video dummy".
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0 && info.name)
        text += std::string(", renderer ") + info.name;
    if (const char* driver = SDL_GetCurrentVideoDriver()) text += std::string(", video ") + driver;
    return text;
}

// The order matters: the frame and the caches hold textures of the renderer, so they go before it,
// and the renderer draws to the surface or window, so it goes before them. After a failed Open
// some members are still null, which the resets and checks allow for.
Display::~Display() {
    if (_current == this) _current = nullptr;
    _frame.reset();
    _renderTargets.reset();
    _sprites.reset();
    _fonts.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<Texture> Display::CreateFrameTexture() const {
    return Texture::CreateTarget(_renderer, _width, _height);
}

void Display::Resize(int width, int height) {
    // Zero or negative sizes are ignored, as is an unchanged size, which keeps the finished frame.
    // A headless display keeps the size it was opened with.
    if (width <= 0 || height <= 0 || _headless || (width == _width && height == _height)) return;
    _width = width;
    _height = height;
    _frame = CreateFrameTexture();
    SDL_SetTextureBlendMode(_frame->Handle(), SDL_BLENDMODE_NONE);
    FitCachesToFrame();
}

// Both kinds of reset move the counter on and drop the spare render targets, since their pictures
// are gone. Only a lost device also costs the frame texture and the cached pictures and glyphs.
void Display::HandleRenderReset(bool deviceLost) {
    ++_renderResets;
    _renderTargets->Clear();
    if (!deviceLost) return;  // the frame is cleared and drawn whole every frame
    auto frame = CreateFrameTexture();
    if (*frame) {
        SDL_SetTextureBlendMode(frame->Handle(), SDL_BLENDMODE_NONE);
        _frame = std::move(frame);
    } else {
        Log::Error(std::string("Cannot make the frame texture again after the renderer was reset: ") +
                   SDL_GetError());
    }
    // Nothing was drawn since the last frame began: starting a frame and lowering the limit to nothing
    // releases every picture and glyph; the limits then go back to what the frame's size asks.
    _sprites->BeginFrame();
    _fonts->BeginFrame();
    _sprites->SetByteLimit(0);
    _fonts->SetByteLimit(0);
    FitCachesToFrame();
}

// Counts 4 bytes a pixel, widened before multiplying so that large sizes do not overflow int. At
// 540 x 960 a frame is 2,073,600 bytes, giving pictures 12,441,600 and glyphs 6,220,800. At 100 x
// 100 both products (240,000 and 120,000) fall below the minimum, so each cache gets 1,048,576.
void Display::FitCachesToFrame() {
    const std::size_t frameBytes = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4;
    _sprites->SetByteLimit(std::max(MinimumCacheBytes, SpriteCacheFrames * frameBytes));
    _fonts->SetByteLimit(std::max(MinimumCacheBytes, GlyphCacheFrames * frameBytes));
}

void Display::RenderFrame(Color background) {
    SDL_SetRenderTarget(_renderer, _frame->Handle());
    SDL_SetRenderDrawColor(_renderer, background.R, background.G, background.B, 255);
    SDL_RenderClear(_renderer);
    // Must come before the canvases draw: the glyph cache spares what was looked up since this
    // call, so glyphs in use are not released halfway through the frame.
    _sprites->BeginFrame();
    _fonts->BeginFrame();
    for (Canvas* canvas : Canvas::All()) canvas->Render(_renderer, _width, _height);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderCopy(_renderer, _frame->Handle(), nullptr, nullptr);
    SDL_RenderPresent(_renderer);
}

bool Display::CaptureFrame(Texture& target) {
    if (!target) return false;
    if (SDL_SetRenderTarget(_renderer, target.Handle()) != 0) return false;
    // The frame's blend mode is none, so the copy overwrites whatever target held; null rectangles
    // stretch the whole frame over the whole target.
    const bool copied = SDL_RenderCopy(_renderer, _frame->Handle(), nullptr, nullptr) == 0;
    SDL_SetRenderTarget(_renderer, nullptr);
    return copied;
}

// Reads the whole frame back from the renderer into a new surface that the caller must free; null
// when the surface or the read fails.
SDL_Surface* Display::ReadFrame() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_SetRenderTarget(_renderer, _frame->Handle());
    const int read =
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
    SDL_SetRenderTarget(_renderer, nullptr);
    if (read != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

Base::Result<void> Display::SaveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* surface = ReadFrame();
    const bool saved = surface && IMG_SavePNG(surface, file.string().c_str()) == 0;
    // The error text is copied before the surface is freed, because later SDL calls may replace
    // it.
    const std::string reason = saved ? std::string() : SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    if (!saved) return Base::Fail("Cannot save the screenshot " + file.string() + ": " + reason);
    return Base::Success();
}

Color Display::ReadPixel(int x, int y) {
    // A 1 x 1 request yields exactly one element even when the read fails or the point is off the
    // frame, so front() is valid.
    return ReadPixels(x, y, 1, 1).front();
}

// Each call reads the entire frame whatever the rectangle's size, so one call for an area costs
// far less than many ReadPixel calls. A negative width or height gives an empty result, and a
// failed read leaves every colour clear.
std::vector<Color> Display::ReadPixels(int x, int y, int width, int height) {
    std::vector<Color> colors(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0),
                              Color::Clear());
    SDL_Surface* surface = ReadFrame();
    if (!surface) return colors;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const int px = x + column, py = y + row;
            if (px < 0 || py < 0 || px >= surface->w || py >= surface->h) continue;
            Color& color = colors[static_cast<std::size_t>(row) * width + column];
            // Pitch is in bytes and the pixels are 4 bytes each, hence the division: with a pitch
            // of 2160, pixel (3, 2) is at 2 * 2160 / 4 + 3 = 1083.
            const auto pixel =
                static_cast<const std::uint32_t*>(surface->pixels)[py * surface->pitch / 4 + px];
            SDL_GetRGBA(pixel, surface->format, &color.R, &color.G, &color.B, &color.A);
        }
    SDL_FreeSurface(surface);
    return colors;
}

}  // namespace Engine
