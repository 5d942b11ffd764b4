#pragma once
// Starts the analytics service the first time it is enabled, and sends the game-start event.
#include "engine/runtime/component.h"

namespace Maivor::Common {

class AnalyticsServiceLink final : public Engine::Component {
  public:
    // The link that was created last.
    static AnalyticsServiceLink* Instance() { return _instance; }

    AnalyticsServiceLink() { _instance = this; }
    ~AnalyticsServiceLink() override {
        if (_instance == this) _instance = nullptr;
    }

    void LogEventStart();

  protected:
    void OnEnable() override;

  private:
    bool _enabledOnce = false;
    inline static AnalyticsServiceLink* _instance = nullptr;
};

}  // namespace Maivor::Common
