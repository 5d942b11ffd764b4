/*
 * Writes a JSON profile to a temporary file, resolves it through ResolveClientProfile, and checks
 * that StoreUrl and MoreGamesUrl take a market address, default to empty text, and refuse a file
 * address or a number.
 */
#include "framework/social/client_profile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

Base::Result<Denovra::Utility::ClientProfile> ReadProfile(const std::string& json) {
    TestSupport::TempFolder folder("profile");
    const std::filesystem::path file = folder.Path() / "profile.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the resolver reads it.
    std::ofstream(file) << json;
    return Denovra::Utility::ResolveClientProfile(file, std::nullopt);
}

TEST(ClientProfile, TheStorePagesAreWebOrStoreAddresses) {
    for (const std::string name : {"StoreUrl", "MoreGamesUrl"}) {
        SCOPED_TRACE(name);
        auto field = [&name](const Denovra::Utility::ClientProfile& profile) {
            return name == "StoreUrl" ? profile.StoreUrl : profile.MoreGamesUrl;
        };
        const auto read = ReadProfile(R"({")" + name + R"(": "market://details?id=com.example"})");
        ASSERT_TRUE(read.Ok()) << read.Error();
        EXPECT_EQ(field(*read), "market://details?id=com.example");
        EXPECT_EQ(field(*ReadProfile("{}")), "");

        const auto local = ReadProfile(R"({")" + name + R"(": "file:///usr/bin/xterm"})");
        ASSERT_FALSE(local.Ok());
        // The error must name the field at fault, since two fields share the rule.
        EXPECT_NE(local.Error().find(name), std::string::npos) << local.Error();
        EXPECT_FALSE(ReadProfile(R"({")" + name + R"(": 5})").Ok());
    }
}

}  // namespace
