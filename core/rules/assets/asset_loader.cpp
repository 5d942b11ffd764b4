/*
 * Turns a folder of JSON files and language tables into a filled database, in two passes. The
 * first pass creates an empty asset for each usable top-level object and indexes it by name; the
 * second fills the fields, so a reference may name an asset that stands later or in another file.
 * Inline assets are created during the second pass, when a field reader meets an object where a
 * reference is expected. Condition trees are then cut to a finite depth before the rules build on
 * them, and the language tables are read before the checks that look up their keys. Faults in the
 * data become findings, and the loader goes on with what is left.
 */
#include "core/rules/assets/asset_loader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/rules/validation.h"
#include "engine/runtime/log.h"
#include "framework/localization/language_table.h"

namespace Maivor::Core {

using nlohmann::json;
using Severity = AssetFinding::Severity;

// Used for messages only: the first type listed with this family supplies the wording, and a
// family with no listed type is called "asset".
const char* FamilyName(AssetFamilyId family) {
    for (const auto& [name, type] : AssetTypes())
        if (type.Family == family) return type.FamilyName;
    return "asset";
}

std::string AssetFinding::ToString() const {
    std::string text = Level == Severity::Error ? "error: " : "warning: ";
    text += File;
    if (!Asset.empty()) text += ": " + Asset;
    return text + ": " + Text;
}

// ---- FieldReader ----

FieldReader::FieldReader(AssetLoader& loader, const json& object, const std::string& file,
                         const std::string& asset, std::string path)
    : _loader(loader), _object(object), _file(file), _asset(asset), _path(std::move(path)) {}

// The check for unknown fields runs when the reader goes out of scope, so the fill function must
// have asked for its fields by then. A misspelt optional field is found this way, since its
// absence alone is no error. "type" and "name" are exempt because the loader reads them itself.
FieldReader::~FieldReader() {
    for (const auto& [key, value] : _object.items())
        if (!_taken.count(key) && key != "type" && key != "name")
            Error("unknown field '" + FieldPath(key) + "'");
}

// Turns off the unknown-field check for this object by marking the keys it holds as asked for.
void FieldReader::TakeAll() {
    for (const auto& [key, value] : _object.items()) _taken.insert(key);
}

void FieldReader::Error(const std::string& text) {
    _loader.Report(Severity::Error, _file, _asset, text);
}

// The field counts as known even when it is absent. A null return tells the reading method to
// leave its output as it was, so an optional field keeps the default its asset was created with.
const json* FieldReader::Take(const char* field, bool required) {
    _taken.insert(field);
    const auto it = _object.find(field);
    if (it == _object.end()) {
        if (required) Error("missing field '" + FieldPath(field) + "'");
        return nullptr;
    }
    return &*it;
}

namespace {
// Shared path of the simple field kinds: a missing value or one of the wrong kind leaves out
// unchanged, and only the wrong kind is reported here, as Take has already dealt with the missing
// one.
template <typename T, typename Check>
void ReadPlain(FieldReader& reader, const json* value, T& out, const std::string& path, const char* expected,
               Check check) {
    if (!value) return;
    // The check must come before the conversion, which throws on a text where a number is wanted
    // and would quietly turn 2.5 into the integer 2.
    if (!check(*value)) return reader.Error("field '" + path + "': expected " + expected);
    out = value->get<T>();
}
// 2.0 is refused, since JSON parsing makes it a floating-point number. Comparing in 64 bits lets
// 3000000000 be seen as too large instead of being cut down to an int.
bool IsInt(const json& v) {
    return v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
}
}  // namespace

void FieldReader::Read(const char* field, int& out, bool required) {
    ReadPlain(*this, Take(field, required), out, FieldPath(field), "a 32-bit integer", IsInt);
}
void FieldReader::Read(const char* field, float& out, bool required) {
    ReadPlain(*this, Take(field, required), out, FieldPath(field), "a number",
              [](const json& v) { return v.is_number(); });
}
void FieldReader::Read(const char* field, bool& out, bool required) {
    ReadPlain(*this, Take(field, required), out, FieldPath(field), "true or false",
              [](const json& v) { return v.is_boolean(); });
}
void FieldReader::Read(const char* field, std::string& out, bool required) {
    ReadPlain(*this, Take(field, required), out, FieldPath(field), "a text",
              [](const json& v) { return v.is_string(); });
}
void FieldReader::Read(const char* field, std::vector<int>& out, bool required) {
    ReadPlain(*this, Take(field, required), out, FieldPath(field), "a list of 32-bit integers",
              [](const json& v) { return v.is_array() && std::all_of(v.begin(), v.end(), IsInt); });
}
void FieldReader::Read(const char* field, std::vector<std::string>& out, bool required) {
    ReadPlain(*this, Take(field, required), out, FieldPath(field), "a list of texts", [](const json& v) {
        return v.is_array() && std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_string(); });
    });
}

