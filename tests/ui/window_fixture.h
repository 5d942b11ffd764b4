#pragma once
// The game's windows on the headless renderer: a tall phone display, the game's language tables and
// assets, stored preferences in a temporary folder, and the screen manager with the real window catalog.
// Screens a test reaches that the catalog does not build yet are stood in for by empty screens of that
// type ("Stand-in PreLevel"), so flows can be followed to their end.
#include <memory>
#include <string>
#include <vector>

#include "core/play/game.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/table_generator.h"
#include "engine/sdl/button.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/text.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/prefs_folder.h"
#include "tests/support/ui_fixture.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/game_assets.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"
#include "ui/screen_base.h"
#include "ui/screen_manager.h"
#include "ui/screens/pre_level_screen.h"
#include "ui/window_catalog.h"

namespace UiTesting {

class StandInScreen : public Maivor::UI::ScreenBase {
  public:
    explicit StandInScreen(std::string name) : _name(std::move(name)) {}
    std::string_view Name() const override { return _name; }

  private:
    std::string _name;
};

class WindowFixture : public UiFixture {
  protected:
    void SetUp() override {
        Open(TallPhoneWidth, TallPhoneHeight);
        UseGameLanguages();
        prefs = std::make_unique<StorageTesting::PrefsFolder>();
        // A player who has seen the help once: the first pre-level screen would bring it up otherwise.
        (void)Denovra::Utility::EncryptedPlayerPrefs::SetObject(Maivor::UI::PreLevelScreen::HowToPlayShownKey,
                                                                1);
        const std::filesystem::path folder = std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets";
        Maivor::UI::Art::SetAssetFolder(folder);
        assets = Maivor::Core::AssetDatabase::Load(folder);
        Maivor::UI::GameAssets::Set(assets.get());
    }
    void TearDown() override {
        UiFixture::TearDown();
        // The game points into this test's assets.
        if (Maivor::Core::Game* game = Maivor::Core::Game::Current()) game->Destroy();
        Maivor::UI::GameAssets::Set(nullptr);
        prefs.reset();
    }

    // The displays a window's screenshots are taken on: a tall phone in both languages, and a 16:9 one,
    // where the middle has the least room. `Suffix` names the picture.
    struct Look {
        std::string Language;
        int Width;
        int Height;
        std::string Suffix;
    };
    static std::vector<Look> Looks() {
        return {{"English", TallPhoneWidth, TallPhoneHeight, "English"},
                {"Russian", TallPhoneWidth, TallPhoneHeight, "Russian"},
                {"Russian", 540, 960, "Russian_16x9"}};
    }
    // A new display of that size with the game's languages, in that language.
    void OpenLook(const Look& look) {
        Open(look.Width, look.Height);
        UseGameLanguages();
        SetLanguage(look.Language);
    }

    // The manager with the game's catalog, showing `first` when the scene starts (after one frame, and
    // its change finished).
    void StartGame(Maivor::UI::ScreenType first = Maivor::UI::ScreenType::MainMenu) {
        using namespace Maivor::UI;
        // The services the windows use: the seed search of new rounds.
        scene->Add(Engine::Object::Create("Table Generator")).AddComponent<Maivor::Core::TableGenerator>();
        Engine::Object& canvas = AddCanvas();
        ScreenManagerConfig config = WindowCatalog(Theme::Default());
        for (const ScreenType type : {ScreenType::PreLevel, ScreenType::Game, ScreenType::Options}) {
            if (HasWindow(type)) continue;
            const std::string name = "Stand-in " + std::string(ScreenTypeName(type));
            config.ScreenTemplates.push_back({type, Engine::ObjectTemplate([name] {
                                                  auto root = WindowRoot(name);
                                                  root->AddComponent<StandInScreen>(name);
                                                  return root;
                                              })});
        }
        config.FirstScreen = first;
        manager = &canvas.AddComponent<ScreenManager>(canvas, std::move(config));
        Frame();
        FinishChange();
    }

    void FinishChange() {
        for (int i = 0; i < 200 && Maivor::UI::ScreenManager::IsChangingScreen(); ++i) Frame();
        ASSERT_FALSE(Maivor::UI::ScreenManager::IsChangingScreen());
    }
    // Frames until the current screen is of that type (at most `seconds`).
    bool WaitForScreen(Maivor::UI::ScreenType type, float seconds = 10) {
        for (float waited = 0;
             waited < seconds && (CurrentType() != type || Maivor::UI::ScreenManager::IsChangingScreen());
             waited += FrameTime)
            Frame();
        return CurrentType() == type;
    }
    // Frames until nothing moves: screen changes done and popups shown or hidden.
    void Settle() {
        FinishChange();
        Run(0.4f);
    }

    std::string CurrentScreen() const {
        const auto* current = Maivor::UI::ScreenManager::CurrentScreen();
        return current ? std::string(current->Screen->Name()) : "none";
    }
    Maivor::UI::ScreenType CurrentType() const {
        const auto* current = Maivor::UI::ScreenManager::CurrentScreen();
        return current ? current->Type : Maivor::UI::ScreenType::None;
    }
    Engine::Object& CurrentWindow() const {
        return Maivor::UI::ScreenManager::CurrentScreen()->Screen->GetObject();
    }
    // The text of the popup on display, or "none".
    std::string PopupText() const {
        const auto* popup = Maivor::UI::ScreenManager::CurrentPopup();
        if (!popup) return "none";
        const Engine::Text* text = FirstText(*popup->Popup);
        return text ? text->Content() : "";
    }
    // Presses a named button of the popup on display, else of the current screen, as a script would.
    bool Press(std::string_view handler) {
        if (const auto* popup = Maivor::UI::ScreenManager::CurrentPopup())
            return Engine::Button::Press(*popup->Popup, handler);
        return Engine::Button::Press(CurrentWindow(), handler);
    }

    // A failure for each text of the current screen and popup that runs out of its box, named for the
    // picture taken with it.
    void ExpectTextsFit(const std::string& picture) const {
        const float pixelsPerUnit =
            Engine::Canvas::All().front()->ScaleFor(display->PixelWidth(), display->PixelHeight());
        if (const auto* screen = Maivor::UI::ScreenManager::CurrentScreen())
            for (const std::string& fault :
                 Maivor::UI::Testing::TextsOutsideTheirBoxes(screen->Screen->GetObject(), pixelsPerUnit))
                ADD_FAILURE() << picture << ": " << fault;
        if (const auto* popup = Maivor::UI::ScreenManager::CurrentPopup())
            for (const std::string& fault :
                 Maivor::UI::Testing::TextsOutsideTheirBoxes(*popup->Popup, pixelsPerUnit))
                ADD_FAILURE() << picture << ": " << fault;
    }

    template <typename Visit>
    static void ForEachText(const Engine::Object& object, Visit&& visit) {
        if (const auto* text = object.GetComponent<Engine::Text>()) visit(*text);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) ForEachText(object.Child(i), visit);
    }
    static const Engine::Text* FirstText(const Engine::Object& object) {
        if (const auto* text = object.GetComponent<Engine::Text>(); text && !text->Content().empty())
            return text;
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            if (const auto* text = FirstText(object.Child(i))) return text;
        return nullptr;
    }

    std::unique_ptr<StorageTesting::PrefsFolder> prefs;
    std::unique_ptr<Maivor::Core::AssetDatabase> assets;
    Maivor::UI::ScreenManager* manager = nullptr;
};

}  // namespace UiTesting
