#pragma once
// The game scene's global settings object: 30 frames a second, and whether the app keeps running while
// it is in the background (only development builds do; on devices it pauses).
#include <vector>

#include "engine/runtime/component.h"

namespace Maivor::Common {

class Global : public Engine::Component {
  public:
    static constexpr int TargetFrameRate = 30;

    explicit Global(bool runInBackground) : _runInBackground(runInBackground) {}
    ~Global() override;

    static Global* Instance() { return _instance; }
    bool RunsInBackground() const { return _runInBackground; }

    // Assets referenced only so that they are loaded with the scene.
    std::vector<const void*>& PreloadedObjects() { return _preloadedObjects; }

  protected:
    void Awake() override;

  private:
    bool _runInBackground;
    std::vector<const void*> _preloadedObjects;
    inline static Global* _instance = nullptr;
};

}  // namespace Maivor::Common
