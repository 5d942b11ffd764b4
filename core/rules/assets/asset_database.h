#pragma once
// The configuration assets of one asset folder, loaded once and shared read-only.
//
// Layout: every *.json file below the folder holds one asset object or an array of them; every asset has
// a "type" and a unique "name". References between assets are names, resolved once into pointers, so
// identity is address. A field that expects a condition or a filter may also hold the asset inline, as an
// object with its own "type" and "name" (inline assets are not referenceable from elsewhere). Language
// tables are the *.tsv files below localization/.
//
// Loading never throws: every fault becomes a finding with file and asset, and loading goes on, so one
// run reports everything. In development builds (and when asked) the icon and rule checks run too.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/rules/assets/asset_finding.h"
#include "core/rules/card_icon.h"
#include "core/rules/conditions/card_filter.h"
#include "core/rules/conditions/condition.h"
#include "core/rules/game_config.h"
#include "core/rules/icon_action_animation_map.h"
#include "core/rules/round_box.h"
#include "core/rules/rule.h"
#include "framework/device/vibration_config.h"
#include "framework/localization/localization_config.h"

namespace Maivor::Core {

enum class AssetFamily {
    Color,
    Category,
    Icon,
    Rule,
    Round,
    RoundBox,
    RandomRoundBox,
    GameConfig,
    AnimationMap,
    Condition,
    Filter,
    Vibration,
    Presentation
};

// A configuration asset of the presentation layer (sound configuration, mixer layout): kept as its JSON
// object for the layer that reads it, which checks its own fields.
struct PresentationAsset {
    std::string Name;
    std::string Type;
    nlohmann::json Json;
};

struct AssetLoadOptions {
#ifdef MAIVOR_DEVELOPMENT
    bool RunValidation = true;
#else
    bool RunValidation = false;
#endif
};

class AssetDatabase {
  public:
    static std::unique_ptr<AssetDatabase> Load(const std::filesystem::path& folder,
                                               AssetLoadOptions options = {});

    const std::filesystem::path& Folder() const { return _folder; }
    const std::vector<AssetFinding>& Findings() const { return _findings; }
    int Count(AssetFinding::Severity level) const;
    int ErrorCount() const { return Count(AssetFinding::Severity::Error); }
    int WarningCount() const { return Count(AssetFinding::Severity::Warning); }

    // A referenceable asset by name and family; nullptr when absent or of another family.
    template <typename T>
    const T* Find(std::string_view name) const {
        const void* found = FindRaw(name, FamilyOf<T>());
        if constexpr (FamilyOf<T>() == AssetFamily::Condition)
            return dynamic_cast<const T*>(static_cast<const Conditions::Condition*>(found));
        else if constexpr (FamilyOf<T>() == AssetFamily::Filter)
            return dynamic_cast<const T*>(static_cast<const Conditions::CardFilter*>(found));
        else
            return static_cast<const T*>(found);
    }
    // All assets of a family, in load order (files sorted by path, then order within a file).
    template <typename T>
    std::vector<const T*> All() const;

    // The game configuration: the one GameConfig asset, nullptr when there is none.
    const GameConfig* Config() const;
    const Denovra::Localization::LocalizationConfig& Localization() const { return _localization; }

    // Used by the loader: takes ownership of a new asset.
    template <typename T>
    T* Own(std::unique_ptr<T> object);

    struct Entry {
        AssetFamily Family;
        std::string Type;
        void* Object;
        std::string File;
    };

    template <typename T>
    static constexpr AssetFamily FamilyOf();

  private:
    friend class AssetLoader;
    friend class FieldReader;
    const void* FindRaw(std::string_view name, AssetFamily family) const;

