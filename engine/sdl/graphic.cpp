/*
 * Multiplies three tints channel by channel, then scales the alpha by the groups'.
 */
#include "engine/sdl/graphic.h"

namespace Engine {

Color Graphic::EffectiveColor(float groupAlpha) const {
    return (_tint * _material.Tint * _stateTint).WithAlpha(groupAlpha);
}

}  // namespace Engine
