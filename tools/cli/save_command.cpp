// maivor-cli save: read a stored game's action log, or rebuild the game from it, for support.
#include <cstdio>
#include <iostream>
#include <iterator>

#include "core/records/game_statistics.h"
#include "core/records/next_round_statistics_saved_game.h"
#include "core/rules/assets/asset_database.h"
#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "framework/utility/base64.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {
namespace {
using namespace Maivor::Core;
using Denovra::Utility::EncryptedPlayerPrefs;

// Strips only the tail, so a log piped in with a final line break reads the same as one without.
// White space inside the text stays, and empty input gives an empty string.
std::string ReadStandardInput() {
    std::string text(std::istreambuf_iterator<char>(std::cin), {});
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Turns both ways a log can be bad, text that is not Base64 and bytes the serializer refuses, into
// a UsageError. Exceptions other than std::runtime_error pass through unchanged.
GameActionList DecodeLog(const std::string& text) {
    const auto bytes = Denovra::Utility::FromBase64(text);
    if (!bytes) throw UsageError("the log is not Base64 text");
    try {
        return GameActionSerializer::Deserialize(*bytes);
    } catch (const std::runtime_error& error) {
        throw UsageError(error.what());
    }
}

int Decode(const Args& args, const Options& options) {
    // Decoding needs neither assets nor a store, so these options are refused rather than silently
    // ignored.
    if (!args.empty() || options.Assets || options.DataDir || options.PrefsSettings)
        throw UsageError("save decode reads the log from standard input and takes no arguments");
    // The whole log is decoded before the first line is printed, so a bad log leaves no partial
    // list on standard output.
    for (const auto& action : DecodeLog(ReadStandardInput())) std::printf("%s\n", action->ToString().c_str());
    return 0;
}

// The replay runs in a scratch store: rebuilding a game reports its rounds to the statistics and may clear
// the saved log, which a support tool must not do to the player's data.
class ScratchStore {
  public:
    // The process id keeps two replays running side by side apart. An id can come round again, so
    // a folder left under the same name is deleted before the store is opened in it.
    ScratchStore()
        : _folder(std::filesystem::temp_directory_path() / ("maivor-replay-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_folder);
        OpenPrefs(_folder, std::nullopt, false);
    }
    // Closes the store before deleting the files under it. The error_code overload keeps a failed
    // delete from throwing out of the destructor, which also runs while an exception from Replay
    // unwinds.
    ~ScratchStore() {
        EncryptedPlayerPrefs::Close();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

  private:
    std::filesystem::path _folder;
};

// Takes the log from the data folder or from standard input, copies it into a scratch store and
// lets the game rebuild itself from there. The stores are reached through static calls, so the
// player's store is closed before the scratch one is opened.
int Replay(const Args& args, const Options& options) {
    const auto& dataDir = options.DataDir;
    if (!args.empty()) throw UsageError("unexpected argument '" + args[0] + "'");

    std::string log;
    if (dataDir) {
        OpenPrefs(*dataDir, options.PrefsSettings, true);
        if (!SavedGame::ProgressSaved()) throw UsageError("no saved game in " + dataDir->string());
        const auto stored = EncryptedPlayerPrefs::GetObject<std::string>(SavedGame::ActionsKey);
        if (!stored || !*stored) throw RunError("the saved game cannot be read: " + stored.Error());
        log = **stored;
        EncryptedPlayerPrefs::Close();
    } else {
        log = ReadStandardInput();
    }
    DecodeLog(log);  // a clear error before anything is replayed

    Engine::LogCapture quiet;
    const auto db = AssetDatabase::Load(AssetFolderOrDefault(options.Assets));
    if (db->ErrorCount() > 0 || !db->Config())
        throw RunError("asset folder '" + db->Folder().string() + "' has errors or no GameConfig");
    ScratchStore scratch;
    // Create is not handed the log, so the text has to be in the store before the game is made.
    SavedGame::SetGameSave(log);
    // A log the game could not have recorded fails its rebuild: bad input when it came on standard input,
    // damaged stored data when it came from the data folder.
    Game* rebuilt = nullptr;
    try {
        rebuilt = &Game::Create<NextRoundStatisticsSavedGame>(db->Config()->InitialRounds, *db->Config());
    } catch (const std::runtime_error& error) {
        if (dataDir) throw RunError(error.what());
        throw UsageError(error.what());
    }
    // The pointer carries the result out of the try block, since a reference has to be bound where
    // it is declared.
    Game& game = *rebuilt;
    std::string rules;
    for (const auto& rule : game.Rules) rules += (rules.empty() ? "" : " ") + rule->Name;
    std::printf("round: %d\nstage: %d\nrules: %s\nscore: %d\nerrors: %d\nstate: %s\n",
                static_cast<int>(game.RoundIndex), static_cast<int>(game.DifficulityIndex), rules.c_str(),
                static_cast<int>(game.Score), static_cast<int>(game.TotalErrorsMade),
                std::string(ToString(game.State)).c_str());
    int round = 0;
    for (const auto& info : GameStatistics::CurrentGameRoundInfos())
        std::printf("round %d: score %lld, correct %d, errors %d, rule %s\n", ++round,
                    static_cast<long long>(info.Score), info.CorrectActions, info.Errors,
                    info.RuleKey.c_str());
    // Comes before the scratch store closes, because the locals are destroyed after this line.
    game.Destroy();
    return 0;
}
}  // namespace

int SaveCommand(const Args& arguments, const Options& options) {
    Args args = arguments;
    if (args.empty())
        throw UsageError("usage: maivor-cli save decode | save replay [--assets DIR] [--data-dir DIR]");
    // A copy, because erasing the first argument would leave a reference to it pointing at another
    // word.
    const std::string action = args.front();
    args.erase(args.begin());
    if (action == "decode") return Decode(args, options);
    if (action == "replay") return Replay(args, options);
    throw UsageError("unknown save action '" + action + "' (decode or replay)");
}

}  // namespace Maivor::Cli
