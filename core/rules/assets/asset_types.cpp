// Every asset type by its "type" name, with its field list: the names written in asset files, in the order
// of the types' fields. A new asset type is one entry in the table below.
#include <cassert>

#include "core/rules/assets/asset_loader.h"
#include "core/rules/assets/presentation_asset.h"
#include "core/rules/conditions/card_filters.h"
#include "core/rules/conditions/category_conditions.h"
#include "core/rules/conditions/color_conditions.h"
#include "core/rules/conditions/number_conditions.h"
#include "core/rules/conditions/position_conditions.h"

namespace Maivor::Core {

using namespace Conditions;

namespace {
// Makes an empty T with only its name set and moves ownership into the database; the AssetPointer
// returned is non-owning and tagged with T's family. Creating and filling are separate steps, so
// an asset has an address before any of its fields are read.
template <typename T>
AssetPointer Adopt(AssetDatabase& db, const std::string& name) {
    auto object = std::make_unique<T>();
    object->Name = name;
    return AssetPointer(db.Own(std::move(object)));
}

// The asset Adopt<T> made, to be filled.
template <typename T>
T& As(AssetPointer object) {
    // The pointer must come from the Create of the same table entry whose Fill is running. As
    // gives nullptr for another family, and for another class inside the condition and card filter
    // families; with NDEBUG the assert is gone and a mismatch would dereference that null.
    T* typed = object.As<T>();
    assert(typed && "filled by the type that made it");
    return *typed;
}

// The only field is required: leaving it out gives a finding, and the colour keeps the Rgba
// default of 1 in all four channels.
void FillColor(FieldReader& r, CardColor& color) {
    r.Read("Color", color.Color, true);
}

// No field of the icon itself is required; what the object leaves out keeps the value CardIcon
// starts with.
void FillIcon(FieldReader& r, CardIcon& icon) {
    r.Read("Sprite", icon.Sprite);
    r.Read("CanJump", icon.CanJump);
    r.Read("JumpRoundsToUnlock", icon.JumpRoundsToUnlock);
    // Null or unresolved entries stay in the list as nullptr, because RefList keeps missing
    // entries unless told otherwise. Code that walks the list has to expect them.
    r.RefList("Categories", icon.Categories);
    // Each record gets a reader of its own, which carries the record's path and reports its
    // unknown fields when it ends. A fault in the second entry's colour is therefore reported as
    // 'ColorUnlocks[1].Color'.
    r.Records("ColorUnlocks", icon.ColorUnlocks, [](FieldReader& e, ColorUnlock& unlock) {
        e.Read("RoundsToUnlock", unlock.RoundsToUnlock);
        e.Ref("Color", unlock.Color);
    });
    // The list replaces the default of numbers 1 to 10 and does not add to it. Without the field,
    // or when its value is not a list, the ten defaults stay; an empty list leaves the icon with
    // no numbers at all.
    r.Records("NumberUnlocks", icon.NumberUnlocks, [](FieldReader& e, NumberUnlock& unlock) {
        e.Read("RoundsToUnlock", unlock.RoundsToUnlock);
        e.Read("Number", unlock.Number, true);
    });
    r.Records("IconReplacements", icon.IconReplacements, [](FieldReader& e, IconReplacement& replacement) {
        // Not required, so a record may end up with a null Replacement and no finding.
        e.Ref("Replacement", replacement.Replacement);
        e.Read("RoundsToUnlock", replacement.RoundsToUnlock);
        e.Read("ReplaceAtRandom", replacement.ReplaceAtRandom);
        e.Read("ReplaceAfterRemove", replacement.ReplaceAfterRemove);
        e.Read("OnlySelectedVerbs", replacement.OnlySelectedVerbs);
        e.Read("ReplacementVerbs", replacement.ReplacementVerbs);
    });
    // CardIcon::DisplayColor looks these up by the address of OldColor, so a record whose OldColor
    // is null matches no colour and has no effect.
    r.Records("ColorFixes", icon.ColorFixes, [](FieldReader& e, ColorReplacement& fix) {
        e.Ref("OldColor", fix.OldColor);
        e.Read("NewColor", fix.NewColor);
    });
    r.Read("PreLevelAnimation", icon.PreLevelAnimation);
    r.Read("CharacterSounds", icon.CharacterSounds);
}

// Only 'Action' is required of a rule. The lists of records below keep the order of the file.
void FillRule(FieldReader& r, Rule& rule) {
    r.Read("Action", rule.Action, true);
    r.Read("DepartmentNoticeKey", rule.DepartmentNoticeKey);
    r.Read("SingleCard", rule.SingleCard);
    // The three lists of a set are independent and each may be absent. Icons and Colors can hold
    // nullptr for entries that name nothing, while Numbers holds plain integers.
    r.Records("SingleCardSets", rule.SingleCardSets, [](FieldReader& e, SingleCardSet& set) {
        e.RefList("Icons", set.Icons);
        e.RefList("Colors", set.Colors);
        e.Read("Numbers", set.Numbers);
    });
    r.Ref("PreLevelIcon", rule.PreLevelIcon);
    r.RefList("AnimationColors", rule.AnimationColors);
    r.Records("Descriptions", rule.Descriptions, [](FieldReader& e, Description& description) {
        e.Read("DescriptionKey", description.DescriptionKey);
        e.Read("LoseKey", description.LoseKey);
        e.Read("ClickSounds", description.ClickSounds);
    });
    // A pair without a condition is reported but still takes its place in the list with a null
    // Condition, so the list has as many pairs as the file has entries. The filter may be left out
    // or null without a finding.
    r.Records("SpecialConditions", rule.SpecialConditions, [](FieldReader& e, ConditionFilterPair& pair) {
        e.Ref("Condition", pair.Condition, true);
        e.Ref("Filter", pair.Filter);
    });
}

// Both lists are optional and keep missing entries as nullptr.
void FillRound(FieldReader& r, Round& round) {
    r.RefList("PossibleRules", round.PossibleRules);
    r.RefList("NewIcons", round.NewIcons);
}

// A box must name its round: an absent or null 'Round' is a finding. 'NextRounds' may be absent,
// which leaves the list as the box was created with.
void FillRoundBox(FieldReader& r, RoundBox& box) {
    r.RefList("NextRounds", box.NextRounds);
    r.Ref("Round", box.Round, true);
}

// The two index bounds are read independently; nothing here compares them with each other.
void FillRandomRoundBox(FieldReader& r, RandomRoundBox& box) {
    r.Read("MinRoundIndex", box.MinRoundIndex);
    r.Read("MaxRoundIndex", box.MaxRoundIndex);
    r.RefList("Rounds", box.Rounds);
}

// The single values are all optional and keep the defaults of GameConfig. In the record lists
// below, the fields marked required are those an entry cannot do without; a missing one is
// reported, and the entry stays in the list with that field's default.
void FillGameConfig(FieldReader& r, GameConfig& config) {
    r.Read("MaxRoundDuration", config.MaxRoundDuration);
    r.Read("RoundsBetweenAds", config.RoundsBetweenAds);
    r.Read("MinAdRound", config.MinAdRound);
    r.Read("AdBonusTime", config.AdBonusTime);
    r.Read("BonusScoreForExcessSecond", config.BonusScoreForExcessSecond);
    r.Read("SaveMeBonusTries", config.SaveMeBonusTries);
    r.Read("MaxTries", config.MaxTries);
    r.Read("WonWholeGameTextKey", config.WonWholeGameTextKey);
    r.Read("RandomReplacementChance", config.RandomReplacementChance);
    r.Read("JumpChance", config.JumpChance);
    r.Read("RandRoundChanceIncrease", config.RandRoundChanceIncrease);
    r.Read("RandRoundChanceDecrease", config.RandRoundChanceDecrease);
    r.Read("RandRoundResetInterval", config.RandRoundResetInterval);
    r.RefList("InitialRounds", config.InitialRounds);
    r.RefList("RandomRounds", config.RandomRounds);
    // Entries are stored in the order of the file and are not sorted by MaxWastedTime, so any
    // order their users rely on has to be written in the asset.
    r.Records("TimeBonuses", config.TimeBonuses, [](FieldReader& e, TimeBonus& bonus) {
        e.Read("MaxWastedTime", bonus.MaxWastedTime, true);
        e.Read("TimeAdd", bonus.TimeAdd);
        e.Read("ScoreAdd", bonus.ScoreAdd);
        e.Read("NameKey", bonus.NameKey);
        e.Read("IsQuick", bonus.IsQuick);
    });
    r.Records("ErrorBonuses", config.ErrorBonuses, [](FieldReader& e, ErrorBonus& bonus) {
        e.Read("MaxErrors", bonus.MaxErrors, true);
        e.Read("TimeAdd", bonus.TimeAdd);
        e.Read("ScoreAdd", bonus.ScoreAdd);
        e.Read("NameKey", bonus.NameKey);
        e.Read("IsAccurate", bonus.IsAccurate);
    });
    // TakenBonusTime is the one field a stage may leave out without a finding.
    r.Records("Difficulities", config.Difficulities, [](FieldReader& e, Difficulity& stage) {
        e.Read("RoundTime", stage.RoundTime, true);
        e.Read("MaxErrors", stage.MaxErrors, true);
        e.Read("ScoreMultiplier", stage.ScoreMultiplier, true);
        e.Read("TakenBonusTime", stage.TakenBonusTime);
    });
    r.Records("TableSizes", config.TableSizes, [](FieldReader& e, TableSize& size) {
        e.Read("MinRoundIndex", size.MinRoundIndex, true);
        e.Read("Width", size.Width, true);
        e.Read("Height", size.Height, true);
    });
}

// The map is a list of pairs, so two entries with the same ActionName are both kept, in file
// order.
void FillAnimationMap(FieldReader& r, IconActionAnimationMap& map) {
    r.Read("AnimationDuration", map.AnimationDuration);
    r.Records("ActionAnimationMap", map.ActionAnimationMap, [](FieldReader& e, ActionAnimationPair& pair) {
        e.Read("ActionName", pair.ActionName, true);
        e.Read("Animation", pair.Animation);
    });
}

// The closing true makes the list itself required, on top of the two required fields of each
// entry: an object without 'VibrationLengths' gives a finding, while an empty list is accepted.
void FillVibration(FieldReader& r, Denovra::Utility::VibrationConfig& config) {
    r.Records(
        "VibrationLengths", config.VibrationLengths,
        [](FieldReader& e, Denovra::Utility::VibrationConfig::VibrationTypeLength& length) {
            e.Read("Type", length.Type, true);
            e.Read("Length", length.Length, true);
        },
        true);
}

// Every condition may carry a filter of its own.
void FillConditionBase(FieldReader& r, Condition& condition) {
    // Optional. The target is the CardFilter family, so any card filter class is accepted here.
    r.Ref("Filter", condition.Filter);
}

// Builds the table entry of one condition class. The family id is that of Condition for every T,
// which lets a reference to a Condition accept any of them, while Fill casts back to the exact
// class. The shared filter is read first, then the fields of the class. The fill callable is
// captured by value because the entry outlives this call.
template <typename T, typename Fill>
AssetType ConditionType(Fill fill) {
    return {AssetFamilyIdOf<T>, "condition",
            [](AssetDatabase& db, const std::string& name) { return Adopt<T>(db, name); },
            [fill](FieldReader& r, AssetPointer object) {
                T& condition = As<T>(object);
                FillConditionBase(r, condition);
                fill(r, condition);
            }};
}

// Works as ConditionType does, with CardFilter as the common family. FilterMode is read here for
// every filter, so the fill callables below list only the fields of their own class; without it
// the mode stays AllOrEmpty.
template <typename T, typename Fill>
AssetType FilterType(Fill fill) {
    return {AssetFamilyIdOf<T>, "card filter",
            [](AssetDatabase& db, const std::string& name) { return Adopt<T>(db, name); },
            [fill](FieldReader& r, AssetPointer object) {
                T& filter = As<T>(object);
                r.Read("FilterMode", filter.FilterMode);
                fill(r, filter);
            }};
}

// A type that is a family of its own; familyName is what findings call it (by default its type name).
template <typename T, typename Fill>
AssetType PlainType(Fill fill, const char* familyName = nullptr) {
    // A null familyName is only a placeholder, which the loop at the end of AssetTypes replaces
    // with the type's key.
    return {AssetFamilyIdOf<T>, familyName,
            [](AssetDatabase& db, const std::string& name) { return Adopt<T>(db, name); },
            [fill](FieldReader& r, AssetPointer object) { fill(r, As<T>(object)); }};
}
}  // namespace

// The table is built once, on the first call, and lives until the program ends, so pointers to its
// entries, such as the loader's Pending::Type, stay valid. The transparent std::less<> allows
// lookup by other string types without building a std::string.
const std::map<std::string, AssetType, std::less<>>& AssetTypes() {
    static const std::map<std::string, AssetType, std::less<>> types = [] {
        std::map<std::string, AssetType, std::less<>> t;
        t["CardColor"] = PlainType<CardColor>(FillColor);
        // A category has no fields of its own and is told apart by its address alone.
        t["CardCategory"] = PlainType<CardCategory>([](FieldReader&, CardCategory&) {});
        t["CardIcon"] = PlainType<CardIcon>(FillIcon);
        t["Rule"] = PlainType<Rule>(FillRule);
        t["Round"] = PlainType<Round>(FillRound);
        t["RoundBox"] = PlainType<RoundBox>(FillRoundBox);
        t["RandomRoundBox"] = PlainType<RandomRoundBox>(FillRandomRoundBox);
        t["GameConfig"] = PlainType<GameConfig>(FillGameConfig);
        t["VibrationConfig"] = PlainType<Denovra::Utility::VibrationConfig>(FillVibration);
        // Both types share the PresentationAsset class and so one family; only the Type string
        // tells them apart afterwards. The lambda may capture the bare pointer because it points
        // to a string literal.
        for (const char* type : {"SoundConfig", "AudioMixer"})
            t[type] = PlainType<PresentationAsset>(
                [type](FieldReader& r, PresentationAsset& asset) {
                    asset.Type = type;
                    // This copies the object, so the asset does not depend on how long the parsed
                    // document is kept.
                    asset.Json = r.Object();
                    // Without this, every field would be reported as unknown when the reader ends,
                    // since none is read by name here.
                    r.TakeAll();
                },
                "presentation asset");
        t["IconActionAnimationMap"] = PlainType<IconActionAnimationMap>(FillAnimationMap);

        // A composite's every child is evaluated and copied: an entry that names nothing is left out.
        t["AndCondition"] = ConditionType<AndCondition>([](FieldReader& r, AndCondition& c) {
            // With [A, null, B] the children become A and B, and the finding names
            // 'Conditions[1]', the position in the file.
            r.RefList("Conditions", c.Conditions, true, FieldReader::Missing::LeftOut);
        });
        t["OrCondition"] = ConditionType<OrCondition>([](FieldReader& r, OrCondition& c) {
            r.RefList("Conditions", c.Conditions, true, FieldReader::Missing::LeftOut);
        });
        // A single child cannot be left out as in a list, so an absent or null one is reported
        // through the required flag.
        t["NotCondition"] = ConditionType<NotCondition>(
            [](FieldReader& r, NotCondition& c) { r.Ref("Condition", c.Condition, true); });
        t["ColumnCondition"] = ConditionType<ColumnCondition>(
            [](FieldReader& r, ColumnCondition& c) { r.Read("Columns", c.Columns, true); });
        t["RowCondition"] = ConditionType<RowCondition>(
            [](FieldReader& r, RowCondition& c) { r.Read("Rows", c.Rows, true); });
        // The list is required, and so are both coordinates of each entry.
        t["PositionCondition"] = ConditionType<PositionCondition>([](FieldReader& r, PositionCondition& c) {
            r.Records(
                "Positions", c.Positions,
                [](FieldReader& e, Position& p) {
                    e.Read("X", p.X, true);
                    e.Read("Y", p.Y, true);
                },
                true);
        });
        t["NumberCondition"] = ConditionType<NumberCondition>(
            [](FieldReader& r, NumberCondition& c) { r.Read("Numbers", c.Numbers, true); });
        t["HigherNumberCondition"] =
            ConditionType<HigherNumberCondition>([](FieldReader& r, HigherNumberCondition& c) {
                r.Read("StopOnFirstNumber", c.StopOnFirstNumber);
            });
        t["LowerNumberCondition"] =
            ConditionType<LowerNumberCondition>([](FieldReader& r, LowerNumberCondition& c) {
                r.Read("StopOnFirstNumber", c.StopOnFirstNumber);
            });
        t["CompareWithMyNumberCondition"] =
            ConditionType<CompareWithMyNumberCondition>([](FieldReader& r, CompareWithMyNumberCondition& c) {
                r.Read("MyNumberLesser", c.MyNumberLesser);
                r.Read("MyNumberGreater", c.MyNumberGreater);
                r.Read("NumbersEquals", c.NumbersEquals);
            });
        // The category may be absent or null without a finding, unlike the colour of the two
        // colour conditions below, which is required.
        t["IncludesCategoryCondition"] =
            ConditionType<IncludesCategoryCondition>([](FieldReader& r, IncludesCategoryCondition& c) {
                r.Ref("IncludedCategory", c.IncludedCategory);
            });
        t["ExcludesCategoryCondition"] =
            ConditionType<ExcludesCategoryCondition>([](FieldReader& r, ExcludesCategoryCondition& c) {
                r.Ref("ExcludedCategory", c.ExcludedCategory);
            });
        t["IncludesColorCondition"] = ConditionType<IncludesColorCondition>(
            [](FieldReader& r, IncludesColorCondition& c) { r.Ref("Color", c.Color, true); });
        t["ExcludesColorCondition"] = ConditionType<ExcludesColorCondition>(
            [](FieldReader& r, ExcludesColorCondition& c) { r.Ref("Color", c.Color, true); });
        t["NearWithSameCategoryCondition"] = ConditionType<NearWithSameCategoryCondition>(
            [](FieldReader& r, NearWithSameCategoryCondition& c) { r.Ref("Category", c.Category); });
        t["NearWithSpecificCategoryCondition"] = ConditionType<NearWithSpecificCategoryCondition>(
            [](FieldReader& r, NearWithSpecificCategoryCondition& c) {
                r.Ref("NearCategory", c.NearCategory);
            });

        t["CornerCardFilter"] = FilterType<CornerCardFilter>([](FieldReader& r, CornerCardFilter& f) {
            r.Read("TopLeft", f.TopLeft);
            r.Read("TopRight", f.TopRight);
            r.Read("BottomLeft", f.BottomLeft);
            r.Read("BottomRight", f.BottomRight);
        });
        t["NeighbourFiler"] = FilterType<NeighbourFiler>([](FieldReader& r, NeighbourFiler& f) {
            r.Read("Top", f.Top);
            r.Read("Bottom", f.Bottom);
            r.Read("Left", f.Left);
            r.Read("Right", f.Right);
        });
        // Nothing to read beyond the FilterMode that FilterType handles.
        t["OthersCardFilter"] = FilterType<OthersCardFilter>([](FieldReader&, OthersCardFilter&) {});

        // Runs after the last insertion, so that every entry has a name: CardIcon gets "CardIcon",
        // while AndCondition keeps "condition". The pointers lead into the map's own keys. They
        // survive the return because moving a std::map keeps its nodes; a copy would leave them
        // pointing into the destroyed original.
        for (auto& [type, entry] : t)
            if (!entry.FamilyName) entry.FamilyName = type.c_str();
        return t;
    }();
    return types;
}

}  // namespace Maivor::Core
