#pragma once
// Internals of asset loading: the field reader each asset type fills itself with, and the type table.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/rules/assets/asset_database.h"

namespace Maivor::Core {

class AssetLoader;

// Reads the fields of one JSON object into an asset or record. Every fault becomes a finding naming the
// file, the asset and the field; a faulty field keeps its default. Fields never read are reported as
// unknown when the reader ends, so a misspelt field name does not pass silently.
class FieldReader {
  public:
    FieldReader(AssetLoader& loader, const nlohmann::json& object, const std::string& file,
                const std::string& asset, std::string path = {});
    ~FieldReader();
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    void Read(const char* field, int& out, bool required = false);
    void Read(const char* field, float& out, bool required = false);
    void Read(const char* field, bool& out, bool required = false);
    void Read(const char* field, std::string& out, bool required = false);
    void Read(const char* field, std::vector<int>& out, bool required = false);
    void Read(const char* field, std::vector<std::string>& out, bool required = false);
    void Read(const char* field, Rgba& out, bool required = false);
    void Read(const char* field, PlayerAction& out, bool required = false);
    void Read(const char* field, Conditions::CardFilterMode& out, bool required = false);
    void Read(const char* field, Denovra::Utility::VibrationType& out, bool required = false);

    // A reference to an asset of T's family (T may be const).
    template <typename T>
    void Ref(const char* field, T*& out, bool required = false);
    // What becomes of a list entry that names nothing (null, or a reference that did not resolve).
    enum class Missing {
        Kept,     // kept as nullptr: the list's users skip missing entries
        LeftOut,  // left out, with a finding: the list's users need every entry
    };
    template <typename T>
    void RefList(const char* field, std::vector<T*>& out, bool required = false,
                 Missing missing = Missing::Kept);
    // A list of nested records, each filled by fill(reader, record).
    template <typename R, typename Fill>
    void Records(const char* field, std::vector<R>& out, Fill fill, bool required = false);

    void Error(const std::string& text);
    // Marks every field as read: the presentation layer checks them itself.
    void TakeAll();
    const nlohmann::json& Object() const { return _object; }

  private:
    const nlohmann::json* Take(const char* field, bool required);
    AssetPointer Resolve(const nlohmann::json& value, AssetFamilyId family, const std::string& field);
    std::string FieldPath(const std::string& field) const {
        return _path.empty() ? field : _path + "." + field;
    }

    AssetLoader& _loader;
    const nlohmann::json& _object;
    const std::string& _file;
    const std::string& _asset;
    std::string _path;
    std::set<std::string> _taken;
};

struct AssetType {
    AssetFamilyId Family;    // the family the type's assets are stored and referenced as
    const char* FamilyName;  // what findings call an asset of that family
    std::function<AssetPointer(AssetDatabase&, const std::string& name)> Create;
    std::function<void(FieldReader&, AssetPointer)> Fill;
};

// The asset types by their "type" name.
const std::map<std::string, AssetType, std::less<>>& AssetTypes();

class AssetLoader {
  public:
    AssetLoader(AssetDatabase& database, AssetLoadOptions options) : _db(database), _options(options) {}
    void LoadFolder();
    void Report(AssetFinding::Severity level, const std::string& file, const std::string& asset,
                std::string text);
    // Creates and fills an inline asset; an empty pointer after reporting when it is faulty.
    AssetPointer CreateInline(const nlohmann::json& object, const std::string& file, AssetFamilyId family,
                              const std::string& owner, const std::string& field);
    AssetDatabase& Database() { return _db; }

  private:
    struct Pending {
        std::string File;
        const nlohmann::json* Object;
        AssetPointer Created;
        const AssetType* Type;
        std::string Name;
    };
    bool ReserveName(const std::string& name, const std::string& file, const std::string& owner);
    void CheckConditionNesting();
    int CheckCondition(Conditions::Condition& condition, int depth,
                       std::map<const Conditions::Condition*, int>& heights);
    const std::string& FileOf(const std::string& name) const;
    void LoadLanguageTables();
    void RunChecks();

    AssetDatabase& _db;
    AssetLoadOptions _options;
    std::map<std::string, std::string> _inlineNames;  // name → file
    int _inlineDepth = 0;                             // inline assets being read, one inside the other
    std::vector<nlohmann::json> _documents;
};

// What findings call an asset of the family (the class its assets are stored as).
const char* FamilyName(AssetFamilyId family);

// The deepest nesting of conditions, inline or by reference, that a configuration may hold. Far deeper than
// any authored rule, and shallow enough that reading, copying and evaluating a tree (all recursive) stay far
// from the end of the stack.
constexpr int MaxConditionDepth = 64;

template <typename T>
void FieldReader::Ref(const char* field, T*& out, bool required) {
    const auto* value = Take(field, required);
    if (!value) return;
    out = Resolve(*value, AssetFamilyIdOf<T>, field).template As<T>();
    if (required && value->is_null()) Error("field '" + FieldPath(field) + "' must not be null");
}

template <typename T>
void FieldReader::RefList(const char* field, std::vector<T*>& out, bool required, Missing missing) {
    const auto* value = Take(field, required);
    if (!value) return;
    if (!value->is_array()) return Error("field '" + FieldPath(field) + "': expected a list");
    out.clear();
    for (std::size_t i = 0; i < value->size(); ++i) {
        const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        T* resolved = Resolve((*value)[i], AssetFamilyIdOf<T>, entry).template As<T>();
        if (!resolved && missing == Missing::LeftOut) {
            // Resolve has reported a bad reference; a null entry is reported here.
            if ((*value)[i].is_null()) Error("field '" + FieldPath(entry) + "' must not be null");
            continue;
        }
        out.push_back(resolved);
    }
}

template <typename R, typename Fill>
void FieldReader::Records(const char* field, std::vector<R>& out, Fill fill, bool required) {
    const auto* value = Take(field, required);
    if (!value) return;
    if (!value->is_array()) return Error("field '" + FieldPath(field) + "': expected a list");
    out.clear();
    for (std::size_t i = 0; i < value->size(); ++i) {
        const auto& item = (*value)[i];
        const std::string path = FieldPath(field) + "[" + std::to_string(i) + "]";
        out.emplace_back();
        if (!item.is_object()) {
            Error("field '" + path + "': expected an object");
            continue;
        }
        FieldReader reader(_loader, item, _file, _asset, path);
        fill(reader, out.back());
    }
}

}  // namespace Maivor::Core
