#pragma once
// The automatic player's settings (bot_player.h): its speed (0 watches only; the debug screen's slider,
// or --bot-speed) and its two chances per act.
namespace Maivor::UI {

struct BotSettings {
    float Speed = 0;
    float MisclickChance = 0.025f;     // a wrong tap
    float TimeOutChance = 0.0015625f;  // waiting until the round is lost
};

}  // namespace Maivor::UI
