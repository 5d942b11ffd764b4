#include "engine/sdl/canvas_group.h"

namespace Engine {

bool CanvasGroup::AllowsInteraction(const Object& object) {
    // Walks the components directly: selectables ask every frame, and this must not allocate.
    for (const Object* at = &object; at; at = at->Parent())
        for (std::size_t i = 0, n = at->ComponentCount(); i < n; ++i)
            if (const auto* group = dynamic_cast<const CanvasGroup*>(&at->ComponentAt(i));
                group && group->Enabled() && !group->Interactable())
                return false;
    return true;
}

}  // namespace Engine
