// maivor-cli table: generates one table from a JSON request, so support and other implementations can
// compare tables cell by cell. Names that are not assets of the folder stand for plain icons and colours.
#include <cstdio>
#include <deque>
#include <iostream>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/rules/assets/asset_database.h"
#include "core/rules/rule.h"
#include "core/rules/table.h"
#include "engine/runtime/log.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {
namespace {
using nlohmann::json;
using namespace Maivor::Core;

// Resolves names to assets of the folder, or to plain stand-ins made on first use.
class NameResolver {
  public:
    explicit NameResolver(const AssetDatabase* db) : _db(db) {}

    // An asset of the folder wins over a plain icon of the same name. Asking for one name again
    // gives the same pointer, which the check for repeated icons relies on.
    const CardIcon* Icon(const std::string& name) {
        if (_db)
            if (const auto* icon = _db->Find<CardIcon>(name)) return icon;
        return Plain(_icons, name);
    }
    // Colours have a list of their own, so one name can stand for both an icon and a colour.
    const CardColor* Color(const std::string& name) {
        if (_db)
            if (const auto* color = _db->Find<CardColor>(name)) return color;
        return Plain(_colors, name);
    }

  private:
    // A deque keeps its elements in place when one is added at the end; a vector could move them
    // and break the pointers already handed out. Those pointers last as long as the resolver.
    template <typename T>
    static const T* Plain(std::deque<T>& made, const std::string& name) {
        for (const auto& item : made)
            if (item.Name == name) return &item;
        made.emplace_back().Name = name;
        return &made.back();
    }
    // Not owned, and null when there is no asset folder; then each name becomes a plain one.
    const AssetDatabase* _db;
    std::deque<CardIcon> _icons;
    std::deque<CardColor> _colors;
};

// The path is a prefix that brings its own dot: "icons[0]." and "colors" report 'icons[0].colors'.
// The result points into the given object, which has to outlive it.
const json& Field(const json& object, const std::string& path, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) throw UsageError("missing field '" + path + name + "'");
    return *it;
}

// The type is tested first, because get on a value such as a string would throw the library's own
// error. 2.0 is refused as well, since JSON for Modern C++ stores it as a floating-point number.
std::int64_t Integer(const json& value, const std::string& what, std::int64_t min, std::int64_t max) {
    if (!value.is_number_integer() || value.get<std::int64_t>() < min || value.get<std::int64_t>() > max)
        throw UsageError("'" + what + "' must be an integer from " + std::to_string(min) + " to " +
                         std::to_string(max));
    return value.get<std::int64_t>();
}

// Hands its argument back, so callers can check a list and use it in one expression.
const json& NonEmptyList(const json& value, const std::string& what) {
    if (!value.is_array() || value.empty()) throw UsageError("'" + what + "' must be a non-empty list");
    return value;
}

std::string Name(const json& value, const std::string& what) {
    if (!value.is_string() || value.get<std::string>().empty())
        throw UsageError("'" + what + "' must be a name");
    return value.get<std::string>();
}

// The loop condition checks the list before the first item is read. A bad item is named by its
// place, as in 'icons[0].numbers[2]', and the limits are those of int, so the cast loses nothing.
std::vector<int> Numbers(const json& value, const std::string& what) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i < NonEmptyList(value, what).size(); ++i)
        numbers.push_back(
            static_cast<int>(Integer(value[i], what + "[" + std::to_string(i) + "]", INT32_MIN, INT32_MAX)));
    return numbers;
}

// The element type follows from resolve, so the same code builds lists of icon pointers and of
// colour pointers.
template <typename Resolve>
auto Names(const json& value, const std::string& what, Resolve resolve) {
    std::vector<decltype(resolve(std::string()))> list;
    for (std::size_t i = 0; i < NonEmptyList(value, what).size(); ++i)
        list.push_back(resolve(Name(value[i], what + "[" + std::to_string(i) + "]")));
    return list;
}

// A missing field means 0.5. One that is present has to be a number, so null is refused, while the
// integers 0 and 1 pass.
float Chance(const json& request, const char* name) {
    const auto it = request.find(name);
    if (it == request.end()) return 0.5f;
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 1)
        throw UsageError(std::string("'") + name + "' must be a number from 0 to 1");
    return it->get<float>();
}
}  // namespace

