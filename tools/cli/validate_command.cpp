/*
 * Checks one asset folder, the named one or else the bundled one, by loading it with validation
 * on, then prints the findings and a line of totals. Its return value tells a calling script
 * whether errors were found.
 */
#include <cstdio>

#include "core/rules/assets/asset_database.h"
#include "engine/runtime/log.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {

int ValidateCommand(const Args& args, const Options&) {
    using namespace Maivor::Core;
    if (args.size() > 1) throw UsageError("validate takes at most one asset folder");
    std::filesystem::path folder;
    if (!args.empty()) {
        folder = AssetFolderArgument(args[0]);
    } else if (auto bundled = BundledAssets()) {
        folder = *bundled;
    } else {
        throw UsageError("this build has no bundled asset folder; name one");
    }

    Engine::LogCapture quiet;  // every finding is printed below, with its file and asset
    AssetLoadOptions options;
    options.RunValidation = true;
    const auto db = AssetDatabase::Load(folder, options);
    for (const auto& finding : db->Findings()) std::printf("%s\n", finding.ToString().c_str());

    int stages = 0;
    // Sums over the configs: two with 3 and 4 Difficulities count as 7 stages, and a folder
    // without a config counts 0.
    for (const auto* config : db->All<GameConfig>()) stages += static_cast<int>(config->Difficulities.size());
    std::printf(
        "icons: %zu, colours: %zu, categories: %zu, rules: %zu, rounds: %zu, round boxes: %zu, stages: %d, "
        "languages: %zu, warnings: %d, errors: %d\n",
        db->All<CardIcon>().size(), db->All<CardColor>().size(), db->All<CardCategory>().size(),
        db->All<Rule>().size(), db->All<Round>().size(), db->All<RoundBox>().size(), stages,
        db->Localization().Languages.size(), db->WarningCount(), db->ErrorCount());
    // Warnings are counted in the line above but do not make the command fail.
    return db->ErrorCount() > 0 ? 1 : 0;
}

}  // namespace Maivor::Cli
