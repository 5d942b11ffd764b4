/*
 * Runs two flows over one canvas: a history stack of screens, changed by routines, and a queue of
 * popups, served in LateUpdate. The static calls act on the manager held in _instance, which Awake
 * sets. Both flows get their windows from InstantiateInCanvasCached, which keeps one object per
 * template and shares its records with the build-ahead step. Screen changes take turns by the
 * active state of the page-flip overlay; a popup gets its turn when _currentPopup is empty.
 */
#include "ui/screen_manager.h"

#include <cassert>
#include <string>

#include "core/records/game_statistics.h"
#include "engine/runtime/log.h"
#include "engine/runtime/object.h"
#include "engine/sdl/input.h"
#include "framework/common_analytics/analytics_helper.h"
#include "framework/localization/localization.h"
#include "ui/page_flipper.h"
#include "ui/popup_base.h"
#include "ui/popups/wait_popup.h"
#include "ui/screen_activation_listener.h"
#include "ui/screen_base.h"

namespace Maivor::UI {
namespace {

// Every activation listener of the subtree, inactive objects and disabled components included.
void CollectListeners(const Engine::Object& object, std::vector<IScreenActivationListener*>& out) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* listener = dynamic_cast<IScreenActivationListener*>(&object.ComponentAt(i)))
            out.push_back(listener);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectListeners(object.Child(i), out);
}

// Gathers the whole list before the first call, so a listener that adds components or children in
// its callback does not disturb the walk over the tree.
void TellListeners(const Engine::Object& window, bool activated) {
    std::vector<IScreenActivationListener*> listeners;
    CollectListeners(window, listeners);
    for (auto* listener : listeners) {
        if (activated)
            listener->OnScreenActivated();
        else
            listener->OnScreenDeactivated();
    }
}

void LogNoManager(std::string_view operation) {
    Engine::Log::Error("ScreenManager." + std::string(operation) + ": there is no screen manager");
}

}  // namespace

ScreenManager::ScreenManager(Engine::Object& canvas, ScreenManagerConfig config)
    : _canvas(canvas), _config(std::move(config)) {}

ScreenManager::~ScreenManager() {
    // Cleared only if it still points here: another manager that has woken since has taken the
    // place and must keep it.
    if (_instance == this) _instance = nullptr;
}

void ScreenManager::Awake() {
    _instance = this;
    Core::GameStatistics::TryInit();

    assert(_config.PageFlipperTemplate && "the screen manager needs its page-flip overlay");
    auto overlay = _config.PageFlipperTemplate.Instantiate();
    // At rest the overlay is down; a screen change puts it up.
    overlay->SetActive(false);
    // The canvas owns the overlay from here on; the manager keeps plain pointers to it and to its
    // flipper.
    _pageFlipperObject = &_canvas.AddChild(std::move(overlay));
    _pageFlipper = _pageFlipperObject->GetComponent<PageFlipper>();
    assert(_pageFlipper && "the page-flip overlay template carries a PageFlipper");

    // The dictionaries point into the vectors of _config, and the same addresses are the keys of
    // _existingScreens and _builtAhead. The vectors must therefore not grow or be reassigned after
    // this.
    for (const auto& entry : _config.ScreenTemplates) {
        if (!_screenTemplateDict.try_emplace(entry.Type, &entry.Template).second)
            Engine::Log::Error("ScreenManager: screen " + std::string(ScreenTypeName(entry.Type)) +
                               " has two templates; the first is kept");
    }
    for (const auto& entry : _config.PopupTemplates) {
        if (!_popupTemplateDict.try_emplace(entry.Type, &entry.Template).second)
            Engine::Log::Error("ScreenManager: popup " + std::string(PopupTypeName(entry.Type)) +
                               " has two templates; the first is kept");
    }
}

void ScreenManager::Start() {
    if (_config.FirstScreen != ScreenType::None) ShowScreen(_config.FirstScreen);
}

void ScreenManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// ---- screens ----

void ScreenManager::ShowScreen(ScreenType type) {
    if (!_instance) return LogNoManager("ShowScreen");
    (void)_instance->StartRoutine(_instance->ChangeScreen(type));
}

void ScreenManager::ShowPreviousScreen() {
    if (!_instance) return LogNoManager("ShowPreviousScreen");
    (void)_instance->StartRoutine(_instance->ReturnToPreviousScreen());
}

// The result points into the stack's vector, so it holds only until the next screen change pushes,
// pops or trims. Read what is needed and do not keep it.
const ScreenStackElement* ScreenManager::CurrentScreen() {
    if (!_instance || _instance->_screenStack.empty()) return nullptr;
    return &_instance->_screenStack.back();
}

