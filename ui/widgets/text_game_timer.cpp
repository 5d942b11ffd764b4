/*
 * Runs a coroutine from OnEnable that polls the current game and writes its remaining time into a
 * text. Outside play the text keeps what it last showed, which is empty after building.
 */
#include "ui/widgets/text_game_timer.h"

#include <cmath>
#include <cstdio>

#include "core/play/game.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

void TextGameTimer::OnEnable() {
    (void)StartRoutine(Run());
}

Engine::Routine TextGameTimer::Run() {
    // The first frame lets the screen that shows the timer finish its own enabling.
    co_await NextFrame();
    while (true) {
        // Looked up anew on each pass, since the current game can change or be missing between two
        // waits.
        const Core::Game* game = Core::Game::Current();
        if (game && game->State == Core::GameState::Playing && _timeText) {
            char text[16];
            // std::round takes halves away from zero, so 2.5 reads "3"; "%.0f" alone would give
            // "2".
            std::snprintf(text, sizeof text, "%.0f", std::round(static_cast<double>(game->TimeRemaining)));
            _timeText->SetText(text);
        }
        co_await Seconds(RefreshInterval);
    }
}

std::unique_ptr<Engine::Object> BuildTextGameTimer(const Theme& theme, const Engine::Rect& rect,
                                                   float fontSize) {
    auto root =
        Engine::MakeText("Text Game Timer", rect, "", fontSize, theme.Text, Engine::TextAnchor::MiddleCenter);
    root->AddComponent<TextGameTimer>().SetTimeText(root->GetComponent<Engine::Text>());
    return root;
}

}  // namespace Maivor::UI