// Reads and checks the whole request before a table is generated, so a bad request prints no
// cells. Fields it does not look for are ignored without a message.
int TableCommand(const Args& args, const Options& options) {
    if (!args.empty()) throw UsageError("unexpected argument '" + args[0] + "'");

    std::unique_ptr<AssetDatabase> db;
    {
        Engine::LogCapture quiet;
        // The folder named by --assets comes before the bundled one. With neither, db stays null
        // and the command still works on plain names alone. No GameConfig is needed here, unlike
        // for replay and simulate.
        if (options.Assets)
            db = AssetDatabase::Load(*options.Assets);
        else if (auto bundled = BundledAssets())
            db = AssetDatabase::Load(*bundled);
        if (db && db->ErrorCount() > 0)
            throw RunError("asset folder '" + db->Folder().string() +
                           "' has errors (run maivor-cli validate)");
    }
    // Holds a bare pointer to the database and owns the plain assets, so both have to stay alive
    // until the table is printed.
    NameResolver names(db.get());

    const std::string text(std::istreambuf_iterator<char>(std::cin), {});
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test reports together with valid JSON that is not an object.
    const json request = json::parse(text, nullptr, false);
    if (request.is_discarded() || !request.is_object())
        throw UsageError("standard input is not a JSON object");

    const auto seed =
        static_cast<std::int32_t>(Integer(Field(request, "", "seed"), "seed", INT32_MIN, INT32_MAX));
    // The limits keep a table to 1000 by 1000, a million cells at most.
    const int width = static_cast<int>(Integer(Field(request, "", "width"), "width", 1, 1000));
    const int height = static_cast<int>(Integer(Field(request, "", "height"), "height", 1, 1000));

    std::vector<GenerationIconInfo> icons;
    const json& iconList = NonEmptyList(Field(request, "", "icons"), "icons");
    for (std::size_t i = 0; i < iconList.size(); ++i) {
        const std::string path = "icons[" + std::to_string(i) + "]";
        const json& entry = iconList[i];
        if (!entry.is_object()) throw UsageError("'" + path + "' must be an object");
        GenerationIconInfo info;
        info.Icon = names.Icon(Name(Field(entry, path + ".", "icon"), path + ".icon"));
        // Comparing pointers is enough, because the resolver gives one pointer per name.
        for (const auto& known : icons)
            if (known.Icon == info.Icon)
                throw UsageError("'" + path + ".icon' repeats icon " + info.Icon->Name);
        info.Colors = Names(Field(entry, path + ".", "colors"), path + ".colors",
                            [&](const std::string& n) { return names.Color(n); });
        info.Numbers = Numbers(Field(entry, path + ".", "numbers"), path + ".numbers");
        const auto rounds = entry.find("roundsPlayed");
        info.RoundsPlayed = rounds == entry.end()
                                ? 0
                                : static_cast<int>(Integer(*rounds, path + ".roundsPlayed", 0, INT32_MAX));
        icons.push_back(std::move(info));
    }

    // One inner list per rule. The field may be missing or an empty list, but a rule that is
    // listed needs at least one set, and each set needs icons, colours and numbers.
    std::vector<std::vector<SingleCardSet>> singleCardSets;
    if (const auto it = request.find("singleCardSets"); it != request.end()) {
        if (!it->is_array()) throw UsageError("'singleCardSets' must be a list of lists");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string path = "singleCardSets[" + std::to_string(i) + "]";
            const json& sets = NonEmptyList((*it)[i], path);
            auto& rule = singleCardSets.emplace_back();
            for (std::size_t j = 0; j < sets.size(); ++j) {
                const std::string setPath = path + "[" + std::to_string(j) + "]";
                if (!sets[j].is_object()) throw UsageError("'" + setPath + "' must be an object");
                SingleCardSet set;
                set.Icons = Names(Field(sets[j], setPath + ".", "icons"), setPath + ".icons",
                                  [&](const std::string& n) { return names.Icon(n); });
                set.Colors = Names(Field(sets[j], setPath + ".", "colors"), setPath + ".colors",
                                   [&](const std::string& n) { return names.Color(n); });
                set.Numbers = Numbers(Field(sets[j], setPath + ".", "numbers"), setPath + ".numbers");
                rule.push_back(std::move(set));
            }
        }
    }

    // Both chances are read as arguments, so a bad one is still refused before generation starts.
    const auto table =
        Table::Generate(seed, width, height, icons, singleCardSets,
                        Chance(request, "randomReplacementChance"), Chance(request, "jumpChance"));
    // Goes down one column at a time: a 2 by 2 table prints 0 0, 0 1, 1 0, 1 1. Tools that compare
    // the output line by line depend on this order.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) std::printf("%d %d %s\n", x, y, (*table)(x, y)->ToString().c_str());
    return 0;
}

}  // namespace Maivor::Cli