// Accepts a hex text or a list of three or four numbers. Both forms become floats, and a colour
// without alpha is opaque. On a fault out keeps its old value.
void FieldReader::Read(const char* field, Rgba& out, bool required) {
    const json* value = Take(field, required);
    if (!value) return;
    const std::string path = FieldPath(field);
    if (value->is_string()) {
        const std::string hex = value->get<std::string>();
        // Seven characters are '#' and three pairs of digits, nine add the alpha pair. Checking
        // the digits here keeps stoi below from throwing.
        const bool ok = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
                        hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) return Error("field '" + path + "': expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Maps a pair of hex digits to 0..1: "FF" gives 255 / 255 = 1, "80" gives 128 / 255, about
        // 0.502.
        const auto channel = [&](std::size_t at) {
            return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f;
        };
        out = {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (!value->is_array() || value->size() < 3 || value->size() > 4 ||
        !std::all_of(value->begin(), value->end(), [](const json& e) { return e.is_number(); }))
        return Error("field '" + path +
                     "': expected [r, g, b] or [r, g, b, a] in 0..1, or a \"#RRGGBB\" text");
    out = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(),
           value->size() == 4 ? (*value)[3].get<float>() : 1.0f};
}

void FieldReader::Read(const char* field, PlayerAction& out, bool required) {
    const json* value = Take(field, required);
    if (!value) return;
    // A value that is not a text and a text that names no action both fall through to the same
    // error, with out untouched.
    if (value->is_string())
        if (auto action = ParsePlayerAction(value->get<std::string>())) {
            out = *action;
            return;
        }
    Error("field '" + FieldPath(field) + "': expected \"Click\", \"Shake\" or \"Sing\"");
}

void FieldReader::Read(const char* field, Conditions::CardFilterMode& out, bool required) {
    using Conditions::CardFilterMode;
    const json* value = Take(field, required);
    if (!value) return;
    // The names are compared exactly, so upper and lower case matter. A new mode needs an entry
    // here and a mention in the error text below.
    static const std::pair<const char*, CardFilterMode> modes[] = {
        {"AllOrEmpty", CardFilterMode::AllOrEmpty},
        {"AllNoneEmpty", CardFilterMode::AllNoneEmpty},
        {"OneOrEmpty", CardFilterMode::OneOrEmpty},
        {"OneNotEmpty", CardFilterMode::OneNotEmpty}};
    if (value->is_string())
        for (const auto& [name, mode] : modes)
            if (value->get<std::string>() == name) {
                out = mode;
                return;
            }
    Error("field '" + FieldPath(field) +
          "': expected \"AllOrEmpty\", \"AllNoneEmpty\", \"OneOrEmpty\" or \"OneNotEmpty\"");
}

void FieldReader::Read(const char* field, Denovra::Utility::VibrationType& out, bool required) {
    using Denovra::Utility::VibrationType;
    const json* value = Take(field, required);
    if (!value) return;
    if (value->is_string() && value->get<std::string>() == "SuccessfulCardClick") {
        out = VibrationType::SuccessfulCardClick;
    } else if (value->is_string() && value->get<std::string>() == "Misclick") {
        out = VibrationType::Misclick;
    } else {
        Error("field '" + FieldPath(field) + "': expected \"SuccessfulCardClick\" or \"Misclick\"");
    }
}

// Turns a field value into an asset of the wanted family: null gives an empty pointer without a
// finding, an object is created on the spot as an inline asset, and a text is looked up by name.
// Other outcomes are reported and also give an empty pointer, so callers must cope with one.
AssetPointer FieldReader::Resolve(const json& value, AssetFamilyId family, const std::string& field) {
    const std::string path = FieldPath(field);
    if (value.is_null()) return {};
    if (value.is_object()) return _loader.CreateInline(value, _file, family, _asset, path);
    if (!value.is_string()) {
        Error("field '" + path + "': expected the name of a " + FamilyName(family));
        return {};
    }
    const std::string name = value.get<std::string>();
    // The index holds top-level assets only, so the name of an inline asset ends up as an unknown
    // reference. It is complete by the time fields are read.
    const auto& index = _loader.Database()._index;
    const auto it = index.find(name);
    if (it == index.end()) {
        Error("field '" + path + "': unknown reference '" + name + "'");
        return {};
    }
    // The family is compared, not the exact type, so a field for a condition takes a condition of
    // another class too.
    if (it->second.Asset.Family() != family) {
        Error("field '" + path + "': '" + name + "' is a " + it->second.Type + ", expected a " +
              FamilyName(family));
        return {};
    }
    // The asset may not be filled yet, as its turn in the second pass can come later. Only its
    // address may be relied on here.
    return it->second.Asset;
}

// ---- AssetLoader ----

void AssetLoader::Report(Severity level, const std::string& file, const std::string& asset,
                         std::string text) {
    _db._findings.push_back({level, file, asset, std::move(text)});
}

// Checks that a name is present and unused but does not record it: the caller must add it to the
// index or to the inline names before the next check. Top-level and inline assets share one set of
// names, and the first holder keeps the name.
bool AssetLoader::ReserveName(const std::string& name, const std::string& file, const std::string& owner) {
    if (name.empty()) {
        Report(Severity::Error, file, owner, "missing field 'name'");
        return false;
    }
    const auto top = _db._index.find(name);
    const auto inl = _inlineNames.find(name);
    if (top != _db._index.end() || inl != _inlineNames.end()) {
        const std::string& first = top != _db._index.end() ? top->second.File : inl->second;
        Report(Severity::Error, file, name, "duplicate asset name (first in " + first + ")");
        return false;
    }
    return true;
}

namespace {
// The asset type an object names, or nullptr after reporting what is wrong (prefix says where it stands).
const AssetType* TypeOf(AssetLoader& loader, const json& object, const std::string& file,
                        const std::string& asset, const std::string& prefix) {
    const auto typeIt = object.find("type");
    if (typeIt == object.end() || !typeIt->is_string()) {
        loader.Report(Severity::Error, file, asset, prefix + "missing field 'type'");
        return nullptr;
    }
    const auto type = AssetTypes().find(typeIt->get<std::string>());
    if (type == AssetTypes().end()) {
        loader.Report(Severity::Error, file, asset,
                      prefix + "unknown asset type '" + typeIt->get<std::string>() + "'");
        return nullptr;
    }
    return &type->second;
}

// A missing name and one that is not a text both give an empty string, which ReserveName reports
// as a missing field.
std::string NameOf(const json& object) {
    const auto nameIt = object.find("name");
    return nameIt != object.end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
}
}  // namespace

// Runs while the owner's fields are being read and may call itself through the fill function when
// inline assets are nested. The checks come before creation, so a refused object leaves no
// half-made asset in the database.
AssetPointer AssetLoader::CreateInline(const json& object, const std::string& file, AssetFamilyId family,
                                       const std::string& owner, const std::string& field) {
    const AssetType* type = TypeOf(*this, object, file, owner, "field '" + field + "': ");
    if (!type) return {};
    if (type->Family != family) {
        Report(Severity::Error, file, owner,
               "field '" + field + "': a " + object["type"].get<std::string>() + " where a " +
                   FamilyName(family) + " is expected");
        return {};
    }
    // The counter holds the inline assets being filled around this one. The outermost sees 0, so
    // with a limit of 3 a third level (counter 2) is accepted and a fourth (counter 3) is refused.
    // This bounds the recursion on deeply nested input.
    if (_inlineDepth >= MaxConditionDepth) {
        Report(
            Severity::Error, file, owner,
            "field '" + field + "': inline assets nested deeper than " + std::to_string(MaxConditionDepth));
        return {};
    }
    const std::string name = NameOf(object);
    if (!ReserveName(name, file, owner)) return {};
    // Recorded before the fill, so that an asset nested inside this one cannot take the same name.
    _inlineNames.emplace(name, file);
    // The new asset is not entered in the index or the load order, so Find and All do not return
    // it, while Made does.
    const AssetPointer created = type->Create(_db, name);
    ++_inlineDepth;
    {
        // The block ends the reader's life right after the fill, so its unknown fields are
        // reported before control returns to the owner.
        FieldReader reader(*this, object, file, name);
        type->Fill(reader, created);
    }
    --_inlineDepth;
    return created;
}

// The name must belong to a created asset, which stands either in the index or among the inline
// names; for another name the lookup throws.
const std::string& AssetLoader::FileOf(const std::string& name) const {
    const auto top = _db._index.find(name);
    return top != _db._index.end() ? top->second.File : _inlineNames.at(name);
}

// Named references can close a loop of conditions or chain them deeper than inline nesting may go; either
// would make copying the trees into rules recurse without end. Such a child is a finding and is left out.
void AssetLoader::CheckConditionNesting() {
    // Finished conditions: the levels of their trees; -1 while on the walk.
    std::map<const Conditions::Condition*, int> heights;
    // Each condition is taken as a root at depth 1. The shared heights keep a condition used by
    // several parents from being walked again.
    for (Conditions::Condition* condition : _db.Made<Conditions::Condition>())
        CheckCondition(*condition, 1, heights);
}

// The levels of the condition's tree (1 for a leaf), the condition standing at the given depth.
int AssetLoader::CheckCondition(Conditions::Condition& condition, int depth,
                                std::map<const Conditions::Condition*, int>& heights) {
    using namespace Conditions;
    // Only finished heights are returned here: the loop below catches a child still marked -1
    // before it would call this method.
    if (const auto it = heights.find(&condition); it != heights.end()) return it->second;
    heights[&condition] = -1;
    std::vector<Condition*> single;
    auto* composite = dynamic_cast<AndCondition*>(&condition);
    auto* negation = dynamic_cast<NotCondition*>(&condition);
    if (negation && negation->Condition) single.push_back(negation->Condition);
    // For an AndCondition this is the asset's own list, so erasing changes the asset. For a
    // NotCondition it is a local copy of the one pointer, and a leaf has an empty list and height
    // 1.
    std::vector<Condition*>& children = composite ? composite->Conditions : single;
    int height = 1;
    for (auto it = children.begin(); it != children.end();) {
        Condition& child = **it;
        const auto known = heights.find(&child);
        std::string fault;
        // The loop test comes first, because -1 is no height to calculate with. Otherwise the
        // depth of this condition plus the height of the child gives the deepest level: at depth 2
        // a child of height 3 reaches level 5, too deep for a limit of 4. At the limit itself the
        // child is refused without being walked, which bounds the recursion.
        if (known != heights.end() && known->second == -1) {
            fault = "'" + child.Name + "' leads back to '" + condition.Name + "'";
        } else if (depth >= MaxConditionDepth ||
                   depth + (known != heights.end() ? known->second
                                                   : CheckCondition(child, depth + 1, heights)) >
                       MaxConditionDepth) {
            fault = "conditions nested deeper than " + std::to_string(MaxConditionDepth) + " below '" +
                    child.Name + "'";
        }
        if (fault.empty()) {
            // The lookup cannot fail: a child without a fault was either finished before or has
            // just been walked.
            height = std::max(height, 1 + heights.at(&child));
            ++it;
            continue;
        }
        Report(Severity::Error, FileOf(condition.Name), condition.Name, fault + "; the child is left out");
        // erase returns the next child, so the iterator must not be advanced as well.
        it = children.erase(it);
    }
    // Carries a removal from the local copy back into the NotCondition, which would otherwise keep
    // the refused child.
    if (negation && single.empty()) negation->Condition = nullptr;
    // Replaces the -1 mark, so that later parents see a finished tree and not a loop.
    heights[&condition] = height;
    return height;
}

// The order of the steps matters: create, fill, check nesting, build the rules, read languages,
// check.
void AssetLoader::LoadFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(_db._folder, error)) {
        Report(Severity::Error, _db._folder.string(), "", "not an asset folder");
        return;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(_db._folder, error); !error && it != fs::end(it);
         it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order differs between systems. Sorting fixes the load order, and with it which of
    // two assets of the same name is kept.
    std::sort(files.begin(), files.end());

    std::vector<Pending> pending;
    // At most one document is added per file, so the list need not grow while pending holds
    // pointers into the documents.
    _documents.reserve(files.size());
    for (const auto& path : files) {
        const std::string file = fs::relative(path, _db._folder).generic_string();
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions switched off, bad JSON gives a discarded value, so the file is reported
        // and the next one is read.
        json& document = _documents.emplace_back(json::parse(text.str(), nullptr, false));
        if (document.is_discarded()) {
            Report(Severity::Error, file, "", "not valid JSON");
            continue;
        }
        // A single object is wrapped so that both layouts use the same loop. This has to happen
        // before pointers to the objects are taken.
        if (!document.is_array()) document = json::array({std::move(document)});
        for (const json& object : document) {
            if (!object.is_object()) {
                Report(Severity::Error, file, "", "expected an asset object");
                continue;
            }
            const std::string name = NameOf(object);
            const AssetType* type = TypeOf(*this, object, file, name, "");
            // An object of unknown type is dropped before its name is looked at, so it does not
            // block that name for a later asset.
            if (!type || !ReserveName(name, file, name)) continue;
            const AssetPointer created = type->Create(_db, name);
            _db._index.emplace(name, AssetDatabase::Entry{created, object["type"].get<std::string>(), file});
            _db._order.push_back(created);
            pending.push_back({file, &object, created, type, name});
        }
    }
    // Second pass: the index is complete, so the order of files does not matter to references.
    // Each reader ends with its turn of the loop and then reports its unknown fields.
    for (const auto& item : pending) {
        FieldReader reader(*this, *item.Object, item.File, item.Name);
        item.Type->Fill(reader, item.Created);
    }
    // Must precede BuildCondition, which relies on condition trees that are finite.
    CheckConditionNesting();
    for (Rule* rule : _db.Made<Rule>()) rule->BuildCondition();
    const std::vector<GameConfig*> configs = _db.Made<GameConfig>();
    // With several configurations the first one made is used, and RunChecks reports that there are
    // more.
    if (!configs.empty()) _db._config = configs.front();
    LoadLanguageTables();
    RunChecks();
}

