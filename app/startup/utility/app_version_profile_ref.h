#pragma once
// The holder of the app profile in the game scene. Profile() answers from the registered holder; when none
// is registered it looks for one in the scene it was told about, and when there is still none it loads
// the profile asset (ProfileAssetPath) once, through the asset loader that start-up installs.
#include <functional>
#include <optional>

#include "app/startup/utility/app_version_profile.h"
#include "engine/runtime/component.h"
#include "engine/runtime/scene.h"

namespace Denovra::Utility {

class AppVersionProfileRef : public Engine::Component {
  public:
    static constexpr const char* ProfileAssetPath = "DesignData/Common/AppVersionProfile";
    using ProfileAssetLoader = std::function<std::optional<AppVersionProfile>()>;

    explicit AppVersionProfileRef(AppVersionProfile profile) : _profile(std::move(profile)) {}
    ~AppVersionProfileRef() override;

    static const AppVersionProfile* Profile();

    // Where Profile() looks for a holder that has not registered itself yet.
    static void SetScene(const Engine::Scene* scene) { _scene = scene; }
    static void SetProfileAssetLoader(ProfileAssetLoader loader) { _loader = std::move(loader); }
    // Forgets the holder, the scene, the loader and the loaded asset (tests).
    static void Reset();

  protected:
    void Awake() override { _instance = this; }

  private:
    AppVersionProfile _profile;

    inline static AppVersionProfileRef* _instance = nullptr;
    inline static const Engine::Scene* _scene = nullptr;
    inline static ProfileAssetLoader _loader;
    inline static bool _assetLoaded = false;
    inline static std::optional<AppVersionProfile> _profileInstance;
};

}  // namespace Denovra::Utility
