// The leaderboard screen on the headless renderer, talking to the real maivor-server on loopback with
// generated players on its boards.
#include "ui/screens/leaderboard_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/records/game_statistics.h"
#include "engine/runtime/http_client.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/scroll_view.h"
#include "framework/engine_utility/frame_waiter.h"
#include "framework/network/server_controller.h"
#include "framework/social/client_profile.h"
#include "framework/social/social_network_manager.h"
#include "shared/rpc_message_utility.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/widgets/leaderboard_data_viewer.h"
#include "ui/widgets/player_highscore_item.h"

namespace {

using namespace Maivor::UI;
using Denovra::Utility::ServerController;
using State = LeaderboardDataViewer::WorkingState;

// The generated players on the test server's board.
constexpr int SeededPlayers = 450;

class LeaderboardScreenTest : public UiTesting::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Maivor::Core::GameStatistics::Unload();
        Denovra::Utility::RpcMessageUtility::SetKeys(TestSupport::TestKeys);
        ServerController::ResetInternetTest();
        ServerController::SetReachabilityProbe([] { return true; });
    }
    void TearDown() override {
        WindowFixture::TearDown();
        ServerController::SetReachabilityProbe(nullptr);
        ServerController::ResetInternetTest();
        Denovra::Utility::ClientProfile::Install({});
        Maivor::Core::GameStatistics::Unload();
    }

    void StartServer(std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--seed-players", std::to_string(SeededPlayers)});
        server = std::make_unique<TestSupport::ServerProcess>(TestSupport::ServerOptions{
            .Database = folder.Path() / "server.sqlite", .ExtraArguments = std::move(extra)});
    }

    // A best game of that score in the local statistics.
    static void RecordBestGame(int score) {
        Maivor::Core::GameStatistics::StartGame();
        Maivor::Core::GameStatistics::RoundComplete(score, 10, false, false, 5, 0, "rule");
        Maivor::Core::GameStatistics::EndGame("lose_reason");
    }

    // The game's services with the server link at that address, and the screen manager showing `first`.
    void StartWithServer(const std::string& url, ScreenType first = ScreenType::Leaderboard) {
        Denovra::Utility::ClientProfile profile;
        profile.ServerUrlOverride = url;
        Denovra::Utility::ClientProfile::Install(profile);
        Denovra::SocialNetwork::SocialNetworkManager::ResetNetworks();
        auto services = Engine::Object::Create("Services");
        services->AddComponent<Denovra::Utility::FrameWaiter>();
        services->AddComponent<Denovra::SocialNetwork::SocialNetworkManager>();
        services->AddComponent<ServerController>();
        services->AddComponent<Engine::HttpPoller>();
        scene->Add(std::move(services));
        StartGame(first);
    }

    LeaderboardScreen& Screen() { return *CurrentWindow().GetComponent<LeaderboardScreen>(); }
    LeaderboardDataViewer& Board() { return *Screen().GetParts().AllTimeViewer; }

    // Frames until the condition holds; the server answers in real time, so each frame gives it a moment.
    bool FramesUntil(const std::function<bool()>& holds) {
        for (int i = 0; i < 4000; ++i) {
            if (holds()) return true;
            Frame();
            usleep(2000);
        }
        return holds();
    }
    // Frames until the board has answered everything it asked for, and asks for nothing more.
    void Idle() {
        const auto idle = [] {
            auto& client = ServerController::Instance()->Client();
            return !client.IsSendingMessage() && !client.HasPendingMessage();
        };
        for (int round = 0; round < 20; ++round) {
            ASSERT_TRUE(FramesUntil(idle));
            Frames(3);
            if (idle()) return;
        }
        FAIL() << "the board keeps asking";
    }

    static std::vector<int> Places(const LeaderboardDataViewer& board) {
        std::vector<int> places;
        for (const auto& [place, row] : board.DisplayedPlayers()) places.push_back(place);
        return places;
    }

    // The calls of that function in one message's line.
    static int CallsIn(const std::string& line, const std::string& function) {
        int calls = 0;
        for (std::size_t at = line.find(function); at != std::string::npos; at = line.find(function, at + 1))
            ++calls;
        return calls;
    }
    // The calls of that function the server has been sent so far.
    int CallsOf(const std::string& function) {
        int calls = 0;
        for (const std::string& line : server->MessageLines()) calls += CallsIn(line, function);
        return calls;
    }
    // Scrolls the board so that its middle place is `place` (0 at the very top), and lets it settle.
    void ScrollTo(int place) {
        LeaderboardDataViewer& board = Board();
        Screen().GetParts().ScrollRect->SetVerticalNormalizedPosition(static_cast<float>(place) /
                                                                      static_cast<float>(board.MaxPlace()));
        Frame();
        Idle();
    }
    static std::string TextIn(const PlayerHighscoreItem& row,
                              Engine::Text* PlayerHighscoreItem::Parts::*text) {
        return (row.GetParts().*text)->Content();
    }

    TestSupport::TempFolder folder;
    std::unique_ptr<TestSupport::ServerProcess> server;
};

