/*
 * Builds one canvas tree that shows the toolkit's widgets and keeps some of them moving.
 * BuildWidgetGallery puts a GalleryDriver on the canvas root first, then calls one Add function
 * per section; those with moving or changing parts store pointers to their widgets in the driver.
 * Once the tree runs, the driver's Update moves the two fills and the flag text, while its two
 * routines fire the animator's triggers and turn the page. The driver does not check the stored
 * pointers, so the sections must be built before its first update.
 */
#include "app/gallery.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/share_dir.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/display.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/scroll_view.h"
#include "engine/sdl/text_input.h"
#include "engine/sdl/toggle.h"
#include "engine/sdl/triangles.h"
#include "engine/sdl/widgets.h"

namespace Maivor::App {

using namespace Engine;

namespace {

constexpr Color Background = Color::Hex(0x14202c);
constexpr Color PanelColor = Color::Hex(0x22344a);
constexpr Color Accent = Color::Hex(0x3d7fd9);
constexpr Color Muted = Color::Hex(0x8fa3b8);
constexpr std::array<Color, 6> CardColors = {Color::Hex(0xd94c4c), Color::Hex(0x4cae5b),
                                             Color::Hex(0x3d7fd9), Color::Hex(0xe0b43a),
                                             Color::Hex(0x9b59b6), Color::Hex(0x1abc9c)};
constexpr float PageFlipSeconds = 1.2f;
constexpr float PageFlipInterval = 3.0f;
// Shared by both pages, the flip overlay and the capture maths, so they stay aligned when it moves
// or changes size.
constexpr Rect PageArea{560, 1510, 480, 320};

// Built at the first call and kept until the program ends, so images can hold its address without
// owning it.
const Sprite& StarSprite() {
    static const Sprite sprite{GalleryArtDir() + "/star.svg", 100, 100};
    return sprite;
}

const Sprite& OwlSprite() {
    static const Sprite sprite{GalleryArtDir() + "/owl.svg", 100, 120};
    return sprite;
}

Object& Heading(Object& parent, const std::string& text, float y, float x = 40, float width = 1000) {
    return parent.AddChild(MakeText("Heading " + text, {x, y, width, 44}, text, 34, Muted));
}

// Turns the captured page away: the part beyond the fold is laid back over the page, darker, like the
// back of a sheet; progress 0 = flat, 1 = gone.
void FoldPage(Triangles& page, float progress, Rect uv) {
    page.Clear();
    const float width = PageArea.Width, height = PageArea.Height;
    // With a width of 480, progress 0.25 puts the fold at 360 and the flap over 240 to 360. From
    // progress 0.5 on, the fold caps the flap: at 0.75 both are 120, so flatEnd is 0 and just the
    // flap is drawn.
    const float fold = width * (1 - progress);
    const float flap = std::min(width - fold, fold);
    const float flatEnd = fold - flap;
    auto u = [&](float x) { return uv.X + uv.Width * (x / width); };
    const float v0 = uv.Y, v1 = uv.Y + uv.Height;
    if (flatEnd > 0)
        page.AddQuad({{0, 0}, {u(0), v0}}, {{flatEnd, 0}, {u(flatEnd), v0}},
                     {{flatEnd, height}, {u(flatEnd), v1}}, {{0, height}, {u(0), v1}});
    if (flap > 0) {
        const Color back{170, 170, 180, 255};
        // The flap shows the page's far part mirrored at the fold.
        page.AddQuad({{flatEnd, 0}, {u(fold + flap), v0}, back}, {{fold, 0}, {u(fold), v0}, back},
                     {{fold, height}, {u(fold), v1}, back}, {{flatEnd, height}, {u(fold + flap), v1}, back});
    }
}

// Holds plain pointers to widgets that the tree owns. It has to sit on the canvas root because
// Flips looks up the Canvas on its own object.
class GalleryDriver : public Component {
  public:
    Image* Radial = nullptr;
    Image* Bar = nullptr;
    Text* Counter = nullptr;
    Text* FlagText = nullptr;
    Animator* Animated = nullptr;
    Object* PageA = nullptr;
    Object* PageB = nullptr;
    Object* FlipOverlay = nullptr;
    Triangles* FlipPage = nullptr;
    bool HiddenFlag = false;
    int Presses = 0;

    void Press() {
        ++Presses;
        Counter->SetText("Pressed " + std::to_string(Presses) + (Presses == 1 ? " time" : " times"));
    }

