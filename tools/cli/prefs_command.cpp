// maivor-cli prefs: the stored preferences for support and repair. Values go in and come out as the
// JSON text the game stores; the obfuscation is applied and undone with the pass phrase of the storage
// settings (framework/storage/storage_settings.h). Reading here never deletes an entry that cannot be
// loaded: that is reported, and the entry stays for a closer look. `restore` puts back an entry the game
// set aside (one written with another pass phrase, read with this one).
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/runtime/data_dir.h"
#include "engine/runtime/prefs_store.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "framework/utility/json_node.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {

namespace {

using Denovra::Utility::EncryptedPlayerPrefs;

constexpr const char* PrefsUsage =
    "prefs list|get KEY|set KEY JSON|delete KEY|restore KEY [--data-dir DIR] [--prefs-settings FILE]";

struct PrefsArguments {
    std::vector<std::string> Rest;  // the action and its operands
    std::filesystem::path Folder;
    std::optional<std::filesystem::path> SettingsFile;
};

PrefsArguments ResolvePrefsArguments(const Args& args, const Options& options) {
    PrefsArguments parsed;
    parsed.SettingsFile = options.PrefsSettings;
    const Base::Result<std::filesystem::path> folder = Engine::ResolveDataDir(options.DataDir);
    if (!folder) throw UsageError(folder.Error());
    parsed.Folder = *folder;
    parsed.Rest = args;
    return parsed;
}

void Expect(const PrefsArguments& arguments, std::size_t operands) {
    if (arguments.Rest.size() != operands + 1)
        throw UsageError("'prefs " + arguments.Rest[0] + "' takes " + std::to_string(operands) +
                         (operands == 1 ? " operand" : " operands") + " (usage: maivor-cli " + PrefsUsage +
                         ")");
    for (std::size_t i = 1; i < arguments.Rest.size(); ++i)
        if (arguments.Rest[i].empty()) throw UsageError("an empty operand is not a key or a value");
}

void Open(const PrefsArguments& arguments, bool create) {
    OpenPrefs(arguments.Folder, arguments.SettingsFile, !create);
}

void Check(const Base::Result<void>& status) {
    if (!status) throw RunError(status.Error());
}

bool Exists(const std::string& key) {
    Base::Result<std::vector<std::string>> keys = EncryptedPlayerPrefs::Keys();
    if (!keys) throw RunError(keys.Error());
    return std::find(keys->begin(), keys->end(), key) != keys->end();
}

int Run(const PrefsArguments& arguments) {
    const std::string& action = arguments.Rest[0];
    if (action == "list") {
        Expect(arguments, 0);
        Open(arguments, false);
        Base::Result<std::vector<std::string>> keys = EncryptedPlayerPrefs::Keys();
        if (!keys) throw RunError(keys.Error());
        for (const std::string& key : *keys) std::printf("%s\n", key.c_str());
        return 0;
    }
    if (action == "get") {
        Expect(arguments, 1);
        Open(arguments, false);
        const std::string& key = arguments.Rest[1];
        Base::Result<std::optional<std::string>> text = EncryptedPlayerPrefs::LoadText(key);
        if (!text) throw RunError(text.Error());
        if (!*text) throw UsageError("there is no entry \"" + key + "\"");
        const std::string& json = **text;
        std::fwrite(json.data(), 1, json.size(), stdout);
        if (json.empty() || json.back() != '\n') std::fputc('\n', stdout);
        return 0;
    }
    if (action == "set") {
        Expect(arguments, 2);
        const std::string& json = arguments.Rest[2];
        if (const auto parsed = Denovra::Utility::ParseJson(json); !parsed)
            throw UsageError("the value is not JSON: " + parsed.Error());
        Open(arguments, true);
        Check(EncryptedPlayerPrefs::SaveText(arguments.Rest[1], json));
        return 0;
    }
    if (action == "delete") {
        Expect(arguments, 1);
        Open(arguments, false);
        const std::string& key = arguments.Rest[1];
        if (!Exists(key)) throw UsageError("there is no entry \"" + key + "\"");
        Check(EncryptedPlayerPrefs::DeleteKey(key));
        return 0;
    }
    if (action == "restore") {  // an entry the game set aside because it could not load it
        Expect(arguments, 1);
        Open(arguments, false);
        const Base::Result<void> restored = EncryptedPlayerPrefs::RestoreSetAside(arguments.Rest[1]);
        if (!restored) throw UsageError(restored.Error());
        return 0;
    }
    throw UsageError("unknown prefs action '" + action + "' (usage: maivor-cli " + PrefsUsage + ")");
}

}  // namespace

int PrefsCommand(const Args& args, const Options& options) {
    const PrefsArguments arguments = ResolvePrefsArguments(args, options);
    if (arguments.Rest.empty()) throw UsageError(std::string("usage: maivor-cli ") + PrefsUsage);
    const int status = Run(arguments);
    EncryptedPlayerPrefs::Close();
    return status;
}

}  // namespace Maivor::Cli
