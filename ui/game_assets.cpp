/*
 * Keeps one process-wide pointer that Set replaces and Get returns, null until first set.
 */
#include "ui/game_assets.h"

namespace Maivor::UI {
namespace {

const Core::AssetDatabase* g_assets = nullptr;

}  // namespace

void GameAssets::Set(const Core::AssetDatabase* assets) {
    g_assets = assets;
}

const Core::AssetDatabase* GameAssets::Get() {
    return g_assets;
}

}  // namespace Maivor::UI
