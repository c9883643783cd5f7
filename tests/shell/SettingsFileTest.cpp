// The settings file as the next start reads it, damaged in every way a disk, an editor or a
// careless user damages it: a value of the wrong kind or outside its range falls back to its
// default alone, logged once with its key, and every other key keeps its value; a file that is not
// JSON at all gives the defaults; nothing crashes, and a float that is not finite is never written.
#include "ShellTestSupport.h"

#include <climits>
#include <random>

using Korvu::Engine::Debug;
using Korvu::Engine::LogLevel;
using Korvu::Engine::Preferences;
using Korvu::Managers::Settings;

namespace {

using nlohmann::json;

struct Key {
    const char* name;
    bool isFloat;
    double stored;  // a valid value other than the default
    double fallback;  // the default
};

// Every key, stored with a value other than its default.
const Key kKeys[] = {
    {"Sensetivety", true, 0.5, 1.0},        {"TrailsEnabled", false, 0, 1},        {"TrailsAutoClear", false, 1, 0},
    {"CueballAutoSelect", false, 1, 0},     {"LocationEnabled", false, 0, 1},      {"SoundVolume", true, 0.25, 1.0},
    {"MusicVolume", true, 0.5, 1.0},        {"UIVolume", true, 0.75, 1.0},         {"TutorialComplete", false, 1, 0},
    {"TutorialCompleteMSG", false, 0, 1},   {"TutorialAiming", false, 1, 0},       {"TutorialPreciseAiming", false, 1, 0},
    {"TutorialSetPower", false, 1, 0},      {"TutorialHitBall", false, 1, 0},      {"TutorialAroundCamera", false, 1, 0},
    {"TutorialZoomCamera", false, 1, 0},    {"TutorialAddLivesShowed", false, 2, 0}, {"ExtendAimingLinesShowed", false, 3, 0},
    {"TimebackShowed", false, 4, 0},        {"PVEBreaker", false, 1, 0},           {"TableSize", false, 1, 0},
    {"GraphicsQuality", false, 2, 1},       {"PVEDifficulty", false, 3, 0},        {"LastQuestDifficulty", false, 2, 0},
    {"GoogleReviewShowed", false, 1, 0},    {"TopViewActive", false, 0, 1},        {"ViewOnceChanged", false, 1, 0},
};
static_assert(std::size(kKeys) == Settings::KEY_COUNT);

json Stored() {
    json j = json::object();
    for (const Key& k : kKeys) j[k.name] = k.isFloat ? json{{"float", k.stored}} : json{{"int", static_cast<int>(k.stored)}};
    return j;
}

class SettingsFileTest : public KorvuTest::ShellTest {
protected:
    // The next start with `text` as the settings file.
    void StartWith(const std::string& text) {
        KorvuTest::WriteBytes(dir / "prefs.json", text);
        Settings::ResetToDefaults();
        Debug::ClearCaptured();
        Preferences::Open((dir / "prefs.json").string());
        Settings::Init();
    }
    // What the settings hold for `k` now.
    static double Value(const Key& k) {
        return k.isFloat ? Preferences::GetFloat(k.name, -99.0f) : Preferences::GetInt(k.name, -99);
    }
    static int WarningsNaming(const char* key) {
        int n = 0;
        for (const auto& line : Debug::CapturedLines())
            if (line.level == LogLevel::Warning && line.text.find(std::string("\"") + key + "\"") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SettingsFileTest, AnUnreadableValueFallsBackAloneAndTheOthersKeepTheirs) {
    struct Bad {
        const char* key;
        json value;
    };
    const Bad cases[] = {
        {"PVEBreaker", {{"int", 2147483648LL}}},    // read as -2147483648 once, overflowing the rules
        {"PVEBreaker", {{"int", 2}}},               // a player index: 0 or 1
        {"PVEBreaker", {{"int", -1}}},
        {"TableSize", {{"int", 5}}},                 // toggled as 1 - size: stuck on the 12-foot table
        {"PVEDifficulty", {{"int", 4}}},
        {"LastQuestDifficulty", {{"int", -2147483649LL}}},
        {"SoundVolume", {{"float", -1.0}}},
        {"MusicVolume", {{"float", 1.5}}},
        {"UIVolume", {{"float", 1e39}}},             // beyond a float
        {"UIVolume", {{"float", nullptr}}},          // what an infinite float was once written as
        {"SoundVolume", {{"int", 1}}},               // another kind
        {"TableSize", {{"float", 1.0}}},
        {"TableSize", {{"string", "1"}}},
        {"TopViewActive", {{"int", 1.5}}},
        {"TopViewActive", {{"int", "1"}}},
        {"TopViewActive", json::array({1})},
        {"TopViewActive", {{"int", 1}, {"float", 1.0}}},
        {"TopViewActive", {{"bool", true}}},
        {"TopViewActive", json::object()},
        {"TopViewActive", {{"int", {{"int", {{"int", 1}}}}}}},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        json file = Stored();
        file[c.key] = c.value;
        StartWith(file.dump());
        for (const Key& k : kKeys) {
            const bool damaged = std::string_view(k.name) == c.key;
            EXPECT_EQ(Value(k), damaged ? k.fallback : k.stored) << k.name;
        }
        EXPECT_EQ(WarningsNaming(c.key), 1);
        // Written back whole: the next start reads every key without a word.
        Preferences::Open((dir / "prefs.json").string());
        Debug::ClearCaptured();
        Settings::Init();
        EXPECT_TRUE(Debug::CapturedLines().empty());
    }
}

TEST_F(SettingsFileTest, ValuesThatAreNotFiniteAreNeverWritten) {
    StartWith(Stored().dump());
    for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), NAN}) {
        Settings::setMusicVolume(v);
        Settings::setSensetivety(v);
        const json written = json::parse(KorvuTest::ReadBytes(dir / "prefs.json"));
        EXPECT_EQ(written["MusicVolume"]["float"], 0.5);
        EXPECT_EQ(written["Sensetivety"]["float"], 0.5);
    }
    StartWith(KorvuTest::ReadBytes(dir / "prefs.json"));
    for (const Key& k : kKeys) EXPECT_EQ(Value(k), k.stored) << k.name;
}

