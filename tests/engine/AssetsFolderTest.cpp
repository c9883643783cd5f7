/*
 * Builds a small folder tree on disk and checks which folder FindAssetsFolder settles on for a
 * given command line name, environment name and program folder. A name given outright wins or
 * fails by itself; only when both are empty does the search turn to the installed folder and then
 * to the one beside the program. The result carries either the folder found or the places looked
 * at, and Error() is built from those places. The last test checks ProgramFolder against the
 * running test program.
 */
#include "engine/AssetsFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Korvu::Engine;
namespace fs = std::filesystem;

namespace {

// A temporary tree with an installed prefix, a build folder and two named folders.
class AssetsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = KorvuTest::MakeTempFolder("assets");
        ASSERT_FALSE(root.empty());
        // The prefix tree holds both candidates, so a result from it shows which comes first. The
        // bare tree holds neither, and build/app has only the folder beside the program.
        for (const char* d : {"prefix/bin/assets", "prefix/share/korvu-pyramid", "bare/bin", "build/app/assets", "named",
                              "environment", "filed/bin", "filed/share"})
            fs::create_directories(root / d);
        std::ofstream(root / "filed/share/korvu-pyramid") << "not a folder";
    }
    void TearDown() override { KorvuTest::RemoveTempFolder(root); }
    fs::path root;
};

TEST_F(AssetsFolderTest, NamedFoldersComeFirstThenTheInstalledOneThenTheOneBesideTheProgram) {
    struct Case {
        const char* what;
        std::string commandLine, environment, program;
        std::string found;                // relative to root; empty: none
        std::vector<std::string> looked;  // relative to root, when none is found
    };
    const std::string k = "prefix/share/korvu-pyramid";
    const std::vector<Case> cases = {
        {"installed prefix, over the folder beside the program", "", "", "prefix/bin", k, {}},
        {"build folder", "", "", "build/app", "build/app/assets", {}},
        {"--assets over the installed one", "named", "", "prefix/bin", "named", {}},
        {"the environment over the installed one", "", "environment", "prefix/bin", "environment", {}},
        {"--assets over the environment", "named", "environment", "prefix/bin", "named", {}},
        {"a missing --assets is not passed over", "gone", "", "prefix/bin", "", {"gone (--assets)"}},
        {"a missing environment folder is not passed over", "", "gone", "prefix/bin", "",
         {"gone (KORVU_ASSETS_DIR)"}},
        {"nothing beside the program", "", "", "bare/bin", "",
         {"bare/share/korvu-pyramid (installed beside the program)", "bare/bin/assets (beside the program)"}},
        {"a file where the folder belongs", "", "", "filed/bin", "",
         {"filed/share/korvu-pyramid (installed beside the program)", "filed/bin/assets (beside the program)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty name must stay empty, since it means "not given"; joined to root it would
        // become root itself, a folder that exists.
        auto at = [&](const std::string& rel) { return rel.empty() ? std::string() : (root / rel).string(); };
        const AssetsSearch s = FindAssetsFolder(at(c.commandLine), at(c.environment), at(c.program));
        EXPECT_EQ(s.folder, at(c.found));
        if (c.found.empty()) {
            ASSERT_EQ(s.looked.size(), c.looked.size());
            for (size_t i = 0; i < c.looked.size(); ++i) {
                // The reason in brackets is part of the expected text, so joining "gone
                // (--assets)" to root gives the whole entry.
                EXPECT_EQ(s.looked[i], (root / c.looked[i]).string());
                EXPECT_NE(s.Error().find(s.looked[i]), std::string::npos) << s.Error();
            }
        } else {
            EXPECT_EQ(s.Error(), "");
        }
    }
}

TEST_F(AssetsFolderTest, RelativeNamesAreTakenFromTheCurrentFolderAndGivenBackWhole) {
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before TearDown removes the tree.
    fs::current_path(root / "prefix");
    const AssetsSearch s = FindAssetsFolder("./share/korvu-pyramid/", "", "");
    fs::current_path(before);
    // The leading "./" and the closing slash of the request are gone from the result.
    EXPECT_EQ(s.folder, (root / "prefix/share/korvu-pyramid").string());
}

TEST_F(AssetsFolderTest, AnUnknownProgramFolderIsNamedInTheError) {
    const AssetsSearch s = FindAssetsFolder("", "", "");
    EXPECT_EQ(s.folder, "");
    EXPECT_NE(s.Error().find("unknown"), std::string::npos) << s.Error();
    EXPECT_NE(s.Error().find("--assets DIR or KORVU_ASSETS_DIR"), std::string::npos) << s.Error();
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningTest) {
    EXPECT_TRUE(fs::exists(ProgramFolder() / "engine_tests")) << ProgramFolder();
}

}  // namespace
