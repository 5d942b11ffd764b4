// The best round's time on the statistics screen: two decimals, then the unit in smaller type.
#include "ui/widgets/stats_screen_level_info.h"

#include "tests/support/ui_fixture.h"

namespace UiTesting {
namespace {

class StatsScreenLevelInfoTest : public UiFixture {};

TEST_F(StatsScreenLevelInfoTest, TheRoundTimeHasTwoDecimalsAndASmallerUnit) {
    UseGameLanguages();
    const struct {
        double Seconds;
        const char* Shown;
    } cases[] = {{12.345, "12.35<size=54> s</size>"},
                 {0.5, "0.50<size=54> s</size>"},
                 {61, "61.00<size=54> s</size>"},
                 {0, "0.00<size=54> s</size>"}};
    for (const auto& c : cases) EXPECT_EQ(Maivor::UI::StatsScreenLevelInfo::FormatTime(c.Seconds), c.Shown);
}

}  // namespace
}  // namespace UiTesting
