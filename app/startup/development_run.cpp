/*
 * Builds the table of development options and decides whether a run counts as a development run.
 * The number options share one reader, which stores a value only after it has passed the checks,
 * so an empty optional means that no usable value was read. The options are only recorded here; of
 * them, the decision takes the --dev flag alone, beside the build setting and the profile's
 * server.
 */
#include "app/startup/development_run.h"

#include <limits>

#include "app/startup/app_options.h"
#include "base/parse_number.h"

namespace Maivor::App {

namespace {
#if defined(MAIVOR_DEVELOPMENT) && MAIVOR_DEVELOPMENT
constexpr bool DevelopmentBuild = true;
#else
constexpr bool DevelopmentBuild = false;
#endif

constexpr const char* Speed = "a speed of 0 or more, like 10";
constexpr const char* Chance = "a chance from 0 to 1, like 0.025";

// A number of 0 or more (at most 1 for a chance) into target.
Base::Option NumberOption(std::string name, std::string valueName, std::string help, const char* needs,
                          float max, std::optional<float>& target) {
    // Only the pointer needs is captured, so its text must live as long as the table, as the
    // constants above do. The target is written through a reference.
    return Base::Value(std::move(name), std::move(valueName), std::move(help),
                       [&target, needs, max](const std::string& value) -> Base::Result<void> {
                           if (value.empty()) return Base::Fail(std::string("needs ") + needs);
                           const std::optional<float> number = Base::ParseNumber<float>(value);
                           // Both ends are allowed: with a max of 1, the values 0 and 1 pass,
                           // while 1.5 and -0.1 are refused with the offending text in the
                           // message.
                           if (!number || *number < 0 || *number > max)
                               return Base::Fail(std::string("needs ") + needs + ", not '" + value + "'");
                           target = number;
                           return Base::Success();
                       })
        .Needing(needs);
}

}  // namespace

Base::OptionGroup DevelopmentOptionGroup(DevelopmentOptions& options) {
    // The largest finite float, so the shared upper limit turns no finite speed away.
    constexpr float NoMaximum = std::numeric_limits<float>::max();
    return {"development (app)",
            {
                Base::Flag("--dev", "a development run: the development profile, aids and automatic player",
                           options.Development),
                NumberOption("--bot-speed", "S",
                             "the automatic player's speed (0 watches only; development runs only)", Speed,
                             NoMaximum, options.BotSpeed),
                NumberOption("--bot-misclick", "P", "its chance of a wrong tap per act, 0 to 1", Chance, 1,
                             options.BotMisclickChance),
                NumberOption("--bot-timeout", "P", "its chance per act of waiting until the round is lost",
                             Chance, 1, options.BotTimeoutChance),
                PathOption("--script", "FILE", "scripted player input", "a file", options.ScriptFile),
                Base::Value("--screen", "NAME", "open the window of that name over the game, for screenshots",
                            [&options](const std::string& value) -> Base::Result<void> {
                                // Only an empty name is refused here; any other text is stored as
                                // typed, without checking that such a window exists.
                                if (value.empty())
                                    return Base::Fail("needs a window name, like \"Pre Level\"");
                                options.Screen = value;
                                return Base::Success();
                            })
                    .Needing("a window name, like \"Pre Level\""),
            }};
}

bool IsDevelopmentRun(bool developmentOption, const Denovra::Utility::AppVersionProfile& profile) {
    // One true condition is enough. A build with the setting on makes every run a development run,
    // whatever the option and profile say.
    return DevelopmentBuild || developmentOption ||
           profile.ServerType != Denovra::Utility::ServerType::Production;
}

}  // namespace Maivor::App