TEST_F(LeaderboardScreenTest, OpensAroundThePlayersPlace) {
    StartServer();
    StartWithServer(server->Url());
    ASSERT_EQ(CurrentScreen(), "Leaderboard");
    ASSERT_TRUE(FramesUntil([this] { return Board().State() == State::Showing; }));
    Idle();
    LeaderboardDataViewer& board = Board();
    ASSERT_TRUE(board.Me());
    EXPECT_EQ(board.MaxPlace(), SeededPlayers + 1);
    EXPECT_EQ(board.Me()->Position, SeededPlayers + 1);
    // Every row shown stands near the middle, at the height of its place.
    ASSERT_FALSE(board.DisplayedPlayers().empty());
    for (const auto& [place, row] : board.DisplayedPlayers()) {
        EXPECT_TRUE(board.ShouldDisplayPlace(place)) << place;
        const float top = Engine::RectTransform::Of(row->GetObject()).AnchoredPosition.Y;
        EXPECT_NEAR(top / LeaderboardDataViewer::RowHeight(), place - 1, 0.5f) << place;
    }
    // The player's own row, in the player's look; the others by the generated names.
    ASSERT_TRUE(board.DisplayedPlayers().count(SeededPlayers + 1));
    const PlayerHighscoreItem& mine = *board.DisplayedPlayers().at(SeededPlayers + 1);
    EXPECT_EQ(mine.ShownKind(), PlayerHighscoreItem::Place::You);
    EXPECT_EQ(TextIn(mine, &PlayerHighscoreItem::Parts::PlaceLabel), std::to_string(SeededPlayers + 1));
    ASSERT_TRUE(board.DisplayedPlayers().count(SeededPlayers));
    const PlayerHighscoreItem& above = *board.DisplayedPlayers().at(SeededPlayers);
    EXPECT_EQ(above.ShownKind(), PlayerHighscoreItem::Place::Other);
    EXPECT_EQ(TextIn(above, &PlayerHighscoreItem::Parts::NameLabel).rfind("Player ", 0), 0u);
    EXPECT_EQ(board.State(), State::Showing);
    EXPECT_FALSE(Screen().GetParts().LoadingLabel->ActiveSelf());
    EXPECT_FALSE(Screen().GetParts().ErrorLabel->ActiveSelf());
}

// Opening the screen reloads both boards, and the one on display again as its screen activates; the
// first message asks each board's questions once (the best score once for both), and opening the screen
// again asks them afresh.
TEST_F(LeaderboardScreenTest, OpeningTheBoardAsksEachQuestionOnce) {
    StartServer();
    RecordBestGame(1234);
    StartWithServer(server->Url());
    ASSERT_TRUE(FramesUntil([this] { return Board().State() == State::Showing; }));
    Idle();
    const auto expectOneAskEach = [](const std::string& line) {
        const std::pair<const char*, int> perMessage[] = {
            {"SetMyScore", 1}, {"GetMyLeaderboardData", 2}, {"GetMaxLeaderboardPlace", 2}};
        for (const auto& [function, calls] : perMessage) EXPECT_EQ(CallsIn(line, function), calls) << line;
    };
    std::vector<std::string> lines = server->MessageLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("SetMyScore, GetMyLeaderboardData"), std::string::npos) << lines[0];
    expectOneAskEach(lines[0]);
    EXPECT_EQ(CallsOf("GetMyLeaderboardData"), 2);
    ASSERT_TRUE(Board().Me());
    EXPECT_EQ(Board().Me()->Score, 1234);
    EXPECT_TRUE(ServerController::Instance()->Client().ReadRepository().empty());

    // A better game meanwhile: the board opened again shows it, asked for in one message again.
    ScreenManager::ShowScreen(ScreenType::MainMenu);
    FinishChange();
    RecordBestGame(5678);
    const std::size_t before = server->MessageLines().size();
    ScreenManager::ShowScreen(ScreenType::Leaderboard);
    FinishChange();
    ASSERT_TRUE(FramesUntil([this] { return Board().Me() && Board().State() == State::Showing; }));
    Idle();
    EXPECT_EQ(Board().Me()->Score, 5678);
    lines = server->MessageLines();
    const auto asked = std::find_if(
        lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
        [](const std::string& line) { return line.find("GetMyLeaderboardData") != std::string::npos; });
    ASSERT_NE(asked, lines.end());
    expectOneAskEach(*asked);
    EXPECT_EQ(CallsOf("GetMyLeaderboardData"), 4);
}

