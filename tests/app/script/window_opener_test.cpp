// --screen for the windows that follow a played round: the game is run headless as for a screenshot, and
// the window is reached through a real round, so it shows real figures and the log stays free of errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/game_run.h"
#include "tests/support/temp_folder.h"

namespace AppTest {
namespace {

struct Events {
    std::vector<std::string> Screens;  // "Screen Shown", in order
    int GamesFinished = 0;
};

Events ReadEvents(const std::filesystem::path& data) {
    Events events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object()) continue;
        const std::string event = json.value("event", "");
        if (event == "Screen Shown") events.Screens.push_back(json["parameters"].value("Screen Shown", ""));
        if (event == "Game Finished") ++events.GamesFinished;
    }
    return events;
}

TEST(WindowOpenerTest, TheResultsScreenIsReachedThroughALostRoundWithoutAnErrorLine) {
    TestSupport::TempFolder folder("window_opener_results");
    const auto data = folder.Path() / "data";
    const GameRun run = RunGame(
        "--headless --dev --fixed-dt 0.0333 --seed 3 --size 270x585 --frames 330 "
        "--screen Results --data-dir " +
            Quoted(data),
        folder.Path() / "output.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
    const Events events = ReadEvents(data);
    ASSERT_FALSE(events.Screens.empty());
    EXPECT_EQ(events.Screens.back(), "Results");
    EXPECT_NE(std::find(events.Screens.begin(), events.Screens.end(), "Game"), events.Screens.end());
    EXPECT_EQ(events.GamesFinished, 1);
}

}  // namespace
}  // namespace AppTest
