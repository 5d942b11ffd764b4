#pragma once
// LeaderboardDataViewer: one online leaderboard (all players, or the player's friends) as a tall list in
// a scroll view: the list is as high as every place of the board, and only the rows within
// RemovePlayerMargin places of the place at the visible middle exist, each at the height of its place.
// Rows come from the server in chunks of ChunkSize places, kept until the cache is emptied; the local
// player's own row is merged in at the place the best local score earns, even before the server has
// recorded that score. Rows that leave the middle go back to a small pool, so scrolling makes no new rows
// once the pool holds enough.
//
// It sits on the scroll view's content object; the screen reloads it when it is shown.
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/promise.h"
#include "engine/runtime/routine.h"
#include "framework/utility/json_type.h"
#include "shared/leaderboard_player_data.h"
#include "shared/leaderboard_type.h"
#include "ui/screen_activation_listener.h"

namespace Engine {
class ScrollView;
}

namespace Maivor::UI {

class PlayerHighscoreItem;

enum class LeaderboardCentering { AsIs = 0, Me = 1, Top = 2 };

class LeaderboardDataViewer : public Engine::Component, public IScreenActivationListener {
  public:
    using Entries = Denovra::Utility::Array<Ostrane::LeaderboardPlayerData>;
    using RowFactory = std::function<std::unique_ptr<Engine::Object>()>;
    enum class WorkingState { Loading = 0, Failed = 1, Showing = 2 };
    struct SliceLoadingInfo {
        int StartPlace = 0;
        int Count = 0;
        auto operator<=>(const SliceLoadingInfo&) const = default;
    };

    // Loading is aligned to steps of this many places.
    static constexpr int LoadNewDataMargin = 20;
    // Rows farther than this from the middle place are removed, and none are made there.
    static constexpr int RemovePlayerMargin = 9;
    // Places per server request and per cache entry.
    static constexpr int ChunkSize = 100;
    // Rows visible at once.
    static constexpr int MaxDisplayedPlayers = 7;
    // The most chunks one slice asks for.
    static constexpr int MaxSliceChunks = 3;

    struct Config {
        Engine::ScrollView* Scroll = nullptr;
        bool FriendsOnly = false;
        float Spacing = 0;
        // A fresh row (an object with a PlayerHighscoreItem), as high as a row less the spacing.
        RowFactory Row;
        float RowTemplateHeight = 0;
    };
    explicit LeaderboardDataViewer(Config config);

    // The height of one row: the template's height plus the spacing, measured by the first viewer made.
    static float RowHeight() { return _rowHeight; }
    static void ResetRowHeight() { _rowHeight = 0; }

    Ostrane::LeaderboardType Type() const;
    const std::optional<Ostrane::LeaderboardPlayerData>& Me() const { return _me; }
    WorkingState State() const { return _state; }
    int MaxPlace() const { return _maxPlace; }
    int CenteredPlace() const { return _centeredPlace; }
    // The rows that exist, by place.
    const std::map<int, PlayerHighscoreItem*>& DisplayedPlayers() const { return _displayedPlayers; }
    // Rows made so far (shown or waiting in the pool).
    std::size_t RowsMade() const { return _rowsMade; }

    void Reload(bool clearCache);
    void OnScreenActivated() override;
    void OnScreenDeactivated() override;
    void CenterOnPlace(LeaderboardCentering centering);
    bool ShouldDisplayPlace(int place) const;
    void ClearDisplayedPlayers();
    void PlayersLoaded(const Entries* entries);
    // The places from startPlace on (a negative count: the places before it), as whole cached chunks.
    Engine::Promise<Entries> GetSlice(int startPlace, int count);
    Engine::Promise<Entries> GetChunk(int chunk);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    // The chunks a slice covers: from First, Chunks of them (at most MaxSliceChunks).
    struct ChunkRun {
        int Start;
        int Size;
        int First;
        int Chunks;
    };
    static ChunkRun ChunksOf(int startPlace, int count);
    // Shows a slice whose chunks are all cached, at once; false (nothing done) otherwise.
    bool ShowCachedSlice(int startPlace, int count);
    void MarkShowing();
    Engine::Routine Centering(LeaderboardCentering centering);
    PlayerHighscoreItem& RowFor(int place);
    void ReleaseRow(PlayerHighscoreItem& row);

    inline static float _rowHeight = 0;

    Config _config;
    std::optional<Ostrane::LeaderboardPlayerData> _me;
    WorkingState _state = WorkingState::Loading;
    std::map<int, PlayerHighscoreItem*> _displayedPlayers;
    std::vector<PlayerHighscoreItem*> _pool;
    std::size_t _rowsMade = 0;
    std::map<int, Entries> _chunkCache;
    std::set<SliceLoadingInfo> _loadingSlices;
    std::set<int> _loadingChunks;
    int _leaderboardGeneration = 0;
    int _maxPlace = 0;
    int _centeredPlace = 0;
    int _prevCenteredPlace = INT_MIN;
    int _prevMyPos = 0;
    bool _reloadOnEnable = false;
    // The player data and place count last asked for: the calls' number (answers of older calls are
    // dropped), the frame and best score they were asked with, and which answers are still to come. A
    // reload in the same frame with the same score takes these answers instead of asking again.
    int _playerRequest = 0;
    std::int64_t _playerRequestFrame = -1;
    std::int64_t _playerRequestBest = 0;
    bool _awaitingMe = false;
    bool _awaitingMaxPlace = false;
    Engine::RoutineHandle _centering;
    // A centring asked for while the viewer was not running, started when it is enabled.
    std::optional<LeaderboardCentering> _pendingCentering;
    // Frames left while the rows of a first answer settle, hidden.
    int _revealFrames = 0;
};

}  // namespace Maivor::UI
