#include "framework/social/client_profile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

Base::Result<Denovra::Utility::ClientProfile> ReadProfile(const std::string& json) {
    TestSupport::TempFolder folder("profile");
    const std::filesystem::path file = folder.Path() / "profile.json";
    std::ofstream(file) << json;
    return Denovra::Utility::ResolveClientProfile(file, std::nullopt);
}

TEST(ClientProfile, TheStorePageIsAWebOrStoreAddress) {
    const auto read = ReadProfile(R"({"StoreUrl": "market://details?id=com.example"})");
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read->StoreUrl, "market://details?id=com.example");
    EXPECT_EQ(ReadProfile("{}")->StoreUrl, "");

    const auto local = ReadProfile(R"({"StoreUrl": "file:///usr/bin/xterm"})");
    ASSERT_FALSE(local.Ok());
    EXPECT_NE(local.Error().find("StoreUrl"), std::string::npos) << local.Error();
    EXPECT_FALSE(ReadProfile(R"({"StoreUrl": 5})").Ok());
}

}  // namespace
