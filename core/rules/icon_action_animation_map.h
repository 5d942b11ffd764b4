#pragma once
#include <string>
#include <vector>

#include "core/rules/asset.h"

namespace Maivor::Core {

struct ActionAnimationPair {
    std::string ActionName;
    VisualTemplateRef Animation;
};

// Which animation a cell plays when its card is removed, by the rule's lose verb.
class IconActionAnimationMap : public Asset {
  public:
    float AnimationDuration = 2;
    std::vector<ActionAnimationPair> ActionAnimationMap;

    // The first pair for the verb, or nullptr.
    const ActionAnimationPair* Find(std::string_view actionName) const;
};

}  // namespace Maivor::Core
