/*
 * Builds the table of command line options whose callbacks write into the caller's RunOptions.
 * Each callback that takes a value parses and checks the text before it stores anything, so a
 * refused value leaves its field as it was. The one rule that spans two options sits in the
 * group's Check, because a single callback cannot tell whether the other option is still to come.
 */
#include "engine/sdl/run_options.h"

#include <string_view>

#include "base/parse_number.h"

namespace Engine {
namespace {

using Base::ParseNumber;
using Base::Result;

// Splits at the first x, so "540x960" gives 540 and 960. Both numbers must be above 0 before
// either is written.
bool ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    // For "540x" the height starts exactly at the end of the text, which substr accepts and
    // answers with an empty view.
    const auto w = ParseNumber<int>(text.substr(0, x)), h = ParseNumber<int>(text.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0) return false;
    width = *w;
    height = *h;
    return true;
}

// Four pixel counts, 0 or more, separated by commas.
bool ParseInsets(std::string_view text, Insets& insets) {
    // Collected apart from the caller's insets, so text that fails at its third number changes
    // none of them.
    Insets read;
    // The order of these pointers is the order of the numbers in the text: left, top, right,
    // bottom.
    float* const sides[] = {&read.Left, &read.Top, &read.Right, &read.Bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        // The first three numbers end at a comma, the fourth at the end of the text. "0,24,0,16"
        // is cut to "24,0,16", then "0,16", then "16"; with fewer than three commas the search
        // fails and the text is refused.
        const auto comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return false;
        const auto pixels = ParseNumber<int>(text.substr(0, comma));
        if (!pixels || *pixels < 0) return false;
        *sides[i] = static_cast<float>(*pixels);
        // The fourth number has no comma after it to skip, and removing more characters than the
        // view holds is undefined.
        text.remove_prefix(i < 3 ? comma + 1 : comma);
    }
    if (!text.empty()) return false;
    insets = read;
    return true;
}

// A relative folder is resolved against the working directory at the time of parsing, so changing
// that directory later does not move the target. The folder is not created here.
Result<void> Folder(const std::string& value, std::optional<std::filesystem::path>& target) {
    if (value.empty()) return Base::Fail("needs a folder");
    target = std::filesystem::absolute(std::filesystem::path(value));
    return Base::Success();
}

}  // namespace

Base::OptionGroup RunOptionGroup(RunOptions& options) {
    Base::OptionGroup group{"running (engine)", {}};
    group.Options = {
        Base::Flag("--headless", "no window on screen: offscreen video, software renderer, no sound",
                   options.Headless),
        Base::Value("--frames", "N", "quit after N frames",
                    [&options](const std::string& value) -> Result<void> {
                        const auto frames = ParseNumber<std::int64_t>(value);
                        if (!frames || *frames < 0)
                            return Base::Fail("expects a whole number of frames, 0 or more");
                        // Kept as an optional, so 0 frames stays different from the option not
                        // being given.
                        options.Frames = frames;
                        return Base::Success();
                    }),
        Base::Value("--fixed-dt", "SECONDS",
                    "every frame advances time by exactly that much, as fast as it can",
                    [&options](const std::string& value) -> Result<void> {
                        const auto seconds = ParseNumber<float>(value);
                        // Written as a negated range so that NaN, which fails both comparisons, is
                        // refused as well. 0 is refused too: it is the value the field has when
                        // the option is not given.
                        if (!seconds || !(*seconds > 0 && *seconds <= 1))
                            return Base::Fail("expects seconds above 0, at most 1");
                        options.FixedDeltaTime = *seconds;
                        return Base::Success();
                    }),
        Base::Value("--screenshot-dir", "DIR", "save PNG screenshots into DIR, one also at exit",
                    [&options](const std::string& value) { return Folder(value, options.ScreenshotDir); })
            .Needing("a folder"),
        Base::Value("--screenshot-every", "N", "a screenshot every N frames (needs --screenshot-dir)",
                    [&options](const std::string& value) -> Result<void> {
                        const auto every = ParseNumber<int>(value);
                        // 0 is refused because Check reads a ScreenshotEvery above 0 as the option
                        // having been given.
                        if (!every || *every < 1)
                            return Base::Fail("expects a whole number of frames, 1 or more");
                        options.ScreenshotEvery = *every;
                        return Base::Success();
                    }),
        Base::Value("--seed", "N", "seed the global random generator (else every start deals a new game)",
                    [&options](const std::string& value) -> Result<void> {
                        const auto seed = ParseNumber<std::uint64_t>(value);
                        if (!seed) return Base::Fail("expects a whole number, 0 or more");
                        // The optional keeps a seed of 0 apart from no seed at all.
                        options.Seed = seed;
                        return Base::Success();
                    }),
        Base::Value("--size", "WxH", "the window size in pixels (default 540x960)",
                    [&options](const std::string& value) -> Result<void> {
                        // The fields can be passed directly because ParseSize writes them only on
                        // success; the default 540 by 960 survives a refused value.
                        if (!ParseSize(value, options.Width, options.Height))
                            return Base::Fail("expects WIDTHxHEIGHT in pixels");
                        return Base::Success();
                    }),
        Base::Value("--safe-area", "L,T,R,B", "safe-area insets in pixels, as a phone's notch and bars",
                    [&options](const std::string& value) -> Result<void> {
                        if (!ParseInsets(value, options.SafeArea))
                            return Base::Fail("expects LEFT,TOP,RIGHT,BOTTOM in pixels, each 0 or more");
                        return Base::Success();
                    }),
    };
    // A folder without an interval passes, since ScreenshotEvery is then still 0. The message
    // names its option itself, unlike those of the callbacks, because this check belongs to the
    // whole group.
    group.Check = [&options]() -> Result<void> {
        if (options.ScreenshotEvery > 0 && !options.ScreenshotDir)
            return Base::Fail("--screenshot-every: needs --screenshot-dir");
        return Base::Success();
    };
    return group;
}

}  // namespace Engine