  protected:
    void Start() override {
        StartRoutine(Triggers());
        StartRoutine(Flips());
    }

    void Update() override {
        const float t = static_cast<float>(Clock::Time());
        // The sine is brought to 0 to 1 and then to 0.15 to 1, so the ring is never empty; a cycle
        // takes about 4.8 s. The bar below runs the full 0 to 1 in about 7 s.
        Radial->SetFillAmount(0.15f + 0.85f * (0.5f + 0.5f * std::sin(t * 1.3f)));
        Bar->SetFillAmount(0.5f + 0.5f * std::sin(t * 0.9f + 1));
        FlagText->SetText(std::string("hide event flag: ") + (HiddenFlag ? "set" : "clear"));
    }

  private:
    // One cycle lasts 3.5 s: pulse at 1.0, hide at 2.5, show at 3.5. The waits are longer than the
    // clips (0.6, 0.4 and 0.3 s), so each can finish before the next trigger.
    Routine Triggers() {
        for (;;) {
            co_await Seconds(1.0f);
            Animated->SetTrigger("pulse");
            co_await Seconds(1.5f);
            Animated->SetTrigger("hide");
            co_await Seconds(1.0f);
            Animated->ResetTrigger("pulse");
            Animated->SetTrigger("show");
            HiddenFlag = false;
        }
    }

