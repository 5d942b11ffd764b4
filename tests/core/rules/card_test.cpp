/*
 * Checks the small records that the rules are built on: how a card prints, what a new icon has
 * open, how an icon tints a colour, which colours and numbers are open after some rounds, and how
 * an animation is found by its verb. Tests that need icons and colours build their own Deck, so
 * they can change its fields freely.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/rules/card.h"
#include "core/rules/icon_action_animation_map.h"
#include "core/rules/icon_records.h"
#include "tests/support/rules_fixture.h"

using namespace Maivor::Core;
using Maivor::Core::Testing::Deck;

namespace {

TEST(Card, TextForm) {
    Deck deck;
    Card card{10, &deck.Cat, &deck.Red, 2, 3};
    EXPECT_EQ(card.ToString(), "(Red Cat 10)");
    card.Number = -3;
    card.Icon = &deck.Owl;
    EXPECT_EQ(card.ToString(), "(Red Owl -3)");
}

TEST(CardIcon, ANewIconHasTheNumbersOneToTenOpenFromTheStart) {
    const CardIcon icon;
    ASSERT_EQ(icon.NumberUnlocks.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(icon.NumberUnlocks[static_cast<std::size_t>(i)].Number, i + 1);
        EXPECT_EQ(icon.NumberUnlocks[static_cast<std::size_t>(i)].RoundsToUnlock, 0);
    }
    EXPECT_FALSE(icon.CanJump);
    EXPECT_EQ(icon.JumpRoundsToUnlock, 0);
}

TEST(CardIcon, AColourFixChangesTheTintOnly) {
    Deck deck;
    deck.Red.Color = {1, 0, 0, 1};
    deck.Green.Color = {0, 1, 0, 1};
    // The green entry stands first but must be passed over for red, and the second red entry must
    // lose to the first. Blue has no entry here and shows its own value.
    deck.Cat.ColorFixes = {
        {&deck.Green, {0.5f, 0.5f, 0.5f, 1}}, {&deck.Red, {0.9f, 0.1f, 0.1f, 1}}, {&deck.Red, {0, 0, 0, 0}}};
    EXPECT_EQ(deck.Cat.DisplayColor(deck.Red), (Rgba{0.9f, 0.1f, 0.1f, 1}));  // the first fix for the colour
    EXPECT_EQ(deck.Cat.DisplayColor(deck.Blue), deck.Blue.Color);
    EXPECT_EQ(deck.Dog.DisplayColor(deck.Red), deck.Red.Color);
    EXPECT_EQ(Rgba{}, (Rgba{1, 1, 1, 1}));
}

TEST(GenerationIconInfo, TakesTheOpenColoursAndNumbersInConfiguredOrder) {
    Deck deck;
    CardIcon& icon = deck.Cat;
    // Each entry is a round count and then what it opens, and the count is inclusive: after 2
    // rounds {2, 4} and {0, 1} are reached, giving the numbers 4 and 1, but {3, 2} and {5, 9} are
    // not. The lists are unsorted, so a result sorted by round or by value would fail.
    icon.ColorUnlocks = {{3, &deck.Blue}, {0, &deck.Green}, {2, &deck.Red}};
    icon.NumberUnlocks = {{5, 9}, {2, 4}, {0, 1}, {3, 2}};
    struct Case {
        int RoundsPlayed;
        std::vector<const CardColor*> Colors;
        std::vector<int> Numbers;
    };
    const Case cases[] = {
        {0, {&deck.Green}, {1}},
        {2, {&deck.Green, &deck.Red}, {4, 1}},
        {3, {&deck.Blue, &deck.Green, &deck.Red}, {4, 1, 2}},
        {7, {&deck.Blue, &deck.Green, &deck.Red}, {9, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RoundsPlayed);
        const auto info = GenerationIconInfo::From({&icon, c.RoundsPlayed, 4});
        EXPECT_EQ(info.Icon, &icon);
        EXPECT_EQ(info.RoundsPlayed, c.RoundsPlayed);
        EXPECT_EQ(info.Colors, c.Colors);
        EXPECT_EQ(info.Numbers, c.Numbers);
    }
}

TEST(IconActionAnimationMap, TheFirstPairOfTheVerb) {
    IconActionAnimationMap map;
    EXPECT_EQ(map.AnimationDuration, 2.0f);
    EXPECT_EQ(map.Find("tap"), nullptr);
    // Find compares the verb with its case, so "Tap" finds nothing, and it gives null when there
    // is no match.
    map.ActionAnimationMap = {{"shake", "Shaken"}, {"tap", "Squashed"}, {"tap", "Other"}};
    ASSERT_NE(map.Find("tap"), nullptr);
    EXPECT_EQ(map.Find("tap")->Animation, "Squashed");
    EXPECT_EQ(map.Find("Tap"), nullptr);
}

}  // namespace