const ScreenStackElement* ScreenManager::PrevScreen() {
    if (!_instance || _instance->_screenStack.size() < 2) return nullptr;
    return &_instance->_screenStack[_instance->_screenStack.size() - 2];
}

bool ScreenManager::IsChangingScreen() {
    return _instance && _instance->_pageFlipperObject->ActiveSelf();
}

Engine::Routine ScreenManager::WaitForOverlay() {
    while (_pageFlipperObject->ActiveSelf()) co_await NextFrame();
}

void ScreenManager::BringOverlayToFront() {
    _pageFlipperObject->MoveToFront();
}

Engine::Routine ScreenManager::ChangeScreen(ScreenType type) {
    // There is no further wait between the end of this one and SetActive(true) below. Of several
    // routines waiting for the overlay, the first to go on thus claims it, and the others see it
    // active again and keep waiting.
    co_await WaitForOverlay();
    const auto found = _screenTemplateDict.find(type);
    // Checked before the overlay goes up, so an unknown type leaves both the display and the stack
    // untouched.
    if (found == _screenTemplateDict.end()) {
        Engine::Log::Error("ScreenManager.ShowScreen: no window for screen " +
                           std::string(ScreenTypeName(type)) + "; the current screen stays");
        co_return;
    }
    // The first screen of a run has no page before it to turn.
    _pageFlipper->SetTurnPage(!_screenStack.empty());
    _pageFlipperObject->SetActive(true);
    co_await EndOfFrame();

    // HideScreen gets this by reference and may change it. With an empty stack nothing is hidden,
    // so the first screen keeps true and appears without a show animation.
    bool skipNextScreenAnimation = true;
    if (!_screenStack.empty()) co_await HideScreen(*_screenStack.back().Screen, skipNextScreenAnimation);

    Engine::Object& window = InstantiateInCanvasCached(*found->second);
    auto* screen = window.GetComponent<ScreenBase>();
    assert(screen && "a screen template's root carries its ScreenBase");
    TellListeners(window, true);
    if (skipNextScreenAnimation)
        screen->MarkShown();
    else
        screen->PlayShowAnimation();
    // Trimmed before the push, so the stack never passes the limit: at 64 entries one goes, 63
    // remain and the push makes 64 again. Only the history entry is dropped; the window itself
    // stays on the canvas for reuse.
    if (_screenStack.size() == ScreenHistoryLimit) _screenStack.erase(_screenStack.begin());
    // Until this push CurrentScreen still names the old screen, even while its hide animation is
    // awaited.
    _screenStack.push_back({type, screen});
    Common::AnalyticsHelper::ScreenShown(screen->Name());
    // Getting the window moved it in front of the overlay as well, so the overlay has to be put
    // back on top before the routine ends.
    BringOverlayToFront();
}

Engine::Routine ScreenManager::ReturnToPreviousScreen() {
    co_await WaitForOverlay();
    if (_screenStack.size() < 2) {
        Engine::Log::Warning(
            "ScreenManager.ShowPreviousScreen: no previous screen; the current screen stays");
        co_return;
    }
    // SetTurnPage is not needed here: with two screens stacked, the last ChangeScreen found the
    // stack filled and set it to true.
    _pageFlipperObject->SetActive(true);
    co_await EndOfFrame();

    bool skipNextScreenAnimation = false;
    // Copied because pop_back destroys the element while its screen is still needed for the hide.
    // Popping before the wait makes the returning screen current at once, so a back key pressed
    // during the hide goes to it.
    const ScreenStackElement top = _screenStack.back();
    _screenStack.pop_back();
    co_await HideScreen(*top.Screen, skipNextScreenAnimation);

    ScreenBase& screen = *_screenStack.back().Screen;
    // No cache lookup is needed, as a screen in the stack has already been made and used.
    screen.GetObject().SetActive(true);
    screen.GetObject().MoveToFront();
    if (skipNextScreenAnimation)
        screen.MarkShown();
    else
        screen.PlayShowAnimation();
    Common::AnalyticsHelper::ScreenShown(screen.Name());
    BringOverlayToFront();
}

Engine::Promise<void> ScreenManager::HideScreen(ScreenBase& screen, bool& skipNextScreenAnimation) {
    // The callback keeps a reference to the screen, so the screen must live until its hide
    // animation is over. Listeners are told after the object is deactivated, which works because
    // CollectListeners also visits inactive objects.
    Engine::Promise<void> hidden = screen.PlayHideAnimation(skipNextScreenAnimation);
    hidden.Then([&screen] {
        // Shown again meanwhile (the same screen asked for twice): it stays.
        if (!screen.IsBeingHidden()) return;
        Engine::Object& window = screen.GetObject();
        if (window.ActiveSelf()) window.SetActive(false);
        TellListeners(window, false);
    });
    return hidden;
}