// Scrolling makes the rows near the new middle and takes away the others; the rows come back from a pool
// and a part of the board seen before costs no new request.
TEST_F(LeaderboardScreenTest, RowsFollowTheMiddleAsTheListScrolls) {
    StartServer();
    StartWithServer(server->Url());
    ASSERT_TRUE(FramesUntil([this] { return Board().State() == State::Showing; }));
    Idle();
    LeaderboardDataViewer& board = Board();

    struct Case {
        int Middle;
        int FirstShown;
        int LastShown;
    };
    const Case cases[] = {
        {0, 1, 9}, {226, 217, 235}, {SeededPlayers + 1, SeededPlayers - 8, SeededPlayers + 1}};
    for (const Case& c : cases) {
        ScrollTo(c.Middle);
        const std::vector<int> places = Places(board);
        ASSERT_FALSE(places.empty()) << c.Middle;
        EXPECT_EQ(places.front(), c.FirstShown) << c.Middle;
        EXPECT_EQ(places.back(), c.LastShown) << c.Middle;
        EXPECT_EQ(places.size(), static_cast<std::size_t>(c.LastShown - c.FirstShown + 1)) << c.Middle;
        for (const auto& [place, row] : board.DisplayedPlayers())
            EXPECT_EQ(TextIn(*row, &PlayerHighscoreItem::Parts::PlaceLabel), std::to_string(place));
    }
    // Back over the same places: the chunks are cached and the rows reused.
    const int slices = CallsOf("GetLeaderboardSlice");
    const std::size_t made = board.RowsMade();
    for (const Case& c : cases) ScrollTo(c.Middle);
    EXPECT_EQ(CallsOf("GetLeaderboardSlice"), slices);
    EXPECT_EQ(board.RowsMade(), made);
    EXPECT_LE(made, static_cast<std::size_t>(3 * (2 * LeaderboardDataViewer::RemovePlayerMargin + 1)));
}

// A best local score the server has not recorded (here one it refuses) still earns its place: the
// player's row stands there and everyone behind it moves down by one.
TEST_F(LeaderboardScreenTest, TheLocalBestTakesItsPlaceBeforeTheServerHasIt) {
    StartServer({"--max-score", "10000000"});
    RecordBestGame(20'000'000);
    StartWithServer(server->Url());
    ASSERT_TRUE(FramesUntil([this] { return Board().State() == State::Showing; }));
    Idle();
    LeaderboardDataViewer& board = Board();
    ASSERT_TRUE(board.Me());
    EXPECT_EQ(board.Me()->Position, 1);
    EXPECT_EQ(board.Me()->RealPosition, SeededPlayers + 1);
    EXPECT_EQ(board.MaxPlace(), SeededPlayers + 1);

    ScrollTo(0);
    const auto& rows = board.DisplayedPlayers();
    ASSERT_TRUE(rows.count(1) && rows.count(2));
    EXPECT_EQ(rows.at(1)->ShownKind(), PlayerHighscoreItem::Place::You);
    EXPECT_EQ(TextIn(*rows.at(1), &PlayerHighscoreItem::Parts::ScoreLabel), "20,000,000");
    // The server's first player is second now, in the second place's look.
    EXPECT_EQ(rows.at(2)->ShownKind(), PlayerHighscoreItem::Place::Second);
    EXPECT_EQ(Places(board), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(TextIn(*rows.at(1), &PlayerHighscoreItem::Parts::NameLabel), "You");
    // Every row shows a character for its player, the local player's and those of players without a
    // picture of their own alike.
    for (const auto& [place, row] : rows) {
        const Engine::Image* icon = row->GetParts().PlayerIcon;
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->GetObject().ActiveInHierarchy()) << place;
        EXPECT_NE(icon->GetSprite(), nullptr) << place;
        EXPECT_GT(icon->Tint().A, 0) << place;
    }
    Frames(3);
    Screenshot("Leaderboard_Top");
    // The last of the server's players has moved to the place behind the end of its list.
    ScrollTo(SeededPlayers + 1);
    ASSERT_TRUE(rows.count(SeededPlayers + 1));
    EXPECT_EQ(rows.at(SeededPlayers + 1)->ShownKind(), PlayerHighscoreItem::Place::Other);
}

