#pragma once
// ScreenManager: every window of the game on one canvas. One screen is current at a time (the top of a
// history stack); popups wait in a first-in-first-out queue and are shown one at a time over the screen.
// The rest of the user interface changes windows only through the static operations below; they do
// nothing but log while no manager exists.
//
// Screens: ShowScreen pushes and ShowPreviousScreen pops; the same instance may stand in the stack several
// times (every round pushes its pre-level, game and post-level screens again). Each change is a routine:
// it waits while the page-flip overlay of the previous change is still up (that overlay is the only lock:
// two changes asked for in one frame are carried out one after the other, in the order asked), puts the
// overlay up, and at the end of the frame hides the old screen and shows the new one under the overlay's
// picture of the old one. A screen is enabled (its own OnEnable runs) before its activation listeners are
// told and before it becomes CurrentScreen.
//
// Popups: ShowPopup queues a request and returns a promise that resolves once with the answer, after the
// popup has started to hide. The manager's popup step runs in LateUpdate, after the frame's input and
// routines, so a popup asked for or answered in a frame takes its turn in that same frame:
//   1. the popup on display is moved in front of every other window
//   2. with no popup up, the back key (this frame) goes to the current screen's Back()
//   3. with a popup up, the back key goes to the popup's Back() only
//   4. with no popup up (now), the next request is shown: Init(text, promise), for Wait also Wait(...),
//      the show animation, and ScreenShown for analytics
//
// Windows are made from their templates (one instance per template, for the rest of the run) and only
// enabled and disabled afterwards. While the main menu waits (it is current and no change is in
// progress), the windows not made yet are built ahead, one per frame, so that a long run does not grow
// when it first opens one late: placed on the canvas inactive, so nothing of theirs runs (no Awake,
// OnEnable or Start, no listeners, no analytics) until first use activates them. A window not built
// ahead by then is made on first use.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object_template.h"
#include "engine/runtime/promise.h"
#include "framework/utility/format.h"
#include "ui/window_types.h"

namespace Maivor::UI {

class ScreenBase;
class PopupBase;
class PageFlipper;

struct ScreenTypeTemplate {
    ScreenType Type;
    Engine::ObjectTemplate Template;
};
struct PopupTypeTemplate {
    PopupType Type;
    Engine::ObjectTemplate Template;
};

// What the manager is made from: the window catalog (window_catalog.h) in the game.
struct ScreenManagerConfig {
    Engine::ObjectTemplate PageFlipperTemplate;
    std::vector<ScreenTypeTemplate> ScreenTemplates;
    std::vector<PopupTypeTemplate> PopupTemplates;
    // Shown when the scene starts running; None shows nothing (tests, tools).
    ScreenType FirstScreen = ScreenType::MainMenu;
};

struct ScreenStackElement {
    ScreenType Type;
    ScreenBase* Screen;
};
struct PopupStackElement {
    PopupType Type;
    Engine::Object* Popup;
};

class ScreenManager : public Engine::Component {
  public:
    // The screens the history keeps: going back never needs more than a few, and a game of many rounds
    // would otherwise add to it with every change for as long as the app runs. The oldest go first.
    static constexpr std::size_t ScreenHistoryLimit = 64;

    // canvas: the canvas object all windows are placed on; it must outlive the manager.
    ScreenManager(Engine::Object& canvas, ScreenManagerConfig config);
    ~ScreenManager() override;

    static ScreenManager* Instance() { return _instance; }

    // Starts a screen change and returns at once.
    static void ShowScreen(ScreenType type);
    // Starts the return to the screen under the top and returns at once; with fewer than two screens
    // stacked it logs a warning and does nothing.
    static void ShowPreviousScreen();
    // Queues a popup. With args, textKey is replaced by its localised text formatted with them ("{0}");
    // without, the popup receives the key itself.
    static Engine::Promise<bool> ShowPopup(PopupType type, std::optional<std::string> textKey = std::nullopt,
                                           std::vector<Denovra::Utility::FormatArgument> args = {});
    // Queues a Wait popup that closes when waitedPromise settles (false when it is rejected).
    static Engine::Promise<bool> ShowWaitPopup(std::string textKey, Engine::Promise<bool> waitedPromise);
    // Hides the popup on display without resolving its promise.
    static void HideCurrentPopup();
    // Hides the current popup if it is of type and drops the queued requests of type; their promises
    // never resolve.
    static void HideAllPopups(PopupType type);

    // The top of the stack; none when empty.
    static const ScreenStackElement* CurrentScreen();
    // The element under the top; none when fewer than two are stacked.
    static const ScreenStackElement* PrevScreen();
    static const PopupStackElement* CurrentPopup();
    // Popup requests waiting their turn.
    static std::size_t QueuedPopupCount();
    // The screen change in progress (the overlay is up); changes asked for now will wait.
    static bool IsChangingScreen();

    // The hide step of a screen: its hide animation, then (if it was not shown again meanwhile) its
    // object is deactivated and its activation listeners are told.
    Engine::Promise<void> HideScreen(ScreenBase& screen, bool& skipNextScreenAnimation);
    // The one live instance of a template: activated and moved in front of the other windows, or made,
    // placed on the canvas and recorded on first use.
    Engine::Object& InstantiateInCanvasCached(const Engine::ObjectTemplate& windowTemplate);
    // Builds the next window of the configuration not made yet, inactive; false when every one is made.
    bool BuildNextWindowAhead();

    // The instance of a screen or popup type when it has been made (tests, tools).
    Engine::Object* ExistingWindow(ScreenType type) const;
    Engine::Object* ExistingWindow(PopupType type) const;
    const std::vector<ScreenStackElement>& ScreenStack() const { return _screenStack; }
    PageFlipper* Flipper() const { return _pageFlipper; }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct PopupData {
        PopupType Type;
        std::optional<std::string> TextKey;
        Engine::Promise<bool> Promise;
        std::optional<Engine::Promise<bool>> WaitedPromise;
    };

    Engine::Routine ChangeScreen(ScreenType type);
    Engine::Routine ReturnToPreviousScreen();
    Engine::Routine WaitForOverlay();
    bool BeginOverlay();
    void ShowNextPopup();
    void BringOverlayToFront();
    const Engine::ObjectTemplate* NextWindowToBuild();

    static inline ScreenManager* _instance = nullptr;

    Engine::Object& _canvas;
    ScreenManagerConfig _config;
    std::unordered_map<ScreenType, const Engine::ObjectTemplate*> _screenTemplateDict;
    std::unordered_map<PopupType, const Engine::ObjectTemplate*> _popupTemplateDict;
    std::unordered_map<const Engine::ObjectTemplate*, Engine::Object*> _existingScreens;
    // Windows built ahead and not used yet, with the active state their template gave their root.
    std::unordered_map<const Engine::ObjectTemplate*, bool> _builtAhead;
    // Where the search for a window to build ahead goes on: screens first, then popups.
    std::size_t _buildAheadCursor = 0;
    std::vector<ScreenStackElement> _screenStack;
    std::deque<PopupData> _awaitingPopups;
    std::optional<PopupStackElement> _currentPopup;
    PageFlipper* _pageFlipper = nullptr;
    Engine::Object* _pageFlipperObject = nullptr;
};

}  // namespace Maivor::UI
