/*
 * Checks which addresses may be opened, and what happens to them with and without a platform
 * opener. The opener is one setting for the whole process, so a test that installs one has to take
 * it out again.
 */
#include "engine/runtime/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/log.h"

using namespace Engine;

namespace {

// Removes the opener in its destructor, so that it goes even when an ASSERT leaves the test early.
// Otherwise the test that expects no opener could fail, depending on the order of the tests.
struct InstalledOpener {
    explicit InstalledOpener(UrlOpener::Opener opener) { UrlOpener::Install(std::move(opener)); }
    ~InstalledOpener() { UrlOpener::Install(nullptr); }
};

}  // namespace

TEST(UrlOpener, OnlyWebAndStoreAddressesAreOpenable) {
    const struct {
        const char* Url;
        bool Openable;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=x", true},
        {"http://example.org", true},
        {"market://details?id=x", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::IsOpenable(c.Url), c.Openable) << c.Url;
}

TEST(UrlOpener, WithoutAPlatformOpenerTheAddressIsOnlyLogged) {
    LogCapture log;
    ASSERT_FALSE(UrlOpener::HasPlatformOpener());
    // Logging the address counts as success, so callers need no special case for a missing opener.
    EXPECT_TRUE(static_cast<bool>(UrlOpener::Open("https://example.org/game")));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].Text.find("https://example.org/game"), std::string::npos);
}

TEST(UrlOpener, ThePlatformOpenerGetsOpenableAddressesAndItsFailureComesBack) {
    std::vector<std::string> opened;
    InstalledOpener installed([&opened](const std::string& url) -> Base::Result<void> {
        opened.push_back(url);
        if (url.find("broken") != std::string::npos) return Base::Fail("no browser");
        return Base::Success();
    });
    LogCapture log;
    EXPECT_TRUE(static_cast<bool>(UrlOpener::Open("https://example.org")));
    const Base::Result<void> broken = UrlOpener::Open("https://broken.example.org");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.Error(), "no browser");
    const Base::Result<void> refused = UrlOpener::Open("file:///etc/passwd");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("file:///etc/passwd"), std::string::npos);
    // The file address is missing here: it was refused before the opener was called, and the error
    // above names the address instead.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org", "https://broken.example.org"}));
}
