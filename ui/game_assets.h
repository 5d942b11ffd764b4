#pragma once
// The configuration assets the windows read: the game configuration new games are made with, and the
// characters some windows show. The game scene sets them once, before the first window is built; the
// windows read them when they are built or shown, and show nothing of them while none are set.
namespace Maivor::Core {
class AssetDatabase;
}

namespace Maivor::UI {

class GameAssets {
  public:
    GameAssets() = delete;
    // Not owned; must outlive every window (the game scene's resources do).
    static void Set(const Core::AssetDatabase* assets);
    static const Core::AssetDatabase* Get();
};

}  // namespace Maivor::UI
