#include "engine/sdl/canvas_group.h"

namespace Engine {

bool CanvasGroup::AllowsInteraction(const Object& object) {
    for (const Object* at = &object; at; at = at->Parent()) {
        std::vector<CanvasGroup*> groups;
        at->GetComponents(groups);
        for (const CanvasGroup* group : groups)
            if (group->Enabled() && !group->Interactable()) return false;
    }
    return true;
}

}  // namespace Engine