    // Turns between the two pages without end. The wait starts after a turn is over, so turns
    // begin about 4.2 s apart: 3 s of waiting and 1.2 s of turning.
    Routine Flips() {
        // Lives in the routine's frame, so one texture serves turn after turn and stays alive
        // while FlipPage draws from its plain pointer.
        std::unique_ptr<Texture> picture;
        for (bool showingA = true;; showingA = !showingA) {
            co_await Seconds(PageFlipInterval);
            Display* display = Display::Current();
            if (!display) continue;
            if (!picture) picture = display->CreateFrameTexture();
            // The last finished frame still shows the old page.
            co_await EndOfFrame();
            display->CaptureFrame(*picture);
            // The pages swap under the overlay, before another frame is drawn. The first fold step
            // below has progress 0 and covers the new page with the old picture, so the change
            // itself is not seen.
            PageA->SetActive(!showingA);
            PageB->SetActive(showingA);
            const float w = static_cast<float>(display->PixelWidth()),
                        h = static_cast<float>(display->PixelHeight());
            Canvas* canvas = GetObject().GetComponent<Canvas>();
            const Vector2 topLeft = canvas->CanvasToScreen({PageArea.X, PageArea.Y});
            const Vector2 bottomRight = canvas->CanvasToScreen({PageArea.Right(), PageArea.Bottom()});
            // The page's place in the captured frame, as fractions of its pixel size. If the
            // canvas fills the frame exactly, X is 560 / 1080 = 0.519 and the width is 480 / 1080
            // = 0.444.
            const Rect uv{topLeft.X / w, topLeft.Y / h, (bottomRight.X - topLeft.X) / w,
                          (bottomRight.Y - topLeft.Y) / h};
            FlipPage->SetTexture(picture.get());
            FlipOverlay->SetActive(true);
            FlipOverlay->MoveToFront();
            const double start = Clock::Time();
            // Progress follows the clock and not the number of frames, so 0.3 s after the start it
            // is 0.25 at any frame rate. Progress 1 is never drawn; hiding the overlay takes its
            // place.
            for (float progress = 0; progress < 1;
                 progress = static_cast<float>((Clock::Time() - start) / PageFlipSeconds)) {
                FoldPage(*FlipPage, progress, uv);
                co_await NextFrame();
            }
            FlipOverlay->SetActive(false);
        }
    }
};

void AddButtons(Object& canvas, GalleryDriver& driver) {
    Heading(canvas, "Buttons", 150);
    auto& press = canvas.AddChild(MakeButton("Press Button", {40, 200, 300, 100}, Accent, "Press me"));
    press.GetComponent<Button>()->OnClick("Gallery.Press", [&driver] { driver.Press(); });
    auto& disabled = canvas.AddChild(MakeButton("Disabled Button", {370, 200, 300, 100}, Accent, "Disabled"));
    disabled.GetComponent<Button>()->SetInteractable(false);
    driver.Counter = canvas
                         .AddChild(MakeText("Counter", {700, 200, 340, 100}, "Pressed 0 times", 36,
                                            Color::White(), TextAnchor::MiddleLeft))
                         .GetComponent<Text>();
}

void AddToggles(Object& canvas) {
    Heading(canvas, "Toggles (a group of three, one alone)", 320);
    auto& row = canvas.AddChild(MakeRect("Toggles", {40, 370, 1000, 80}));
    auto& group = row.AddComponent<ToggleGroup>();
    const std::array<const char*, 4> names = {"Easy", "Normal", "Hard", "Sound"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto& item = row.AddChild(MakeRect(names[i], {static_cast<float>(i) * 250, 0, 240, 80}));
        auto& box = item.AddChild(MakeImage("Box", {0, 10, 60, 60}, Color::Hex(0xdfe6ee)));
        auto& check = box.AddChild(MakeImage("Checkmark", {12, 12, 36, 36}, Accent));
        item.AddChild(
            MakeText("Label", {75, 0, 165, 80}, names[i], 36, Color::White(), TextAnchor::MiddleLeft));
        auto& toggle = item.AddComponent<Toggle>();
        toggle.SetTargetGraphic(box.GetComponent<Image>());
        toggle.SetCheckmark(&check);
        item.AddComponent<Image>().SetTint(Color::Clear());  // the whole row item takes taps
        // Easy, Normal and Hard share the group; Sound stays out of it, so it can be on together
        // with one of them.
        if (i < 3) toggle.SetGroup(&group);
        toggle.SetIsOn(i == 1 || i == 3, false);
    }
}

void AddTexts(Object& canvas) {
    Heading(canvas, "Text with size tags, wrapping and alignment", 470);
    auto& panel = canvas.AddChild(MakeImage("Text Panel", {40, 520, 1000, 380}, PanelColor));
    // Shows both kinds of size tag: at a text size of 40, 150% gives 60 and 60% gives 24, while 30
    // without a percent sign is a size of its own.
    panel.AddChild(
        MakeText("Latin", {20, 10, 960, 110},
                 "Tap every <size=150%>red</size> card in the <size=60%>second</size> column, then "
                 "<size=30>shake</size> the phone.",
                 40));
    panel.AddChild(
        MakeText("Cyrillic", {20, 125, 960, 110},
                 "Нажмите на все <size=150%>красные</size> карты во <size=60%>втором</size> столбце. "
                 "Съешь же ещё этих мягких французских булок!",
                 40, Color::Hex(0xffe9a8)));
    panel.AddChild(MakeText("Right", {20, 310, 960, 60}, "Right aligned · <color=#7fd97f>colour tag</color>",
                            36, Muted, TextAnchor::MiddleRight));
}

void AddImages(Object& canvas, GalleryDriver& driver) {
    Heading(canvas, "Images: SVG, character colour, grey, fills", 920);
    auto& star = canvas.AddChild(MakeImage("Star", {40, 970, 160, 160}, Color::White(), &StarSprite()));
    // The colour belongs to the image's material and not to the sprite: Radial below draws the
    // same star sprite with another colour.
    star.GetComponent<Image>()->Material().CharacterColor = CardColors[3];
    auto& owl = canvas.AddChild(MakeImage("Owl", {220, 970, 134, 160}, Color::White(), &OwlSprite()));
    owl.GetComponent<Image>()->Material().CharacterColor = CardColors[0];
    auto& grayOwl =
        canvas.AddChild(MakeImage("Gray Owl", {370, 970, 134, 160}, Color::White(), &OwlSprite()));
    grayOwl.GetComponent<Image>()->Material().CharacterColor = CardColors[0];
    grayOwl.GetComponent<Image>()->SetGrayscaleFraction(1);
    canvas.AddChild(MakeImage("Radial Back", {540, 970, 160, 160}, PanelColor));
    auto& radial = canvas.AddChild(MakeImage("Radial", {540, 970, 160, 160}, Color::White(), &StarSprite()));
    driver.Radial = radial.GetComponent<Image>();
    driver.Radial->Material().CharacterColor = CardColors[5];
    driver.Radial->SetFill(FillMethod::Radial360);
    canvas.AddChild(MakeImage("Bar Back", {730, 1030, 310, 40}, PanelColor));
    auto& bar = canvas.AddChild(MakeImage("Bar", {730, 1030, 310, 40}, CardColors[1]));
    driver.Bar = bar.GetComponent<Image>();
    driver.Bar->SetFill(FillMethod::Horizontal);
}

void AddScrollAndGrid(Object& canvas) {
    Heading(canvas, "Scroll view (drag sideways), grid, layout elements", 1150);
    auto& view = canvas.AddChild(MakeImage("Scroll View", {40, 1200, 1000, 150}, PanelColor));
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.SetVertical(false);
    auto& content = view.AddChild(MakeRect("Content", {0, 0, 100, 150}));
    auto& grid = content.AddComponent<GridLayout>();
    grid.CellSize = {130, 130};
    grid.Spacing = {10, 0};
    grid.Padding = {10, 10};
    grid.ColumnCount = 14;
    // Lets the content outgrow its starting width of 100: fourteen cells of 130 and thirteen gaps
    // of 10 make 1950 before padding, against a view 1000 wide, so there is something to drag.
    grid.FitContent = true;
    for (int i = 0; i < 14; ++i) {
        auto& card =
            content.AddChild(MakeImage("Card " + std::to_string(i + 1), {0, 0, 130, 130}, CardColors[i % 6]));
        card.AddChild(MakeText("Number", {0, 0, 130, 130}, std::to_string(i + 1), 56, Color::White(),
                               TextAnchor::MiddleCenter));
    }
    scroll.SetContent(content.GetComponent<RectTransform>());

    auto& cells = canvas.AddChild(MakeRect("Grid", {40, 1380, 480, 200}));
    auto& layout = cells.AddComponent<GridLayout>();
    // Four columns need 4 * 110 + 3 * 13 = 479 of the 480 available, and twelve cells make three
    // rows: 3 * 60 + 2 * 10 = 200, the exact height.
    layout.CellSize = {110, 60};
    layout.Spacing = {13, 10};
    layout.ColumnCount = 4;
    // The index (i * 5) % 6 walks the palette backwards (0, 5, 4, 3, 2, 1), and with four columns
    // a cell's colour is two places on from the one above, so no two neighbours match.
    for (int i = 0; i < 12; ++i)
        cells.AddChild(MakeImage("Cell", {0, 0, 10, 10}, CardColors[(i * 5) % 6].WithAlpha(0.85f)));

    // Labels as wide as their texts, never narrower than the minimum.
    auto& row = canvas.AddChild(MakeImage("Layout Row", {560, 1380, 480, 60}, PanelColor));
    auto& horizontal = row.AddComponent<HorizontalLayout>();
    horizontal.Spacing = 12;
    horizontal.PaddingLeft = 10;
    for (const char* word : {"ok", "layout", "элемент"}) {
        auto& label =
            row.AddChild(MakeText(word, {0, 0, 10, 60}, word, 32, Color::White(), TextAnchor::MiddleCenter));
        label.AddComponent<Image>().SetTint(Accent.WithAlpha(0.5f));
        label.AddComponent<LayoutElement>().MinWidth = 90;
    }
}

void AddAnimated(Object& canvas, GalleryDriver& driver) {
    Heading(canvas, "Animator, group alpha, input", 1600, 40, 500);
    auto& holder = canvas.AddChild(MakeRect("Animated", {40, 1650, 120, 80}));
    auto& group = holder.AddComponent<CanvasGroup>();
    auto& box = holder.AddChild(MakeImage("Box", {0, 0, 120, 80}, CardColors[4]));
    auto& boxRect = *box.GetComponent<RectTransform>();
    // The pulse scales around the pivot, so the pivot moves to the middle; the position moves by
    // half the size, 60 and 40, to keep the box where it was.
    boxRect.Pivot = {0.5f, 0.5f};
    boxRect.AnchoredPosition = {60, 40};
    auto& animator = holder.AddComponent<Animator>();
    // Idle holds alpha at 1 in a loop, and pulse and show return to it. The clips keep references
    // to the group, the rectangle and the driver, so those must outlive the animator's use of
    // them.
    animator.AddState(
        AnimationClip("idle", 0.5f, true).Tween(0, 0.5f, 1, 1, [&group](float a) { group.SetAlpha(a); }));
    animator.AddState(AnimationClip("pulse", 0.6f)
                          // One track up and back: the clip applies every track at every sample.
                          .Tween(0, 0.6f, 0, 1,
                                 [&boxRect](float t) {
                                     // Scale rises from 1 to 1.25 at the middle and returns to 1.
                                     // At t = 0.25, OutQuad(0.5) = 0.75 gives 1.1875, and the same
                                     // value comes back at t = 0.75.
                                     const float s =
                                         1 + 0.25f * (t < 0.5f ? ApplyEase(Ease::OutQuad, t * 2)
                                                               : 1 - ApplyEase(Ease::InQuad, t * 2 - 1));
                                     boxRect.Scale = {s, s};
                                 })
                          .Then("idle"));
    // Ends at alpha 0.15, exactly where show begins, so there is no jump between them. There is no
    // Then here: the show trigger leads on from this clip.
    animator.AddState(AnimationClip("hide", 0.4f)
                          .Tween(0, 0.4f, 1, 0.15f, [&group](float a) { group.SetAlpha(a); })
                          .Event(0.4f, [&driver] { driver.HiddenFlag = true; }));
    animator.AddState(AnimationClip("show", 0.3f)
                          .Tween(0, 0.3f, 0.15f, 1, [&group](float a) { group.SetAlpha(a); })
                          .Then("idle"));
    animator.AddTransition("pulse", "pulse", "idle");
    animator.AddTransition("hide", "hide");
    animator.AddTransition("show", "show", "hide");
    driver.Animated = &animator;
    driver.FlagText =
        canvas.AddChild(MakeText("Flag", {180, 1650, 340, 80}, "", 30, Muted, TextAnchor::MiddleLeft))
            .GetComponent<Text>();

    auto& faded = canvas.AddChild(MakeRect("Faded Group", {40, 1750, 230, 80}));
    faded.AddComponent<CanvasGroup>().SetAlpha(0.4f);
    faded.AddChild(MakeButton("Faded", {0, 0, 230, 80}, Accent, "40% group", 32));

    auto& field = canvas.AddChild(MakeImage("Name Field", {290, 1750, 230, 80}, Color::Hex(0xdfe6ee)));
    auto& input = field.AddComponent<TextInput>();
    auto& value = field.AddChild(
        MakeText("Text", {12, 0, 206, 80}, "", 32, Color::Hex(0x14202c), TextAnchor::MiddleLeft));
    auto& placeholder = field.AddChild(MakeText("Placeholder", {12, 0, 206, 80}, "Your name", 32,
                                                Color::Hex(0x7a8794), TextAnchor::MiddleLeft));
    input.SetTextElement(value.GetComponent<Text>());
    input.SetPlaceholder(&placeholder);
    input.SetCharacterLimit(12);
}

void AddPages(Object& canvas, GalleryDriver& driver) {
    auto page = [&canvas](const char* name, Color color, const char* label) -> Object& {
        auto& object = canvas.AddChild(MakeImage(name, PageArea, color));
        object.AddChild(MakeText("Label", {0, 0, PageArea.Width, PageArea.Height}, label, 64, Color::White(),
                                 TextAnchor::MiddleCenter));
        return object;
    };
    driver.PageA = &page("Page A", Color::Hex(0x2e6b4f), "Page A");
    driver.PageB = &page("Page B", Color::Hex(0x7a3b5c), "Страница B");
    // Flips starts with showingA true, so page A has to be the visible one at first.
    driver.PageB->SetActive(false);
    // Uses the same rectangle as the pages, so FoldPage's 0 to 480 lines up with them; it stays
    // hidden until a turn has a captured picture to draw.
    auto& overlay = canvas.AddChild(MakeRect("Page Flip", PageArea));
    driver.FlipPage = &overlay.AddComponent<Triangles>();
    driver.FlipOverlay = &overlay;
    overlay.SetActive(false);
    Heading(canvas, "Page flip every 3 s", 1460, 560, 480);
}

}  // namespace

std::string GalleryArtDir() {
    return (Engine::ShareDir() / "gallery_art").string();
}

std::unique_ptr<Object> BuildWidgetGallery() {
    auto root = MakeCanvas("Widget Gallery");
    root->AddChild(MakeImage("Background", {0, 0, 1080, 1920}, Background))
        .GetComponent<Image>()
        ->SetRaycastTarget(false);
    auto& driver = root->AddComponent<GalleryDriver>();
    root->AddChild(MakeText("Title", {40, 40, 1000, 90}, "Maivor · widget gallery", 64, Color::White(),
                            TextAnchor::MiddleCenter));
    AddButtons(*root, driver);
    AddToggles(*root);
    AddTexts(*root);
    AddImages(*root, driver);
    AddScrollAndGrid(*root);
    AddAnimated(*root, driver);
    AddPages(*root, driver);
    return root;
}

}  // namespace Maivor::App