// The friends board asks for the friends' places: a player without friends finds only themself there.
TEST_F(LeaderboardScreenTest, TheFriendsBoardHoldsThePlayer) {
    StartServer();
    RecordBestGame(1234);
    StartWithServer(server->Url());
    LeaderboardDataViewer& friends = *Screen().GetParts().FriendsViewer;
    EXPECT_EQ(friends.Type(), Ostrane::LeaderboardType::FriendAllTime);
    friends.GetObject().Parent()->SetActive(true);
    ASSERT_TRUE(FramesUntil([&friends] { return friends.State() == State::Showing; }));
    Idle();
    ASSERT_TRUE(friends.Me());
    EXPECT_EQ(friends.MaxPlace(), 1);
    ASSERT_EQ(Places(friends), std::vector<int>{1});
    const PlayerHighscoreItem& mine = *friends.DisplayedPlayers().at(1);
    EXPECT_EQ(mine.ShownKind(), PlayerHighscoreItem::Place::You);
    EXPECT_EQ(TextIn(mine, &PlayerHighscoreItem::Parts::ScoreLabel), "1,234");
}

// Without a server the screen says so, and still goes back.
TEST_F(LeaderboardScreenTest, AnUnreachableServerIsSaidPlainly) {
    const int port = TestSupport::FreePort();
    StartWithServer("http://127.0.0.1:" + std::to_string(port) + "/", ScreenType::MainMenu);
    ScreenManager::ShowScreen(ScreenType::Leaderboard);
    FinishChange();
    ASSERT_EQ(CurrentScreen(), "Leaderboard");
    ASSERT_TRUE(FramesUntil([this] { return Board().State() == State::Failed; }));
    Frame();
    EXPECT_FALSE(Screen().GetParts().LoadingLabel->ActiveSelf());
    EXPECT_TRUE(Screen().GetParts().ErrorLabel->ActiveSelf());
    EXPECT_TRUE(Board().DisplayedPlayers().empty());
    std::string words;
    ForEachText(*Screen().GetParts().ErrorLabel,
                [&words](const Engine::Text& text) { words += text.Content(); });
    EXPECT_NE(words.find("connection"), std::string::npos);
    Screenshot("Leaderboard_Unreachable");

    ASSERT_TRUE(Press(LeaderboardScreen::CloseHandler));
    FinishChange();
    EXPECT_EQ(CurrentType(), ScreenType::MainMenu);
}

TEST_F(LeaderboardScreenTest, TheSocialContainerFollowsTheLanguage) {
    StartWithServer("http://127.0.0.1:" + std::to_string(TestSupport::FreePort()) + "/");
    for (const auto& [language, both] : {std::pair{"Russian", true}, {"English", false}}) {
        SetLanguage(language);
        EXPECT_EQ(&Screen().SocialContainer(), both ? Screen().GetParts().FacebookAndVkContainer
                                                    : Screen().GetParts().FacebookOnlyContainer)
            << language;
    }
}

TEST(PlayerHighscoreItemTest, KindsAndScores) {
    using Kind = PlayerHighscoreItem::Place;
    struct Case {
        int Place;
        bool Me;
        bool Friend;
        Kind Expected;
    };
    for (const Case& c : {Case{1, false, false, Kind::First},
                          {2, false, false, Kind::Second},
                          {3, false, false, Kind::Third},
                          {4, false, false, Kind::Other},
                          {2, true, false, Kind::You},
                          {2, false, true, Kind::Friend}})
        EXPECT_EQ(PlayerHighscoreItem::KindOf(c.Place, c.Me, c.Friend), c.Expected) << c.Place;
    for (const auto& [score, text] : {std::pair<std::int64_t, const char*>{0, "0"},
                                      {999, "999"},
                                      {1000, "1,000"},
                                      {1234567, "1,234,567"},
                                      {-1234, "-1,234"}})
        EXPECT_EQ(PlayerHighscoreItem::FormatScore(score), text);
}

// Showing the same score, place and name again leaves the row as it is, whatever else differs.
TEST(PlayerHighscoreItemTest, TheSameDataAgainChangesNothing) {
    std::unique_ptr<Engine::Object> made = BuildPlayerHighscoreItem(Theme::Default());
    PlayerHighscoreItem& row = *made->GetComponent<PlayerHighscoreItem>();
    row.SetData(1500, 2, "Ann", "", false, false);
    EXPECT_EQ(row.ShownKind(), PlayerHighscoreItem::Place::Second);
    row.SetData(1500, 2, "Ann", "Owl", true, false);
    EXPECT_EQ(row.ShownKind(), PlayerHighscoreItem::Place::Second);
    row.SetData(1500, 2, "Ann B", "", true, false);
    EXPECT_EQ(row.ShownKind(), PlayerHighscoreItem::Place::You);
    EXPECT_EQ(row.GetParts().NameLabel->Content(), "Ann B");
    EXPECT_EQ(row.GetParts().ScoreLabel->Content(), "1,500");
}

}  // namespace
