/*
 * Finds a removal animation by verb with a linear, case-sensitive scan, so list order decides
 * between duplicates.
 */
#include "core/rules/icon_action_animation_map.h"

namespace Maivor::Core {

const ActionAnimationPair* IconActionAnimationMap::Find(std::string_view actionName) const {
    for (const auto& pair : ActionAnimationMap)
        if (pair.ActionName == actionName) return &pair;
    return nullptr;
}

}  // namespace Maivor::Core
