/*
 * Ties each picture of the game screen to its asset path and asks Art::Asset for it on every call,
 * keeping no sprite here. Callers use the methods instead of paths, so a renamed asset changes one
 * line.
 */
#include "ui/widgets/ui_sprites.h"

#include "ui/kit/art.h"

namespace Maivor::UI {

const Engine::Sprite& UiSprites::Card() {
    return Art::Asset("ui/card.svg");
}
const Engine::Sprite& UiSprites::Ring() {
    return Art::Asset("ui/ring.svg");
}
const Engine::Sprite& UiSprites::Dot() {
    return Art::Asset("ui/dot.svg");
}
const Engine::Sprite& UiSprites::Star() {
    return Art::Asset("ui/star.svg");
}
const Engine::Sprite& UiSprites::Bulb() {
    return Art::Asset("ui/bulb.svg");
}
const Engine::Sprite& UiSprites::Pause() {
    return Art::Asset("ui/pause.svg");
}
const Engine::Sprite& UiSprites::Shake() {
    return Art::Asset("ui/shake.svg");
}
const Engine::Sprite& UiSprites::Sing() {
    return Art::Asset("ui/sing.svg");
}

}  // namespace Maivor::UI
