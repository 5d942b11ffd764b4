/*
 * Resolves the run's profile from a live holder first and, failing that, from the installed
 * loader, which is asked at most once until Reset.
 */
#include "app/startup/utility/app_version_profile_ref.h"

#include "engine/runtime/log.h"
#include "framework/engine_utility/scene_tree_utility.h"

namespace Denovra::Utility {

const AppVersionProfile* AppVersionProfile::Profile() {
    return AppVersionProfileRef::Profile();
}

AppVersionProfileRef::~AppVersionProfileRef() {
    // A holder that a later one has replaced must not clear the newer registration when it is
    // destroyed.
    if (_instance == this) _instance = nullptr;
}

const AppVersionProfile* AppVersionProfileRef::Profile() {
    if (!_instance && _scene) {
        const auto found = SceneTreeUtility::FindAllComponents<AppVersionProfileRef>(_scene->Root());
        if (!found.empty()) _instance = found.front();
    }
    if (_instance) return &_instance->_profile;
    if (!_assetLoaded) {
        // Set before the loader runs, so a failed load is neither repeated nor logged again on
        // later calls.
        _assetLoaded = true;
        if (_loader) _profileInstance = _loader();
        if (!_profileInstance)
            Engine::Log::Error(std::string("No app profile: no holder in the scene and no asset ") +
                               ProfileAssetPath);
    }
    return _profileInstance ? &*_profileInstance : nullptr;
}

void AppVersionProfileRef::Reset() {
    _instance = nullptr;
    _scene = nullptr;
    _loader = nullptr;
    _assetLoaded = false;
    _profileInstance.reset();
}

}  // namespace Denovra::Utility
