#include "engine/sdl/run_options.h"

#include <charconv>
#include <string_view>

namespace Engine {
namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height) && width > 0 && height > 0;
}

// Four pixel counts, 0 or more, separated by commas.
bool ParseInsets(std::string_view text, Insets& insets) {
    float* const sides[] = {&insets.Left, &insets.Top, &insets.Right, &insets.Bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return false;
        int pixels = 0;
        if (!ParseNumber(text.substr(0, comma), pixels) || pixels < 0) return false;
        *sides[i] = static_cast<float>(pixels);
        text.remove_prefix(i < 3 ? comma + 1 : comma);
    }
    return text.empty();
}

}  // namespace

const char* RunOptionsUsage() {
    return "options: --headless --frames N --fixed-dt SECONDS --screenshot-dir DIR --screenshot-every N "
           "--seed N --data-dir DIR --size WxH --safe-area L,T,R,B";
}

RunOptions ParseRunOptions(int argc, const char* const* argv) {
    RunOptions options;
    auto fail = [&options](std::string_view name, std::string_view why) {
        if (options.Error.empty()) options.Error = std::string(name) + ": " + std::string(why);
    };
    bool passThrough = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (passThrough || !argument.starts_with("--")) {
            options.Rest.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            passThrough = true;
            options.Rest.emplace_back(argument);
            continue;
        }
        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        if (const auto equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        if (name == "--headless") {
            if (inlineValue) fail(name, "takes no value");
            options.Headless = true;
            continue;
        }
        const bool known = name == "--frames" || name == "--fixed-dt" || name == "--screenshot-dir" ||
                           name == "--screenshot-every" || name == "--seed" || name == "--data-dir" ||
                           name == "--size" || name == "--safe-area";
        if (!known) {
            options.Rest.emplace_back(argument);
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            fail(name, "needs a value");
            continue;
        }
        if (name == "--frames") {
            std::int64_t frames = 0;
            if (!ParseNumber(value, frames) || frames < 0)
                fail(name, "expects a whole number of frames, 0 or more");
            else
                options.Frames = frames;
        } else if (name == "--fixed-dt") {
            float seconds = 0;
            if (!ParseNumber(value, seconds) || !(seconds > 0 && seconds <= 1))
                fail(name, "expects seconds above 0, at most 1");
            else
                options.FixedDeltaTime = seconds;
        } else if (name == "--screenshot-dir") {
            if (value.empty())
                fail(name, "needs a folder");
            else
                options.ScreenshotDir = std::filesystem::absolute(std::filesystem::path(value));
        } else if (name == "--screenshot-every") {
            int every = 0;
            if (!ParseNumber(value, every) || every < 1)
                fail(name, "expects a whole number of frames, 1 or more");
            else
                options.ScreenshotEvery = every;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseNumber(value, seed))
                fail(name, "expects a whole number, 0 or more");
            else
                options.Seed = seed;
        } else if (name == "--data-dir") {
            if (value.empty())
                fail(name, "needs a folder");
            else
                options.DataDir = std::filesystem::absolute(std::filesystem::path(value));
        } else if (name == "--size") {
            if (!ParseSize(value, options.Width, options.Height))
                fail(name, "expects WIDTHxHEIGHT in pixels");
        } else if (name == "--safe-area") {
            if (!ParseInsets(value, options.SafeArea))
                fail(name, "expects LEFT,TOP,RIGHT,BOTTOM in pixels, each 0 or more");
        }
    }
    if (options.ScreenshotEvery > 0 && !options.ScreenshotDir)
        fail("--screenshot-every", "needs --screenshot-dir");
    return options;
}

}  // namespace Engine