// The folder is optional: without it there is no finding and the languages stay empty.
void AssetLoader::LoadLanguageTables() {
    namespace fs = std::filesystem;
    const fs::path folder = _db._folder / "localization";
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // The tables are read into one shared configuration. One that fails is reported and the
        // remaining files are still read.
        if (const Base::Result<void> read = Denovra::Localization::ReadLanguageTable(path, _db._localization);
            !read)
            Report(Severity::Error, fs::relative(path, _db._folder).generic_string(), "", read.Error());
    }
    // Validated only after all the tables are in, and not at all when there were none.
    if (!files.empty())
        for (auto& message : Denovra::Localization::ValidateLocalizationConfig(_db._localization))
            Report(Severity::Error, "localization", "", message);
}

void AssetLoader::RunChecks() {
    // Suits only names from All, whose assets are in the index; for the name of an inline asset
    // the lookup would throw.
    const auto fileOf = [&](const std::string& name) { return _db._index.at(name).File; };
    for (const auto* config : _db.All<GameConfig>()) {
        const auto fault = [&](const char* text) {
            Report(Severity::Error, fileOf(config->Name), config->Name, text);
        };
        if (config->Difficulities.empty()) fault("Difficulities is empty");
        if (config->TableSizes.empty()) fault("TableSizes is empty");
        if (config->InitialRounds.empty()) fault("InitialRounds is empty");
    }
    // No single file is at fault, so file and asset stay empty.
    if (_db.Made<GameConfig>().size() > 1) Report(Severity::Error, "", "", "more than one GameConfig asset");
    for (const auto* round : _db.All<Round>())
        if (round->PossibleRules.empty())
            Report(Severity::Error, fileOf(round->Name), round->Name, "PossibleRules is empty");

    // The errors above are reported in every build; the icon and rule checks below yield warnings
    // and run only on request.
    if (!_options.RunValidation) return;
    for (const auto* icon : _db.All<CardIcon>())
        for (auto& text : ValidateIcon(*icon)) {
            // Logged first, because the next call moves the text away.
            Engine::Log::Warning(text);
            Report(Severity::Warning, fileOf(icon->Name), icon->Name, std::move(text));
        }
    const auto& languages = _db._localization.Languages;
    // A key must stand in every language: with two languages, a key found in one of them counts as
    // missing. Having no languages is tested separately, since all_of is true for an empty list.
    const auto keyExists = [&](std::string_view key) {
        if (languages.empty()) return false;
        return std::all_of(languages.begin(), languages.end(), [&](const auto& language) {
            return std::any_of(language.Dictionary.begin(), language.Dictionary.end(),
                               [&](const auto& pair) { return pair.Key == key; });
        });
    };
    for (const auto* rule : _db.All<Rule>())
        for (auto& text : ValidateRule(*rule, keyExists)) {
            Engine::Log::Warning(text);
            Report(Severity::Warning, fileOf(rule->Name), rule->Name, std::move(text));
        }
}

// ---- AssetDatabase ----

std::unique_ptr<AssetDatabase> AssetDatabase::Load(const std::filesystem::path& folder,
                                                   AssetLoadOptions options) {
    // The caller gets a database even when the folder is missing, so success has to be judged by
    // the error count and by whether Config is null.
    auto database = std::unique_ptr<AssetDatabase>(new AssetDatabase());
    database->_folder = folder;
    // The loader lives for this statement only, and the parsed documents go with it. Assets must
    // therefore not keep references into the JSON.
    AssetLoader(*database, options).LoadFolder();
    return database;
}

int AssetDatabase::Count(Severity level) const {
    return static_cast<int>(std::count_if(_findings.begin(), _findings.end(),
                                          [&](const AssetFinding& f) { return f.Level == level; }));
}

}  // namespace Maivor::Core
