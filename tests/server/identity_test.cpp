// Who may write what: a player is its device id; a platform id never logs in, links or moves a player
// unless its sign-in was proven.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <limits>

#include "server/platform_sign_in.h"
#include "tests/server/server_harness.h"

using namespace ServerHarness;
using Denovra::Utility::AnyValue;

namespace {

// The platform's side of a sign-in: a token "proof:<id>" proves <id>, anything else proves nothing.
class TokenPlatform final : public Maivor::Server::PlatformSignInVerifier {
  public:
    Base::Result<std::string> ProvenGoogleId(std::string_view token) override {
        if (token.rfind("proof:", 0) != 0) return Base::Fail("the platform does not know this sign-in");
        return std::string(token.substr(6));
    }
};

RpcCall LinkGoogleId(const std::string& token) {
    return Call("LinkGoogleId", {AnyValue::From(token)});
}

ServerSetup WithPlatform(TokenPlatform& platform) {
    ServerSetup setup;
    setup.Verifier = &platform;
    return setup;
}

class IdentityTest : public ::testing::Test {
  protected:
    IdentityTest()
        : server(folder.Path() / "db.sqlite", time, WithPlatform(platform)), client(server.Port()) {}

    LeaderboardPlayerData Mine(const std::string& device) {
        return MyDataResult(client.Send(From(device, {GetMyLeaderboardData(LeaderboardType::AllTime, 0)})),
                            0);
    }
    Rows FriendsBoard(std::vector<std::string> friends) {
        return SliceResult(client.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::FriendAllTime, 0,
                                                                           100, friends)})),
                           0);
    }

    TempFolder folder;
    Engine::SystemTimeSource time;
    TokenPlatform platform;
    Server server;
    Client client;
};

TEST_F(IdentityTest, AnotherPlayersScoreCannotBeChangedThroughItsPlatformId) {
    ASSERT_EQ(client.Send(From("victim-device", {SetMyScore(100)}, "g-victim")).Status, 200);
    const LeaderboardPlayerData victim = Mine("victim-device");
    ASSERT_NE(victim.Id, 0);

    // The victim's platform id with another device makes another player; without a device nothing at all.
    ASSERT_EQ(client.Send(From("attacker-device", {SetMyScore(5000)}, "g-victim")).Status, 200);
    RpcMessage platformOnly = From("", {SetMyScore(6000)}, "g-victim");
    platformOnly.DeviceId.reset();
    const Exchange refused = client.Send(platformOnly);
    ASSERT_EQ(refused.Status, 200);
    EXPECT_TRUE(refused.Answer->RpcResponses.at(0).Result->Arg().IsNull());

    const LeaderboardPlayerData attacker = Mine("attacker-device");
    EXPECT_NE(attacker.Id, victim.Id);
    EXPECT_EQ(attacker.Score, 5000);
    EXPECT_EQ(Mine("victim-device").Score, 100);
    // Friends boards still find the victim, who offered the platform id first.
    const Rows friends = FriendsBoard({"g-victim"});
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].Id, victim.Id);
    EXPECT_EQ(friends[0].Score, 100);
    // No answer shows a device id, which is what would let another client write as the player.
    const Rows all =
        SliceResult(client.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::AllTime, 0, 100)})), 0);
    ASSERT_EQ(all.size(), 2u);
    for (const auto& row : all) {
        EXPECT_EQ(row.Name.value_or("").find("device"), std::string::npos);
        EXPECT_EQ(row.PictureURL.value_or("").find("device"), std::string::npos);
    }
}

TEST_F(IdentityTest, APlatformIdMovesOnlyWithAProvenSignIn) {
    // A squatter offers the platform id first; its owner proves it and takes it.
    ASSERT_EQ(client.Send(From("squatter", {SetMyScore(50)}, "g-owner")).Status, 200);
    const std::int64_t squatter = Mine("squatter").Id;
    EXPECT_EQ(FriendsBoard({"g-owner"}).at(0).Id, squatter);

    const Exchange linked =
        client.Send(From("owner-phone", {LinkGoogleId("proof:g-owner"), SetMyScore(70)}, "g-owner"));
    ASSERT_EQ(linked.Status, 200);
    ASSERT_NE(linked.Answer->RpcResponses.at(0).Result->Arg().Get<bool>(), nullptr);
    EXPECT_TRUE(*linked.Answer->RpcResponses[0].Result->Arg().Get<bool>());
    const std::int64_t owner = Mine("owner-phone").Id;
    EXPECT_NE(owner, squatter);
    const Rows board = FriendsBoard({"g-owner"});
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].Id, owner);
    EXPECT_EQ(board[0].Score, 70);

    // A proven id no longer moves: not by a forged proof, not by a proof of its own, not by offering it.
    const std::size_t errors = server.Errors().size();
    const Exchange forged =
        client.Send(From("squatter", {LinkGoogleId("forged"), SetMyScore(60)}, "g-owner"));
    EXPECT_TRUE(forged.Answer->RpcResponses.at(0).Result->Arg().IsNull());
    EXPECT_EQ(server.Errors().size(), errors + 1);
    const Exchange again = client.Send(From("squatter", {LinkGoogleId("proof:g-owner")}, "g-owner"));
    EXPECT_FALSE(*again.Answer->RpcResponses.at(0).Result->Arg().Get<bool>());
    EXPECT_EQ(FriendsBoard({"g-owner"}).at(0).Id, owner);
    EXPECT_EQ(Mine("squatter").Score, 60);
}

TEST(IdentityWithoutPlatformTest, NoSignInIsProvenWithoutAChecker) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    ASSERT_EQ(client.Send(From("first", {SetMyScore(10)}, "g-1")).Status, 200);
    const Exchange linked = client.Send(From("second", {LinkGoogleId("proof:g-1"), SetMyScore(20)}, "g-1"));
    ASSERT_EQ(linked.Status, 200);
    EXPECT_TRUE(linked.Answer->RpcResponses.at(0).Result->Arg().IsNull());
    EXPECT_EQ(server.Errors().size(), 1u);
    const Rows board = SliceResult(
        client.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::FriendAllTime, 0, 100, {"g-1"})})),
        0);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].Score, 10);
}

TEST(IdentityWithoutPlatformTest, AFileOfTheEarlierSchemaKeepsItsPlayers) {
    TempFolder folder;
    const auto file = folder.Path() / "old.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, R"(
        CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT, one_signal_id TEXT, best_score INTEGER,
                              best_score_ticks INTEGER, created_ticks INTEGER NOT NULL);
        CREATE TABLE identities (kind INTEGER NOT NULL, value TEXT NOT NULL,
                                 player_id INTEGER NOT NULL REFERENCES players(id),
                                 PRIMARY KEY (kind, value)) WITHOUT ROWID;
        INSERT INTO players VALUES (7, NULL, NULL, 400, 1, 1);
        INSERT INTO identities VALUES (0, 'old-phone', 7), (1, 'g-old', 7);)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Engine::SystemTimeSource time;
    Server server(file, time);
    Client client(server.Port());
    const auto mine =
        MyDataResult(client.Send(From("old-phone", {GetMyLeaderboardData(LeaderboardType::AllTime, 0)})), 0);
    EXPECT_EQ(mine.Id, 7);
    EXPECT_EQ(mine.Score, 400);
    // Its platform link is unproven, so a proof could still take it; the friends board still finds it.
    const Rows board = SliceResult(
        client.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::FriendAllTime, 0, 100, {"g-old"})})),
        0);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].Id, 7);
}

}  // namespace