    std::filesystem::path _folder;
    std::vector<AssetFinding> _findings;
    std::unordered_map<std::string, Entry> _index;
    std::vector<std::string> _order;  // referenceable names in load order
    std::vector<std::unique_ptr<CardColor>> _colors;
    std::vector<std::unique_ptr<CardCategory>> _categories;
    std::vector<std::unique_ptr<CardIcon>> _icons;
    std::vector<std::unique_ptr<Rule>> _rules;
    std::vector<std::unique_ptr<Round>> _rounds;
    std::vector<std::unique_ptr<RoundBox>> _roundBoxes;
    std::vector<std::unique_ptr<RandomRoundBox>> _randomRoundBoxes;
    std::vector<std::unique_ptr<GameConfig>> _gameConfigs;
    std::vector<std::unique_ptr<IconActionAnimationMap>> _animationMaps;
    std::vector<std::unique_ptr<Conditions::Condition>> _conditions;
    std::vector<std::unique_ptr<Conditions::CardFilter>> _filters;
    std::vector<std::unique_ptr<Denovra::Utility::VibrationConfig>> _vibrationConfigs;
    std::vector<std::unique_ptr<PresentationAsset>> _presentationAssets;
    Denovra::Localization::LocalizationConfig _localization;
};

template <typename T>
constexpr AssetFamily AssetDatabase::FamilyOf() {
    if constexpr (std::is_same_v<T, CardColor>)
        return AssetFamily::Color;
    else if constexpr (std::is_same_v<T, CardCategory>)
        return AssetFamily::Category;
    else if constexpr (std::is_same_v<T, CardIcon>)
        return AssetFamily::Icon;
    else if constexpr (std::is_same_v<T, Rule>)
        return AssetFamily::Rule;
    else if constexpr (std::is_same_v<T, Round>)
        return AssetFamily::Round;
    else if constexpr (std::is_same_v<T, RoundBox>)
        return AssetFamily::RoundBox;
    else if constexpr (std::is_same_v<T, RandomRoundBox>)
        return AssetFamily::RandomRoundBox;
    else if constexpr (std::is_same_v<T, GameConfig>)
        return AssetFamily::GameConfig;
    else if constexpr (std::is_same_v<T, IconActionAnimationMap>)
        return AssetFamily::AnimationMap;
    else if constexpr (std::is_same_v<T, Denovra::Utility::VibrationConfig>)
        return AssetFamily::Vibration;
    else if constexpr (std::is_same_v<T, PresentationAsset>)
        return AssetFamily::Presentation;
    else if constexpr (std::is_base_of_v<Conditions::Condition, T>)
        return AssetFamily::Condition;
    else {
        static_assert(std::is_base_of_v<Conditions::CardFilter, T>, "not an asset type");
        return AssetFamily::Filter;
    }
}

template <typename T>
T* AssetDatabase::Own(std::unique_ptr<T> object) {
    T* raw = object.get();
    constexpr AssetFamily family = FamilyOf<T>();
    if constexpr (family == AssetFamily::Condition)
        _conditions.push_back(std::move(object));
    else if constexpr (family == AssetFamily::Filter)
        _filters.push_back(std::move(object));
    else if constexpr (family == AssetFamily::Color)
        _colors.push_back(std::move(object));
    else if constexpr (family == AssetFamily::Category)
        _categories.push_back(std::move(object));
    else if constexpr (family == AssetFamily::Icon)
        _icons.push_back(std::move(object));
    else if constexpr (family == AssetFamily::Rule)
        _rules.push_back(std::move(object));
    else if constexpr (family == AssetFamily::Round)
        _rounds.push_back(std::move(object));
    else if constexpr (family == AssetFamily::RoundBox)
        _roundBoxes.push_back(std::move(object));
    else if constexpr (family == AssetFamily::RandomRoundBox)
        _randomRoundBoxes.push_back(std::move(object));
    else if constexpr (family == AssetFamily::GameConfig)
        _gameConfigs.push_back(std::move(object));
    else if constexpr (family == AssetFamily::Vibration)
        _vibrationConfigs.push_back(std::move(object));
    else if constexpr (family == AssetFamily::Presentation)
        _presentationAssets.push_back(std::move(object));
    else
        _animationMaps.push_back(std::move(object));
    return raw;
}

template <typename T>
std::vector<const T*> AssetDatabase::All() const {
    std::vector<const T*> all;
    for (const auto& name : _order) {
        const Entry& entry = _index.at(name);
        if (entry.Family != FamilyOf<T>()) continue;
        if constexpr (FamilyOf<T>() == AssetFamily::Condition) {
            if (auto* typed = dynamic_cast<const T*>(static_cast<const Conditions::Condition*>(entry.Object)))
                all.push_back(typed);
        } else if constexpr (FamilyOf<T>() == AssetFamily::Filter) {
            if (auto* typed =
                    dynamic_cast<const T*>(static_cast<const Conditions::CardFilter*>(entry.Object)))
                all.push_back(typed);
        } else {
            all.push_back(static_cast<const T*>(entry.Object));
        }
    }
    return all;
}

}  // namespace Maivor::Core
