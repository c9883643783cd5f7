/*
 * Checks how version texts are parsed and compared, and how the store page's address is made from
 * a JSON configuration. The page tests write that configuration into a temporary assets folder,
 * call StorePage::Open and then look at the last opened URL and the captured log. The assets path
 * and the log are shared by the whole process, so the fixture sets them up before each of its
 * tests and restores the path afterwards. The last test reads the game's own configuration
 * instead.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "shell/platform/AppVersion.h"
#include "shell/platform/StorePage.h"
#include "support/TempFolder.h"

namespace KorvuTest {
namespace {

namespace fs = std::filesystem;
using Korvu::Engine::Application;
using Korvu::Platform::AppVersion;
using Korvu::Platform::StoreConfig;
using Korvu::Platform::StorePage;

TEST(AppVersionTest, LaterVersionsCompareByNumberNotByText) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    const Case cases[] = {
        {"1.2.10", "1.2.9", true}, {"1.2.9", "1.2.10", false}, {"2", "1.9.9", true}, {"1.0", "1.0.0", false},
        {"1.0.0.1", "1.0.0", true}, {"0.1.0", "0.1.0", false}, {"10.0", "9.99", true},
    };
    for (const Case& c : cases) {
        const auto a = AppVersion::Parse(c.candidate), b = AppVersion::Parse(c.current);
        ASSERT_TRUE(a && b) << c.candidate << " " << c.current;
        EXPECT_EQ(AppVersion::IsNewer(*a, *b), c.newer) << c.candidate << " vs " << c.current;
    }
    // A version has one to four parts, each made of digits only, with no spaces around them.
    for (const char* bad : {"", "1.", ".1", "1..2", "1.2.3.4.5", "v1.2", "1.-2", "1.2 ", "soon"})
        EXPECT_FALSE(AppVersion::Parse(bad)) << bad;
    EXPECT_TRUE(AppVersion::Parse(AppVersion::Current()));
}

// Assets of the test's own with the given store configuration.
class StorePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = MakeTempFolder("store-test");
        ASSERT_FALSE(assets.empty());
        fs::create_directories(assets / "Config");
        Application::SetAssetsPath(assets.string());
        ::setenv("KORVU_NO_BROWSER", "1", 1);
        Korvu::Engine::Debug::SetConsoleEnabled(false);
        Korvu::Engine::Debug::ClearCaptured();
    }
    void TearDown() override {
        // The path is put back before the folder is deleted, so the application never points at a
        // folder that is gone.
        Application::SetAssetsPath(KORVU_ASSETS_DIR);
        RemoveTempFolder(assets);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    void Configure(const std::string& json) const { std::ofstream(assets / "Config" / "Store.json") << json; }

    fs::path assets;
};

TEST_F(StorePageTest, ThePageComesFromTheConfiguredAddressAndPackage) {
    Configure(R"({"storeAddress": "https://apps.example.org/", "packageId": "org.example.billiards_2"})");
    ASSERT_TRUE(StorePage::Open());
    // The configured address ends in a slash, yet the result must not contain a double one.
    EXPECT_EQ(Application::lastOpenedURL(), "https://apps.example.org/store/apps/details?id=org.example.billiards_2");
}

TEST_F(StorePageTest, AnUnusableConfigurationOpensNothingAndSaysWhy) {
    struct Case {
        const char* json;  // null: no file
        const char* log;
    };
    // Text that is not JSON gives the same message as a missing key. Values that are present but
    // would alter the address, such as an & in the package, are reported as not usable.
    const Case cases[] = {
        {nullptr, "Config/Store"},
        {R"({"storeAddress": "https://apps.example.org"})", "needs \"storeAddress\" and \"packageId\""},
        {"not json", "needs \"storeAddress\" and \"packageId\""},
        {R"({"storeAddress": "https://apps.example.org", "packageId": "a&b=c"})", "not usable"},
        {R"({"storeAddress": "https://apps.example.org", "packageId": "a b"})", "not usable"},
        {R"({"storeAddress": "file:///etc", "packageId": "org.example"})", "not usable"},
        {R"({"storeAddress": "https://a.org\"; rm -rf ~", "packageId": "org.example"})", "not usable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "no file");
        std::error_code ec;
        // The file of the previous case is removed first.
        fs::remove(assets / "Config" / "Store.json", ec);
        if (c.json) Configure(c.json);
        // Cleared for each case, so a message from an earlier one cannot satisfy the check below.
        Korvu::Engine::Debug::ClearCaptured();
        EXPECT_FALSE(StorePage::Open());
        EXPECT_TRUE(Application::lastOpenedURL().empty());
        EXPECT_TRUE(Korvu::Engine::Debug::HasLineContaining(c.log));
    }
}

TEST(StoreAssetTest, TheGameShipsAUsableStorePage) {
    // This test has no fixture, so it sets the path itself.
    Application::SetAssetsPath(KORVU_ASSETS_DIR);
    const auto config = StorePage::LoadConfig();
    ASSERT_TRUE(config);
    EXPECT_FALSE(StorePage::Address(*config).empty());
}

}  // namespace
}  // namespace KorvuTest
