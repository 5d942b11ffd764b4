// Textured triangles as large as the display (a page of the page flip, a piece of the crash effect) are
// drawn whole by the software renderer, headless, at a tall phone's full size: every pixel filled once,
// with the texel its texture coordinates give.
#include "engine/sdl/triangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "engine/sdl/widgets.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

constexpr int Width = 1080;
constexpr int Height = 2340;
// The texture's four quadrants.
const Color Quadrants[2][2] = {{Color::Hex(0xd02020), Color::Hex(0x20d020)},
                               {Color::Hex(0x2020d0), Color::Hex(0xd0d020)}};

class TrianglesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::Install(&_time);
        DisplaySettings settings;
        settings.Headless = true;
        settings.Width = Width;
        settings.Height = Height;
        auto opened = Display::Open(settings);
        ASSERT_TRUE(opened) << opened.Error();
        display = std::move(*opened);
        scene = std::make_unique<Scene>();
        // As large as the display, as the page's picture is: a texel a pixel.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const Color c = Quadrants[y < Height / 2 ? 0 : 1][x < Width / 2 ? 0 : 1];
                static_cast<std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] =
                    SDL_MapRGBA(surface->format, c.R, c.G, c.B, 255);
            }
        texture = Texture::FromSurface(display->Renderer(), surface);
        SDL_FreeSurface(surface);
        ASSERT_TRUE(texture);
        Object& canvas = scene->Add(MakeCanvas("Canvas", {Width, Height}));
        triangles = &canvas.AddChild(MakeRect("Page", {0, 0, Width, Height})).AddComponent<Triangles>();
        triangles->SetTexture(texture.get());
    }

    void TearDown() override {
        triangles = nullptr;
        scene.reset();
        texture.reset();
        display.reset();
        Clock::Install(nullptr);
    }

    // Draws a frame on black and reads it back.
    std::vector<std::uint32_t> DrawAndRead() {
        _time.Advance(1.0f / 30);
        scene->Frame();
        display->RenderFrame();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width) * Height);
        EXPECT_EQ(SDL_RenderReadPixels(display->Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                       Width * 4),
                  0)
            << SDL_GetError();
        return pixels;
    }

    static Color At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        const auto* bytes =
            reinterpret_cast<const std::uint8_t*>(&pixels[static_cast<std::size_t>(y) * Width + x]);
        return Color{bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    ManualTimeSource _time;
    std::unique_ptr<Display> display;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Texture> texture;
    Triangles* triangles = nullptr;
};

TEST_F(TrianglesTest, APageSizedQuadFillsTheDisplayWithItsTexture) {
    triangles->AddQuad({{0, 0}, {0, 0}}, {{Width, 0}, {1, 0}}, {{Width, Height}, {1, 1}},
                       {{0, Height}, {0, 1}});
    const auto pixels = DrawAndRead();
    int wrong = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (std::abs(x - Width / 2) <= 1 || std::abs(y - Height / 2) <= 1) continue;  // texel borders
            if (At(pixels, x, y) != Quadrants[y < Height / 2 ? 0 : 1][x < Width / 2 ? 0 : 1]) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "every pixel shows the texel its texture coordinates give";
}

TEST_F(TrianglesTest, TranslucentLargeTrianglesCoverEachPixelOnceAndStopAtTheirEdges) {
    const Color half{255, 255, 255, 128};
    struct Case {
        const char* Name;
        TriangleVertex A, B, C;
        // Whether the pixel centre (x, y) is inside, or too near an edge (or a texel border) to judge.
        bool (*Inside)(float x, float y);
        bool (*Unsure)(float x, float y);
    };
    const Case cases[] = {
        {"the page's lower left half",
         {{0, 0}, {0, 0}, half},
         {{Width, Height}, {1, 1}, half},
         {{0, Height}, {0, 1}, half},
         [](float x, float y) { return y * Width > x * Height; },
         [](float x, float y) {
             return std::abs(y * Width - x * Height) / Height < 2 || std::abs(x - Width / 2) < 2 ||
                    std::abs(y - Height / 2) < 2;
         }},
        {"reaching far past the display on every side",
         {{-Width, -Height}, {0, 0}, half},
         {{4 * Width, -Height}, {1, 0}, half},
         {{-Width, 4 * Height}, {0, 1}, half},
         [](float, float) { return true; },
         [](float, float) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        triangles->Clear();
        triangles->AddTriangle(c.A, c.B, c.C);
        const auto pixels = DrawAndRead();
        // Inside: the texel at half strength over black; outside: black. A pixel drawn twice (pieces that
        // overlap) would be brighter, one left out black.
        int wrong = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                if (c.Unsure(px, py)) continue;
                const Color got = At(pixels, x, y);
                const Color want = !c.Inside(px, py) ? Color::Hex(0x000000)
                                   : c.A.Position.X < 0
                                       ? Quadrants[0][0]  // the display shows the texture's
                                                          // top left fifth
                                       : Quadrants[y < Height / 2 ? 0 : 1][x < Width / 2 ? 0 : 1];
                const int scale = c.Inside(px, py) ? 2 : 1;
                if (std::abs(got.R - want.R / scale) > 2 || std::abs(got.G - want.G / scale) > 2 ||
                    std::abs(got.B - want.B / scale) > 2)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace EngineSdlTest
