#include "ui/widgets/leaderboard_data_viewer.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/records/game_statistics.h"
#include "engine/runtime/clock.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/scroll_view.h"
#include "framework/localization/localization.h"
#include "framework/network/server_controller.h"
#include "ui/widgets/player_highscore_item.h"

namespace Maivor::UI {
namespace {

using Denovra::Utility::ServerController;
using Ostrane::LeaderboardPlayerData;
using Ostrane::LeaderboardType;

// Where a row's middle stands below the top of the list, in rows: a little below its place's own band.
constexpr float RowMiddleOffset = 0.6f;
// Frames the rows of the first answer stay hidden while they settle.
constexpr int RevealFrames = 2;

// Whether a name is only a number (a player without a name of their own is known by their id).
bool ReadsAsInteger(const std::string& name) {
    if (name.empty()) return false;
    char* end = nullptr;
    errno = 0;
    (void)std::strtoll(name.c_str(), &end, 10);
    return errno == 0 && end == name.c_str() + name.size();
}

}  // namespace

LeaderboardDataViewer::LeaderboardDataViewer(Config config) : _config(std::move(config)) {
    assert(_config.Row && "a viewer needs its row template");
    if (_rowHeight == 0) _rowHeight = _config.RowTemplateHeight + _config.Spacing;
}

LeaderboardType LeaderboardDataViewer::Type() const {
    return _config.FriendsOnly ? LeaderboardType::FriendAllTime : LeaderboardType::AllTime;
}

void LeaderboardDataViewer::Reload(bool clearCache) {
    _loadingSlices.clear();
    _loadingChunks.clear();
    ClearDisplayedPlayers();
    if (clearCache) _chunkCache.clear();
    _centeredPlace = 0;
    _state = WorkingState::Loading;
    _me.reset();
    ++_leaderboardGeneration;
    _maxPlace = 0;
    _prevCenteredPlace = INT_MIN;

    const Core::GameStatistics::GameInfo* bestGame = Core::GameStatistics::GetBestGame();
    const std::int64_t best = bestGame ? bestGame->TotalScore() : 0;
    ServerController* server = ServerController::Instance();
    if (!server) {
        // No server link in this game: nothing can come, so say so at once.
        _state = WorkingState::Failed;
        return;
    }
    // Asked again within the frame (the screen reloads its boards as it opens, and its activation reloads
    // the one on display): the calls asked for moments ago give the same answers, so they serve this reload
    // too instead of travelling twice in one message.
    if (_awaitingMe && _awaitingMaxPlace && _playerRequestFrame == Engine::Clock::FrameCount() &&
        _playerRequestBest == best)
        return;
    const int request = ++_playerRequest;
    _playerRequestFrame = Engine::Clock::FrameCount();
    _playerRequestBest = best;
    _awaitingMe = _awaitingMaxPlace = true;
    server->SetMyScore(best);
    server->GetMyLeaderboardData(best, Type(), 0)
        .Then(*this, [this, request](const std::optional<LeaderboardPlayerData>& me) {
            if (request != _playerRequest) return;
            _awaitingMe = false;
            _me = me;
            if (_me) {
                if (!_me->Name || _me->Name->empty())
                    _me->Name = Denovra::Localization::Localization::Get("leaderboard_you");
                if (_me->Position != _prevMyPos) {
                    _chunkCache.clear();
                    _prevMyPos = _me->Position;
                }
            } else {
                _state = WorkingState::Failed;
            }
            ClearDisplayedPlayers();
        });
    server->GetMaxLeaderboardPlace(Type(), 0).Then(*this, [this, request](int places) {
        if (request != _playerRequest) return;
        _awaitingMaxPlace = false;
        _maxPlace = std::max(_me ? _me->RealPosition : 0, places);
        Engine::RectTransform& rect = Engine::RectTransform::Of(GetObject());
        rect.SizeDelta.Y = _rowHeight * static_cast<float>(_maxPlace);
    });
}

void LeaderboardDataViewer::OnScreenActivated() {
    if (GetObject().ActiveInHierarchy() && Enabled())
        Reload(false);
    else
        _reloadOnEnable = true;
}

void LeaderboardDataViewer::OnScreenDeactivated() {
    ClearDisplayedPlayers();
}

void LeaderboardDataViewer::OnEnable() {
    if (_reloadOnEnable) {
        _reloadOnEnable = false;
        Reload(false);
    }
    if (_pendingCentering) {
        const LeaderboardCentering centering = *_pendingCentering;
        _pendingCentering.reset();
        CenterOnPlace(centering);
    }
}

void LeaderboardDataViewer::Update() {
    // The scroll view sizes its content by the content's own size: the list is as wide as the view.
    if (_config.Scroll)
        Engine::RectTransform::Of(GetObject()).SizeDelta.X =
            Engine::RectTransform::Of(_config.Scroll->GetObject()).Size().X;
    if (_revealFrames > 0 && --_revealFrames == 0)
        if (auto* group = GetObject().GetComponent<Engine::CanvasGroup>()) group->SetAlpha(1);
    if (!_me || _maxPlace == 0) {
        _prevCenteredPlace = INT_MIN;
        return;
    }
    // The scroll view's position runs from 0 at the top to 1 at the bottom.
    const float fromTop = _config.Scroll ? _config.Scroll->VerticalNormalizedPosition() : 0;
    _centeredPlace = static_cast<int>(std::lround(fromTop * static_cast<float>(_maxPlace)));
    if (_centeredPlace == _prevCenteredPlace) return;
    _prevCenteredPlace = _centeredPlace;

    const int base = _centeredPlace / LoadNewDataMargin * LoadNewDataMargin + 1;
    const int generation = _leaderboardGeneration;
    for (const int count : {ChunkSize, -ChunkSize}) {
        // A slice whose chunks are all cached is shown straight from the cache: scrolling over places
        // seen before copies no entries and makes no requests.
        if (ShowCachedSlice(base, count)) continue;
        GetSlice(base, count).Then(*this, [this, generation](const Entries& entries) {
            if (generation == _leaderboardGeneration) PlayersLoaded(&entries);
        });
    }
    for (auto it = _displayedPlayers.end(); it != _displayedPlayers.begin();) {
        --it;
        if (ShouldDisplayPlace(it->first)) continue;
        ReleaseRow(*it->second);
        it = _displayedPlayers.erase(it);
    }
}

LeaderboardDataViewer::ChunkRun LeaderboardDataViewer::ChunksOf(int startPlace, int count) {
    const int start = count < 0 ? startPlace + count : startPlace;
    const int size = std::abs(count);
    return {start, size, std::max(0, start / ChunkSize),
            std::min(MaxSliceChunks, (size + ChunkSize - 1) / ChunkSize + 1)};
}

bool LeaderboardDataViewer::ShowCachedSlice(int startPlace, int count) {
    const ChunkRun run = ChunksOf(startPlace, count);
    if (!_me || _loadingSlices.count(SliceLoadingInfo{run.Start, run.Size})) return false;
    for (int i = 0; i < run.Chunks; ++i)
        if (!_chunkCache.count(run.First + i)) return false;
    for (int i = 0; i < run.Chunks; ++i) PlayersLoaded(&_chunkCache.at(run.First + i));
    return true;
}

Engine::Promise<LeaderboardDataViewer::Entries> LeaderboardDataViewer::GetSlice(int startPlace, int count) {
    const ChunkRun run = ChunksOf(startPlace, count);
    const SliceLoadingInfo slice{run.Start, run.Size};
    if (!_loadingSlices.insert(slice).second) return Engine::Promise<Entries>::Resolved({});

    const int first = run.First;
    const int chunks = run.Chunks;
    std::vector<Engine::Promise<Entries>> fetches;
    fetches.reserve(static_cast<std::size_t>(chunks));
    for (int i = 0; i < chunks; ++i) fetches.push_back(GetChunk(first + i));
    const int generation = _leaderboardGeneration;
    return Engine::Promise<Entries>::All(std::move(fetches))
        .Then(*this, [this, slice, generation](const std::vector<Entries>& parts) {
            if (generation == _leaderboardGeneration) _loadingSlices.erase(slice);
            Entries joined;
            std::size_t total = 0;
            for (const Entries& part : parts) total += part.size();
            joined.reserve(total);
            for (const Entries& part : parts) joined.insert(joined.end(), part.begin(), part.end());
            return joined;
        });
}

Engine::Promise<LeaderboardDataViewer::Entries> LeaderboardDataViewer::GetChunk(int chunk) {
    if (!_me) return Engine::Promise<Entries>::Resolved({});
    if (const auto cached = _chunkCache.find(chunk); cached != _chunkCache.end())
        return Engine::Promise<Entries>::Resolved(cached->second);
    ServerController* server = ServerController::Instance();
    if (!server || !_loadingChunks.insert(chunk).second) return Engine::Promise<Entries>::Resolved({});

    const int generation = _leaderboardGeneration;
    return server->GetLeaderboardSlice(Type(), chunk * ChunkSize, ChunkSize, 0)
        .Then(*this, [this, chunk, generation](const std::optional<Entries>& answer) -> Entries {
            if (generation != _leaderboardGeneration || !_me) return {};
            _loadingChunks.erase(chunk);
            // A failed request is kept as an empty chunk until the cache is emptied.
            Entries entries = answer ? *answer : Entries{};
            const int start = chunk * ChunkSize;
            const LeaderboardPlayerData& me = *_me;
            // The server's list holds the player further down (the best local score is not recorded
            // there yet): the player is carried into this chunk, and everyone from the player's new
            // place to the old one moves down by one.
            if (me.RealPosition >= start && start + ChunkSize < me.RealPosition) entries.push_back(me);
            if (me.Position != me.RealPosition)
                for (LeaderboardPlayerData& entry : entries)
                    if (entry.Id != me.Id && entry.Position >= me.Position &&
                        entry.Position < me.RealPosition)
                        ++entry.Position;
            for (LeaderboardPlayerData& entry : entries)
                if (entry.Id == me.Id) {
                    entry = me;
                    break;
                }
            _chunkCache[chunk] = entries;
            return entries;
        });
}

bool LeaderboardDataViewer::ShouldDisplayPlace(int place) const {
    return _centeredPlace - RemovePlayerMargin <= place && place <= _centeredPlace + RemovePlayerMargin;
}

void LeaderboardDataViewer::ClearDisplayedPlayers() {
    for (const auto& [place, row] : _displayedPlayers) ReleaseRow(*row);
    _displayedPlayers.clear();
    _prevCenteredPlace = INT_MIN;
}

PlayerHighscoreItem& LeaderboardDataViewer::RowFor(int place) {
    if (const auto found = _displayedPlayers.find(place); found != _displayedPlayers.end())
        return *found->second;
    PlayerHighscoreItem* row = nullptr;
    if (!_pool.empty()) {
        row = _pool.back();
        _pool.pop_back();
    } else {
        Engine::Object& made = GetObject().AddChild(_config.Row());
        row = made.GetComponent<PlayerHighscoreItem>();
        assert(row && "the row template makes a PlayerHighscoreItem");
        ++_rowsMade;
    }
    row->GetObject().SetActive(true);
    _displayedPlayers.emplace(place, row);
    return *row;
}

void LeaderboardDataViewer::ReleaseRow(PlayerHighscoreItem& row) {
    row.GetObject().SetActive(false);
    _pool.push_back(&row);
}

void LeaderboardDataViewer::PlayersLoaded(const Entries* entries) {
    if (!entries) return;
    if (entries->empty()) {
        MarkShowing();
        return;
    }
    const std::string playerWord = Denovra::Localization::Localization::Get("leaderboard_player");
    for (const LeaderboardPlayerData& entry : *entries) {
        if (!ShouldDisplayPlace(entry.Position)) continue;
        PlayerHighscoreItem& row = RowFor(entry.Position);
        Engine::RectTransform& rect = Engine::RectTransform::Of(row.GetObject());
        rect.AnchoredPosition.Y =
            (RowMiddleOffset + static_cast<float>(entry.Position - 1)) * _rowHeight - rect.SizeDelta.Y / 2;
        const bool me = _me && entry.Id == _me->Id;
        // A player without a name of their own is known by their number; the local player reads "You".
        std::string shown = entry.Name.value_or("");
        if (ReadsAsInteger(shown))
            shown =
                me ? Denovra::Localization::Localization::Get("leaderboard_you") : playerWord + " " + shown;
        row.SetData(entry.Score, entry.Position, shown, entry.PictureURL.value_or(""), me, false);
    }
    MarkShowing();
}

void LeaderboardDataViewer::MarkShowing() {
    if (_state != WorkingState::Showing) {
        _state = WorkingState::Showing;
        // The first rows stay hidden for a frame or two while their layout settles.
        auto* group = GetObject().GetComponent<Engine::CanvasGroup>();
        if (!group) group = &GetObject().AddComponent<Engine::CanvasGroup>();
        group->SetAlpha(0);
        _revealFrames = RevealFrames;
    }
}

void LeaderboardDataViewer::CenterOnPlace(LeaderboardCentering centering) {
    _centering.Stop();
    // A viewer that is not running yet (its screen is still being enabled) centres once it runs.
    if (!IsActiveAndEnabled()) {
        _pendingCentering = centering;
        return;
    }
    _centering = StartRoutine(Centering(centering));
}

Engine::Routine LeaderboardDataViewer::Centering(LeaderboardCentering centering) {
    // A reload while the rows are fetched (the screen being shown again) starts the centring over on the
    // new board.
    for (;;) {
        while (_maxPlace == 0 || (!_me && centering == LeaderboardCentering::Me))
            co_await Engine::NextFrame();
        const int place =
            std::min(centering == LeaderboardCentering::Me && _me ? _me->Position : 1, _maxPlace);
        ClearDisplayedPlayers();
        _state = WorkingState::Loading;
        const int generation = _leaderboardGeneration;
        const Entries entries = co_await GetSlice(place - ChunkSize / 2, place + ChunkSize / 2);
        if (generation != _leaderboardGeneration) continue;
        PlayersLoaded(&entries);
        const float f = static_cast<float>(place) / static_cast<float>(_maxPlace);
        const float fromBottom = std::clamp(
            (1 - f) + (f - 0.5f) * (-static_cast<float>(MaxDisplayedPlayers)) / static_cast<float>(_maxPlace),
            0.0f, 1.0f);
        if (_config.Scroll) _config.Scroll->SetVerticalNormalizedPosition(1 - fromBottom);
        _prevCenteredPlace = INT_MIN;
        co_return;
    }
}

}  // namespace Maivor::UI
