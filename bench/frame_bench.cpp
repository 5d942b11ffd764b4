// One frame of a game-like screen, headless on the software renderer: 48 animated cells (a picture with
// a character colour, a number, a looping pulse) and 20 text elements; and the text alone with the glyph
// cache warm. Counters: heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "allocation_counter.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/display.h"
#include "engine/sdl/input.h"
#include "engine/sdl/widgets.h"
#include "headless_display.h"

namespace {

using namespace Engine;

// Both benchmarks build a Screen, run it until warm and then measure Frame alone, so building the
// scene stays out of the figures. Each frame passes from input through a hand-advanced clock and
// the scene to the display. The clock is installed process-wide and points into the Screen, so
// only one Screen may be alive at a time. The two runs differ only in whether the cells are added.
constexpr int Columns = 6;
constexpr int Rows = 8;
constexpr int TextCount = 20;

// The images receive this sprite's address, so it is a function-local static: it outlives each
// Screen and all 48 cells share one picture.
const Sprite& CellSprite() {
    static const Sprite sprite{std::string(MAIVOR_SOURCE_DIR) + "/app/gallery_art/owl.svg"};
    return sprite;
}

struct Screen {
    ManualTimeSource Time;
    std::unique_ptr<Display> Output;
    std::unique_ptr<Scene> World;

    explicit Screen(bool cells) {
        Clock::Install(&Time);
        Output = Bench::OpenHeadlessDisplay();
        World = std::make_unique<Scene>();
        World->SetFixedDeltaTime(1.0f / 30);
        Object& canvas = World->Add(MakeCanvas());
        canvas.AddChild(MakeImage("Background", {0, 0, 1080, 1920}, Color::Hex(0x14202c)));
        if (cells) AddCells(canvas);
        // The row repeats after ten texts: numbers 3 and 13 both sit at y = 1300 + 3 * 60 = 1480.
        for (int i = 0; i < TextCount; ++i)
            canvas.AddChild(
                MakeText("Text " + std::to_string(i), {40, 1300 + static_cast<float>(i % 10) * 60, 1000, 60},
                         i % 2 ? "Tap every <size=150%>red</size> card · " + std::to_string(i)
                               : "Нажмите на все <size=60%>красные</size> карты " + std::to_string(i),
                         36));
    }
    // The scene goes first, while the display and the clock still exist; the clock is uninstalled
    // before Time, which it points to, is destroyed.
    ~Screen() {
        World.reset();
        Output.reset();
        Clock::Install(nullptr);
    }

    static void AddCells(Object& canvas) {
        for (int i = 0; i < Columns * Rows; ++i) {
            // Cells fill row by row: i = 7 is column 1, row 1, at (210, 195). The last, i = 47,
            // starts at y = 1125 and ends at 1270, above the first text at 1300.
            const float x = 40 + static_cast<float>(i % Columns) * 170,
                        y = 40 + static_cast<float>(i / Columns) * 155;
            Object& cell = canvas.AddChild(MakeRect("Cell", {x, y, 160, 145}));
            auto& rect = *cell.GetComponent<RectTransform>();
            // Scaling works about the pivot, so a centred one makes the pulse grow evenly on all
            // sides. The position then names the centre, hence the added half width and
            // (whole-number) half height.
            rect.Pivot = {0.5f, 0.5f};
            rect.AnchoredPosition = {x + 80, y + 72};
            Object& picture =
                cell.AddChild(MakeImage("Icon", {30, 5, 100, 120}, Color::White(), &CellSprite()));
            picture.GetComponent<Image>()->Material().CharacterColor =
                Color::Hex(0xd94c4c + 0x101010 * static_cast<unsigned>(i % 4));
            cell.AddChild(MakeText("Number", {0, 100, 160, 45}, std::to_string(i + 1), 32, Color::White(),
                                   TextAnchor::MiddleCenter));
            // The tweens keep a reference to the cell's own RectTransform, so that component must
            // live as long as the animator runs. The second tween ends at scale 1, where the first
            // begins, so the loop has no jump.
            auto& animator = cell.AddComponent<Animator>();
            // A pulse between two sizes at which the picture is kept rasterised.
            animator.AddState(AnimationClip("pulse", 1, true)
                                  .Tween(
                                      0, 0.5f, 1, 1.1f,
                                      [&rect](float s) {
                                          rect.Scale = {s, s};
                                      },
                                      Ease::InOutQuad)
                                  .Tween(
                                      0.5f, 0.5f, 1.1f, 1,
                                      [&rect](float s) {
                                          rect.Scale = {s, s};
                                      },
                                      Ease::InOutQuad));
        }
    }

    // The clock step equals the scene's fixed delta, so both kinds of time agree, and drawing
    // comes last to show the state just updated.
    void Frame() {
        InputState::Of(*World).BeginFrame();
        Time.Advance(1.0 / 30);
        World->Frame();
        Output->RenderFrame();
    }
};

void RunFrames(benchmark::State& state, Screen& screen) {
    // At 1/30 s a frame this is three seconds, or three whole one-second pulses.
    for (int i = 0; i < 90; ++i) screen.Frame();  // warm: every size rasterised, every glyph cached
    Bench::RunFramesCountingAllocations(state, [&] { screen.Frame(); });
    state.counters["sprites"] = static_cast<double>(screen.Output->Sprites().Count());
}

void BM_FrameWithAnimatedCellsAndTexts(benchmark::State& state) {
    Screen screen(true);
    RunFrames(state, screen);
}
BENCHMARK(BM_FrameWithAnimatedCellsAndTexts)->Unit(benchmark::kMillisecond);

void BM_FrameWithWarmTextOnly(benchmark::State& state) {
    Screen screen(false);
    RunFrames(state, screen);
}
BENCHMARK(BM_FrameWithWarmTextOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