Engine::Object& ScreenManager::InstantiateInCanvasCached(const Engine::ObjectTemplate& windowTemplate) {
    const auto existing = _existingScreens.find(&windowTemplate);
    // A window that is being destroyed counts as not made: a new one is built below and takes over
    // its entry.
    if (existing != _existingScreens.end() && !existing->second->IsBeingDestroyed()) {
        if (const auto ahead = _builtAhead.find(&windowTemplate); ahead != _builtAhead.end()) {
            // Its first use: placed in front, then woken as a window made now would be.
            const bool active = ahead->second;
            _builtAhead.erase(ahead);
            existing->second->MoveToFront();
            existing->second->SetActive(active);
            return *existing->second;
        }
        existing->second->SetActive(true);
        existing->second->MoveToFront();
        return *existing->second;
    }
    // A window destroyed before its first use would leave its mark here, and its replacement would
    // then be taken for one built ahead.
    _builtAhead.erase(&windowTemplate);
    Engine::Object& window = windowTemplate.Instantiate(_canvas);
    _existingScreens[&windowTemplate] = &window;
    return window;
}

// Treats the two template lists as one row, screens first: with 3 screens, cursor 4 means popup 1.
// The cursor stays on the template it returns; once that window is recorded as made, the next call
// steps past it. It never moves back.
const Engine::ObjectTemplate* ScreenManager::NextWindowToBuild() {
    const std::size_t screens = _config.ScreenTemplates.size();
    for (; _buildAheadCursor < screens + _config.PopupTemplates.size(); ++_buildAheadCursor) {
        const Engine::ObjectTemplate* candidate = nullptr;
        if (_buildAheadCursor < screens) {
            const ScreenTypeTemplate& entry = _config.ScreenTemplates[_buildAheadCursor];
            // A type given twice keeps its first template only.
            if (_screenTemplateDict.at(entry.Type) == &entry.Template) candidate = &entry.Template;
        } else {
            const PopupTypeTemplate& entry = _config.PopupTemplates[_buildAheadCursor - screens];
            if (_popupTemplateDict.at(entry.Type) == &entry.Template) candidate = &entry.Template;
        }
        // Skips duplicates, empty templates and windows already made, whether by an earlier step
        // or by first use.
        if (candidate && *candidate && !_existingScreens.contains(candidate)) return candidate;
    }
    return nullptr;
}

bool ScreenManager::BuildNextWindowAhead() {
    const Engine::ObjectTemplate* windowTemplate = NextWindowToBuild();
    if (!windowTemplate) return false;
    // Made without a parent and switched off before it joins the canvas. Added while active, it
    // would wake at once. The root's own active state is read in between, because first use has to
    // restore it.
    std::unique_ptr<Engine::Object> tree = windowTemplate->Instantiate();
    const bool active = tree->ActiveSelf();
    tree->SetActive(false);
    Engine::Object& window = _canvas.AddChild(std::move(tree));
    _existingScreens[windowTemplate] = &window;
    _builtAhead[windowTemplate] = active;
    return true;
}

// Both overloads only look up and never make a window. Null means that the type has no template or
// its window is not made yet; one built ahead counts as made.
Engine::Object* ScreenManager::ExistingWindow(ScreenType type) const {
    const auto found = _screenTemplateDict.find(type);
    if (found == _screenTemplateDict.end()) return nullptr;
    const auto existing = _existingScreens.find(found->second);
    return existing == _existingScreens.end() ? nullptr : existing->second;
}

Engine::Object* ScreenManager::ExistingWindow(PopupType type) const {
    const auto found = _popupTemplateDict.find(type);
    if (found == _popupTemplateDict.end()) return nullptr;
    const auto existing = _existingScreens.find(found->second);
    return existing == _existingScreens.end() ? nullptr : existing->second;
}

// ---- popups ----

Engine::Promise<bool> ScreenManager::ShowPopup(PopupType type, std::optional<std::string> textKey,
                                               std::vector<Denovra::Utility::FormatArgument> args) {
    Engine::Promise<bool> promise;
    if (!_instance) {
        LogNoManager("ShowPopup");
        return promise;
    }
    // With arguments the text is translated and formatted now, in the language of the request; a
    // bare key is passed on and left to the popup's Init. A text "{0} coins" with the argument 5
    // is queued as "5 coins".
    if (textKey && !args.empty())
        textKey = Denovra::Utility::FormatComposite(Denovra::Localization::Localization::GetSafe(*textKey),
                                                    std::span<const Denovra::Utility::FormatArgument>(args));
    _instance->_awaitingPopups.push_back({type, std::move(textKey), promise, std::nullopt});
    return promise;
}

