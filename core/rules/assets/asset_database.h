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
//
// The asset types and their fields are listed once, in asset_types.cpp. The presentation layer's own
// assets (sound configuration, mixer layout) are read through presentation_asset.h.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/rules/assets/asset_finding.h"
#include "core/rules/assets/asset_pointer.h"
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

    // A referenceable asset by name; nullptr when absent or of another type (a condition or filter of
    // another class than T included).
    template <typename T>
    const T* Find(std::string_view name) const {
        const auto it = _index.find(name);
        return it != _index.end() ? it->second.Asset.As<const T>() : nullptr;
    }
    // All referenceable assets of a type, in load order (files sorted by path, then order within a file).
    template <typename T>
    std::vector<const T*> All() const {
        std::vector<const T*> all;
        for (const AssetPointer& asset : _order)
            if (const T* typed = asset.As<const T>()) all.push_back(typed);
        return all;
    }

    // The game configuration: the one GameConfig asset, nullptr when there is none.
    const GameConfig* Config() const { return _config; }
    const Denovra::Localization::LocalizationConfig& Localization() const { return _localization; }

    // Used by the loader: takes ownership of a new asset.
    template <typename T>
    T* Own(std::unique_ptr<T> object) {
        T* raw = object.get();
        _assets.push_back(
            {Owner(object.release(), [](void* owned) { delete static_cast<T*>(owned); }), AssetPointer(raw)});
        return raw;
    }

  private:
    friend class AssetLoader;
    friend class FieldReader;

    using Owner = std::unique_ptr<void, void (*)(void*)>;
    struct Owned {
        Owner Object;
        AssetPointer Asset;
    };
    // A referenceable asset: what it is, its "type" in the file, and the file it stands in.
    struct Entry {
        AssetPointer Asset;
        std::string Type;
        std::string File;
    };
    // Looks names up as they come, without making a string of each. Not noexcept: the standard library
    // then keeps each name's hash beside it, so a lookup compares hashes instead of hashing other names.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    // Every asset made of type T, inline ones included, in the order they were made.
    template <typename T>
    std::vector<T*> Made() const {
        std::vector<T*> made;
        for (const Owned& owned : _assets)
            if (T* typed = owned.Asset.As<T>()) made.push_back(typed);
        return made;
    }

    std::filesystem::path _folder;
    std::vector<AssetFinding> _findings;
    std::vector<Owned> _assets;  // every asset, named or inline, in the order made
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> _index;  // referenceable ones by name
    std::vector<AssetPointer> _order;  // referenceable ones in load order
    const GameConfig* _config = nullptr;
    Denovra::Localization::LocalizationConfig _localization;
};

}  // namespace Maivor::Core
