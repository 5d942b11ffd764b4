#pragma once
// The fixed scenario the rules-engine benchmarks share, so figures compare across implementations:
// colours Red, Blue, Green; categories Flies and Water; Icon0..Icon3 with every colour and numbers 1-10 open;
// Icon0 and Icon2 fly, Icon1 and Icon3 live in water; Icon1 jumps; Icon2 turns into Icon3 at random; Icon3
// turns into Icon0 when removed by a "tap". Three rules: click (red and 1-5), shake (fliers), filtered (a
// number greater than every neighbour's, no neighbour cell empty).
#include <string>
#include <vector>

#include "core/rules/conditions/card_filters.h"
#include "core/rules/conditions/category_conditions.h"
#include "core/rules/conditions/color_conditions.h"
#include "core/rules/conditions/number_conditions.h"
#include "core/rules/rule.h"
#include "core/rules/table.h"

namespace Bench {

struct RulesScenario {
    Maivor::Core::CardColor Red, Blue, Green;
    Maivor::Core::CardCategory Flies, Water;
    Maivor::Core::CardIcon Icons[4];
    std::vector<Maivor::Core::GenerationIconInfo> Generation;
    std::vector<std::vector<Maivor::Core::SingleCardSet>> NoSingleCards;
    Maivor::Core::Conditions::IncludesColorCondition IsRed;
    Maivor::Core::Conditions::NumberCondition Small;
    Maivor::Core::Conditions::IncludesCategoryCondition Flier;
    Maivor::Core::Conditions::CompareWithMyNumberCondition Greater;
    Maivor::Core::Conditions::NeighbourFiler Neighbours;
    Maivor::Core::Rule Click, Shake, Filtered;

    RulesScenario() {
        using namespace Maivor::Core;
        Red.Name = "Red", Blue.Name = "Blue", Green.Name = "Green";
        Flies.Name = "Flies", Water.Name = "Water";
        for (int i = 0; i < 4; ++i) {
            Icons[i].Name = "Icon" + std::to_string(i);
            Icons[i].Categories = {i % 2 ? &Water : &Flies};
            Icons[i].ColorUnlocks = {{0, &Red}, {0, &Blue}, {0, &Green}};
        }
        Icons[1].CanJump = true;
        Icons[2].IconReplacements = {{&Icons[3], 0, true, false, false, {}}};
        Icons[3].IconReplacements = {{&Icons[0], 0, false, true, true, {"tap"}}};
        for (auto& icon : Icons)
            Generation.push_back({&icon, {&Red, &Blue, &Green}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3});

        IsRed.Name = "IsRed";
        IsRed.Color = &Red;
        Small.Name = "Small";
        Small.Numbers = {1, 2, 3, 4, 5};
        Flier.Name = "Flier";
        Flier.IncludedCategory = &Flies;
        Greater.Name = "Greater";
        Greater.MyNumberGreater = true;
        Neighbours.FilterMode = Conditions::CardFilterMode::AllNoneEmpty;

        Make(Click, "click", PlayerAction::Click, {{&IsRed, nullptr}, {&Small, nullptr}});
        Make(Shake, "shake", PlayerAction::Shake, {{&Flier, nullptr}});
        Make(Filtered, "filtered", PlayerAction::Click, {{&Greater, &Neighbours}});
    }

  private:
    static void Make(Maivor::Core::Rule& rule, const std::string& name, Maivor::Core::PlayerAction action,
                     std::vector<Maivor::Core::ConditionFilterPair> conditions) {
        rule.Name = name;
        rule.Action = action;
        rule.Descriptions = {{"rule_" + name + "_tap", "lose_" + name + "_tap", {}}};
        rule.SpecialConditions = std::move(conditions);
        rule.BuildCondition();
    }
};

}  // namespace Bench