// Thousands of damaged files: bytes flipped, cut, inserted, numbers swapped for extremes. The start
// never crashes, every value with a range lies in it, and each key whose entry survived keeps it.
TEST_F(SettingsFileTest, DamagedFilesGiveValidSettings) {
    // Thousands of saves: in memory where the machine has a memory folder, so the disk's flushes
    // do not set the pace.
    if (const std::filesystem::path memory = KorvuTest::MakeTempFolder("settings-fuzz", "/dev/shm"); !memory.empty()) {
        KorvuTest::RemoveTempFolder(dir);
        dir = memory;
        Korvu::Engine::Application::InitDataPath(dir.string());
    }
    const std::string good = Stored().dump(1);
    const char* const extremes[] = {"2147483648", "-2147483649", "1e39", "-1e400", "NaN", "null", "\"x\"", "[]",
                                    "{}", "true", "-0", "0.5", "9223372036854775807", "[[[[[[[[[[[[1]]]]]]]]]]]]"};
    std::mt19937 rng(1717u);
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int parsed = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string text = good;
        for (int e = 0, edits = 1 + static_cast<int>(pick(3)); e < edits; ++e) {
            switch (pick(5)) {
                case 0: text[pick(text.size())] = static_cast<char>(pick(256)); break;
                case 1: text.resize(pick(text.size() + 1)); break;
                case 2: text.insert(pick(text.size() + 1), std::string(1 + pick(4), "{[\",:0e-"[pick(8)])); break;
                default: {  // a number swapped for an extreme value
                    const size_t at = text.find_first_of("0123456789", pick(text.size()));
                    if (at == std::string::npos) break;
                    const size_t end = text.find_first_not_of("0123456789.e-", at);
                    text.replace(at, (end == std::string::npos ? text.size() : end) - at, extremes[pick(std::size(extremes))]);
                }
            }
            if (text.empty()) text = "x";
        }
        StartWith(text);
        EXPECT_GE(Settings::PVEBreakerID(), 0);
        EXPECT_LE(Settings::PVEBreakerID(), 1);
        EXPECT_TRUE(Settings::TableSize() == 0 || Settings::TableSize() == 1);
        EXPECT_TRUE(Settings::PVEDifficulty() >= 0 && Settings::PVEDifficulty() <= 3);
        EXPECT_TRUE(Settings::lastQuestDifficulty() >= 0 && Settings::lastQuestDifficulty() <= 3);
        for (float v : {Settings::soundVolume(), Settings::musicVolume(), Settings::UIVolume()}) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
        EXPECT_TRUE(std::isfinite(Settings::sensetivety()));

        const json damaged = json::parse(text, nullptr, false);
        if (damaged.is_discarded() || !damaged.is_object()) continue;
        ++parsed;
        for (const Key& k : kKeys) {
            if (!damaged.contains(k.name) || damaged[k.name] != Stored()[k.name]) continue;
            EXPECT_EQ(Value(k), k.stored) << k.name << " in " << i;
        }
    }
    EXPECT_GT(parsed, 200);
}

}  // namespace
