#include "ui/common/button_analytics.h"

#include "engine/runtime/log.h"
#include "engine/runtime/object.h"
#include "engine/sdl/button.h"
#include "framework/common_analytics/analytics_helper.h"

namespace Maivor::Common {

void ButtonAnalytics::Start() {
    Engine::Button* button = GetObject().GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Warning("ButtonAnalytics on " + GetObject().Name() + " has no button beside it");
        return;
    }
    // The listener holds the name, not the component: the button may outlive it.
    button->OnClick([name = _buttonName] { AnalyticsHelper::ButtonClick(name); });
}

}  // namespace Maivor::Common