Engine::Promise<bool> ScreenManager::ShowWaitPopup(std::string textKey, Engine::Promise<bool> waitedPromise) {
    Engine::Promise<bool> promise;
    if (!_instance) {
        LogNoManager("ShowWaitPopup");
        return promise;
    }
    // The waited promise only travels with the request here; ShowNextPopup connects it to the
    // popup when its turn comes.
    _instance->_awaitingPopups.push_back(
        {PopupType::Wait, std::move(textKey), promise, std::move(waitedPromise)});
    return promise;
}

const PopupStackElement* ScreenManager::CurrentPopup() {
    if (!_instance || !_instance->_currentPopup) return nullptr;
    return &*_instance->_currentPopup;
}

std::size_t ScreenManager::QueuedPopupCount() {
    return _instance ? _instance->_awaitingPopups.size() : 0;
}

void ScreenManager::HideCurrentPopup() {
    if (!_instance || !_instance->_currentPopup) return;
    Engine::Object* window = _instance->_currentPopup->Popup;
    // Emptied before the animation starts, so the next request can be shown while this window is
    // still hiding. The callback therefore captures the window and popup pointers instead of
    // reading _currentPopup.
    _instance->_currentPopup.reset();
    auto* popup = window->GetComponent<PopupBase>();
    bool skip = false;
    popup->PlayHideAnimation(skip).Then([window, popup] {
        // Shown again meanwhile (the next request of the same popup): it stays.
        if (popup->IsBeingHidden() && window->ActiveSelf()) window->SetActive(false);
    });
}

void ScreenManager::HideAllPopups(PopupType type) {
    if (!_instance) return;
    if (_instance->_currentPopup && _instance->_currentPopup->Type == type) HideCurrentPopup();
    // Requests of other types keep their order in the queue.
    std::erase_if(_instance->_awaitingPopups, [type](const PopupData& data) { return data.Type == type; });
}

void ScreenManager::LateUpdate() {
    if (_currentPopup) _currentPopup->Popup->MoveToFront();
    const bool back = Engine::InputState::Of(*this).BackKeyDown();
    if (!_currentPopup) {
        if (back && !_screenStack.empty()) _screenStack.back().Screen->Back();
    } else if (back) {
        _currentPopup->Popup->GetComponent<PopupBase>()->Back();
        // Tested again because Back() may itself have led to HideCurrentPopup, which empties
        // _currentPopup.
        if (_currentPopup && !_currentPopup->Popup->ActiveSelf()) _currentPopup.reset();
    }
    if (!_currentPopup && !_awaitingPopups.empty()) ShowNextPopup();
    // The main menu waits: one window more is built ahead, so that no frame takes long.
    if (!_screenStack.empty() && _screenStack.back().Type == ScreenType::MainMenu && !IsChangingScreen())
        (void)BuildNextWindowAhead();
}

void ScreenManager::ShowNextPopup() {
    // Taken off the queue before any popup code runs, so an Init that queues or drops requests
    // cannot touch the one in hand.
    PopupData data = std::move(_awaitingPopups.front());
    _awaitingPopups.pop_front();
    const auto found = _popupTemplateDict.find(data.Type);
    if (found == _popupTemplateDict.end()) {
        Engine::Log::Error("ScreenManager.ShowPopup: no window for popup " +
                           std::string(PopupTypeName(data.Type)) + "; it answers no");
        // Answered at once so that the caller is not left waiting. The request behind it is tried
        // in the next LateUpdate, as one request is taken per frame.
        data.Promise.Resolve(false);
        return;
    }
    Engine::Object& window = InstantiateInCanvasCached(*found->second);
    auto* popup = window.GetComponent<PopupBase>();
    assert(popup && "a popup template's root carries its PopupBase");
    // Set before Init, so that code called from there already finds this popup as CurrentPopup.
    _currentPopup = PopupStackElement{data.Type, &window};
    popup->Init(data.TextKey, data.Promise);
    if (data.WaitedPromise) {
        if (auto* wait = dynamic_cast<WaitPopup*>(popup)) wait->Wait(*data.WaitedPromise);
    }
    popup->PlayShowAnimation();
    Common::AnalyticsHelper::ScreenShown(popup->Name());
}

}  // namespace Maivor::UI
