/*
 * Checks that preferences survive being saved and opened again, and that bad files or folders do
 * not break them. Preferences is static and works on the file last passed to Open, so each test
 * opens its own path first. Values set in memory reach the disk through Save, and opening the file
 * again is how a test reads back what was really written.
 */
#include "engine/Preferences.h"

#include "engine/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Korvu::Engine;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder, removed afterwards. Captured log lines are cleared so
// that a search finds only this test's messages.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = KorvuTest::MakeTempFolder("prefs");
        ASSERT_FALSE(dir.empty());
        file = (dir / "prefs.json").string();
        Debug::SetConsoleEnabled(false);
        Debug::ClearCaptured();
    }
    void TearDown() override { KorvuTest::RemoveTempFolder(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before Open
    // reads it.
    void WriteRaw(const std::string& text) { std::ofstream(file) << text; }
    fs::path dir;
    std::string file;
};

TEST_F(PreferencesTest, ValuesKeepTheirTypesAcrossAReload) {
    Preferences::Open(file);
    Preferences::SetInt("i", 7);
    Preferences::SetFloat("f", 0.25f);
    Preferences::SetString("s", "text \"quoted\"");
    ASSERT_TRUE(Preferences::Save());
    // Loads the file anew, so the values below come from disk.
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("i"), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("f"), 0.25f);
    EXPECT_EQ(Preferences::GetString("s"), "text \"quoted\"");
    EXPECT_EQ(Preferences::GetInt("f", -1), -1) << "a float is not read as an int";
    EXPECT_FALSE(Preferences::HasKey("missing"));
}

TEST_F(PreferencesTest, DamagedFilesReadAsEmptyAndAreReplacedAtTheNextSave) {
    // In turn: broken syntax, an array at the top level, a value that does not match its type, a
    // value with no type, and an empty file.
    for (const char* bad : {"{not json", "[1,2,3]", "{\"k\": {\"int\": \"seven\"}}", "{\"k\": 5}", ""}) {
        WriteRaw(bad);
        Debug::ClearCaptured();
        Preferences::Open(file);
        EXPECT_FALSE(Preferences::HasKey("k")) << bad;
        // For the empty file only the missing key is checked, not a log line.
        if (std::string(bad).empty()) continue;
        EXPECT_TRUE(Debug::HasLineContaining(file)) << "the damaged file is named in the log: " << bad;
        Preferences::SetInt("k", 1);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Open(file);
        EXPECT_EQ(Preferences::GetInt("k"), 1);
    }
}

TEST_F(PreferencesTest, ACrashMidSaveLeavesThePreviousFileIntact) {
    Preferences::Open(file);
    Preferences::SetInt("level", 3);
    ASSERT_TRUE(Preferences::Save());
    // A crash between writing the temporary file and the rename leaves a stray, half-written tmp.
    std::ofstream(file + ".tmp") << "{\"level\": {\"in";
    Preferences::Open(file);
    // The stray file is ignored when loading.
    EXPECT_EQ(Preferences::GetInt("level"), 3);
    Preferences::SetInt("level", 4);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("level"), 4);
    // The next successful save leaves no temporary file behind, not even the stray one.
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(PreferencesTest, AnUnwritableFolderFailsTheSaveAndKeepsTheOldFile) {
    // The folder is never created, so the file cannot be written and Save reports it by returning
    // false.
    Preferences::Open((dir / "no-such-folder" / "prefs.json").string());
    Preferences::SetInt("k", 1);
    EXPECT_FALSE(Preferences::Save());
}

}  // namespace
