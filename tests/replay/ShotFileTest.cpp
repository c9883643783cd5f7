// Shot files: exact numbers, the defaults of a hand-written shot, one clear error per fault.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "replay/ShotArchive.h"
#include "replay/ShotFile.h"
#include "support/TempFolder.h"

namespace KorvuTest {
namespace {

using namespace Korvu::Replay;
namespace fs = std::filesystem;

// Compares the bytes because == would call 0.0 and -0.0 equal, and a lost sign would then pass
// unnoticed.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Floats whose shortest decimal is long, tiny, negative zero, or next to a round number.
const float kAwkward[] = {0.1f, 1.0f / 3.0f, -0.0f, 1.0e-40f, std::nextafter(1234.5f, 2000.0f),
                          9999999.0f, -0.0033333f, 33.999996f, FLT_MIN, 16777215.0f / 4.0f};

// Hands out the ten values in turn and starts over after the last. The caller keeps the counter,
// so neighbouring fields get different values and two swapped fields show up in a comparison. The
// largest, 9999999, still lies within the 1e7 limit the reader sets on numbers.
float Awkward(int& k) { return kAwkward[static_cast<size_t>(k++) % std::size(kAwkward)]; }

// Draws 13 values, so a second motion filled right after the first begins three places further on
// in the ten and differs from it. The order in which the quaternion's arguments draw is left open
// by the language; that does no harm, as the tests compare with the record built here and not with
// fixed numbers.
void FillMotion(BallMotion& m, int& k) {
    m.position = {Awkward(k), Awkward(k), Awkward(k)};
    m.rotation = glm::quat(Awkward(k), Awkward(k), Awkward(k), Awkward(k));
    m.linVelocity = {Awkward(k), Awkward(k), Awkward(k)};
    m.rotVelocity = {Awkward(k), Awkward(k), Awkward(k)};
}

// Builds a record that sets each optional part, with one ball on the table, one in a pocket and
// one in the rack. Flags and counters differ between balls where they can, so a value read into
// the wrong ball is noticed.
ShotRecord AwkwardShot() {
    ShotRecord s;
    s.tableSize = 1;
    s.questTable = true;
    s.mode = "quest";
    int k = 0;
    for (int i : {3, 0, 7}) {
        ShotBall b;
        b.index = i;
        b.state = i == 7 ? BallPlace::RACK : (i == 3 ? BallPlace::POCKET : BallPlace::ON_TABLE);
        FillMotion(b.current, k);
        FillMotion(b.old, k);
        // Ball 0 gets a stored state equal to its current one, the case in which the writer leaves
        // it out; the others get the old state.
        b.stored = i == 0 ? b.current : b.old;
        b.classID = i == 3 ? 7 : 6;
        b.zone = i;
        b.label = 1;
        b.active = i == 0;
        b.movable = i != 3;
        b.inactiveTime = Awkward(k);
        b.impulseDenominatorCounter = 2;
        b.cueball = i == 0;
        b.masseMode = true;
        b.justHit = i == 3;
        b.hitRestitutionCoef = Awkward(k);
        b.lastCushion = i == 0 ? 41 : -1;
        s.balls.push_back(b);
    }
    // The balls were filled in the order 3, 0, 7. Sorting puts ball 0 first, and the frames test
    // below relies on that when it looks at balls[0].
    std::sort(s.balls.begin(), s.balls.end(), [](const ShotBall& a, const ShotBall& b) { return a.index < b.index; });
    // Deliberately not in ball order, so a reader that sorted the list would fail the comparison.
    // Ball 7 is in the rack and so must not be named here.
    s.world = {3, 0};
    s.hit.cueball = 0;
    s.hit.power = 0.7f;
    auto& c = s.hit.cueState;
    // Goes through the float members by pointer, so each gets its own draw. A float added to the
    // cue state has to be added to this list as well, or it is not tested with an awkward value.
    for (float* f : {&c.pan, &c.tilt, &c.distance, &c.offsetX, &c.offsetY, &c.chalk, &c.cuePositionX, &c.cuePositionY,
                     &c.cuePositionZ, &c.cueDirectionX, &c.cueDirectionY, &c.cueDirectionZ})
        *f = Awkward(k);
    c.cueballID = 0;
    // Equal neighbours form runs of three, one, two and one frames, and the value 5 comes back at
    // the end to show that only neighbours are joined.
    s.frameSteps = {5, 5, 5, 4, 6, 6, 5};
    s.end = std::vector<EndBall>{{0, BallPlace::ON_TABLE, Awkward(k), Awkward(k)},
                                 {3, BallPlace::POCKET, Awkward(k), Awkward(k)},
                                 {7, BallPlace::RACK, Awkward(k), Awkward(k)}};
    return s;
}

// Goes component by component through SameBits, since comparing whole vectors with == would accept
// a zero of the wrong sign.
void ExpectSameMotion(const BallMotion& a, const BallMotion& b) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(a.position[i], b.position[i]));
        EXPECT_TRUE(SameBits(a.linVelocity[i], b.linVelocity[i]));
        EXPECT_TRUE(SameBits(a.rotVelocity[i], b.rotVelocity[i]));
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameBits(a.rotation[i], b.rotation[i]));
}

TEST(ShotFileTest, EveryNumberReadsBackAsTheSameBits) {
    const ShotRecord s = AwkwardShot();
    const std::string text = ShotToJson(s);
    ShotRecord r;
    std::string error;
    // On failure the whole text is printed, because the error alone does not show what the writer
    // produced.
    ASSERT_TRUE(ShotFromJson(text, r, error)) << error << "\n" << text;
    EXPECT_EQ(r.tableSize, 1);
    EXPECT_TRUE(r.questTable);
    EXPECT_EQ(r.mode, "quest");
    ASSERT_EQ(r.balls.size(), s.balls.size());
    for (size_t i = 0; i < s.balls.size(); ++i) {
        SCOPED_TRACE("ball " + std::to_string(s.balls[i].index));
        const ShotBall &a = s.balls[i], &b = r.balls[i];
        EXPECT_EQ(b.index, a.index);
        EXPECT_EQ(b.state, a.state);
        ExpectSameMotion(a.current, b.current);
        ExpectSameMotion(a.old, b.old);
        ExpectSameMotion(a.stored, b.stored);
        EXPECT_EQ(b.classID, a.classID);
        EXPECT_EQ(b.zone, a.zone);
        EXPECT_EQ(b.label, a.label);
        EXPECT_EQ(b.active, a.active);
        EXPECT_EQ(b.movable, a.movable);
        EXPECT_TRUE(SameBits(b.inactiveTime, a.inactiveTime));
        EXPECT_EQ(b.impulseDenominatorCounter, a.impulseDenominatorCounter);
        EXPECT_EQ(b.cueball, a.cueball);
        EXPECT_EQ(b.masseMode, a.masseMode);
        EXPECT_EQ(b.justHit, a.justHit);
        EXPECT_TRUE(SameBits(b.hitRestitutionCoef, a.hitRestitutionCoef));
        EXPECT_EQ(b.lastCushion, a.lastCushion);
    }
    EXPECT_EQ(r.world, s.world);
    EXPECT_EQ(r.hit.cueball, s.hit.cueball);
    EXPECT_TRUE(SameBits(r.hit.power, s.hit.power));
    // Compares the whole struct at once, so cueballID and each float are covered without being
    // listed.
    EXPECT_EQ(std::memcmp(&r.hit.cueState, &s.hit.cueState, sizeof s.hit.cueState), 0);
    EXPECT_EQ(r.frameSteps, s.frameSteps);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_TRUE(EndDifferences(*r.end, *s.end).empty());
    // Written again, the text is the same: nothing drifts from one copy to the next.
    EXPECT_EQ(ShotToJson(r), text);
}

TEST(ShotFileTest, FramesAreWrittenAsRunsAndTheOldAndStoredStatesOnlyWhenTheyDiffer) {
    const nlohmann::json j = nlohmann::json::parse(ShotToJson(AwkwardShot()));
    // Each pair is [steps, frames]: 5, 5, 5 becomes [5,3], 4 becomes [4,1], 6, 6 becomes [6,2].
    // The last 5 gets a pair of its own, since merging it with the first would lose the order of
    // the frames.
    EXPECT_EQ(j["frames"], nlohmann::json::parse("[[5,3],[4,1],[6,2],[5,1]]"));
    // Ball 0 is filled second, after 28 draws, so its current state starts with FLT_MIN and its
    // old one with a third; they differ and the old one must be written.
    EXPECT_TRUE(j["balls"][0].contains("old"));
    EXPECT_FALSE(j["balls"][0].contains("stored"));  // ball 0 stored = current
    EXPECT_EQ(j["balls"][0]["lastCushion"], 41);
}

// A shot written by hand: balls placed, the rest as a ball resting on the cloth.
TEST(ShotFileTest, AHandWrittenShotNeedsOnlyPlacesAndTheStrike) {
    // The tip is at z -734, one ball radius of 34 behind the centre of ball 0 at -700 and at the
    // same height, pointing along +z: a level stroke through the centre.
    const char* text = R"({"version": 1, "table": 10,
        "balls": [{"index": 0, "x": 0, "z": -700}, {"index": 5, "x": 10, "z": 300},
                  {"index": 9, "state": "RACK", "x": 0, "z": 0}],
        "hitDesc": {"cueball": 0, "power": 0.5, "cueState": {"tilt": 0,
            "cuePositionX": 0, "cuePositionY": 34, "cuePositionZ": -734,
            "cueDirectionX": 0, "cueDirectionY": 0, "cueDirectionZ": 1}}})";
    ShotRecord s;
    std::string error;
    ASSERT_TRUE(ShotFromJson(text, s, error)) << error;
    // The file gives the table's length in feet, while the record holds an index: 10 becomes 0 and
    // 12 becomes 1.
    EXPECT_EQ(s.tableSize, 0);
    ASSERT_EQ(s.balls.size(), 3u);
    EXPECT_EQ(s.world, (std::vector<int>{0, 5}));  // the balls in play, in ball order
    // No ball in the text is marked as the cue ball; the mark follows from hitDesc.cueball.
    EXPECT_TRUE(s.balls[0].cueball);
    EXPECT_FALSE(s.balls[1].cueball);
    // The text gives just x and z. The reader fills in a height of 34, the radius, so the ball
    // rests on the cloth.
    EXPECT_EQ(s.balls[1].current.position, glm::vec3(10.0f, 34.0f, 300.0f));
    EXPECT_EQ(s.balls[1].old, s.balls[1].current);
    EXPECT_FALSE(s.balls[1].active);
    // No zone was written, so the ball carries the marker value and not a zone number.
    EXPECT_EQ(s.balls[1].zone, ShotBall::ZONE_FROM_POSITION);
    EXPECT_TRUE(s.frameSteps.empty());
    EXPECT_FALSE(s.end.has_value());
}

// Each fault gives one error naming the field at fault.
TEST(ShotFileTest, MalformedShotsNameTheFieldAtFault) {
    const std::string ball0 = R"({"index": 0, "x": 0, "z": -700})";
    const std::string hit = R"("hitDesc": {"cueball": 0, "power": 0.5, "cueState": {"tilt": 0, "cuePositionX": 0,
        "cuePositionY": 34, "cuePositionZ": -734, "cueDirectionX": 0, "cueDirectionY": 0, "cueDirectionZ": 1}})";
    // Wraps the balls in an otherwise complete shot, so a case holds just the fault it is about.
    // The text in more follows hitDesc directly and must bring its own leading comma; an empty
    // hitDesc stands for the good one above.
    const auto shot = [&](const std::string& balls, const std::string& more = "", const std::string& hitDesc = "") {
        return R"({"version": 1, "table": 12, "balls": [)" + balls + "], " + (hitDesc.empty() ? hit : hitDesc) + more + "}";
    };
    struct Case {
        std::string text;
        const char* error;
    };
    // The short texts at the top also lack later fields, so they show the order of the checks:
    // version comes before table, and table before balls. A new case should have its fault ahead
    // of anything else it leaves out.
    const Case cases[] = {
        {"{\"version\": 1,", "malformed JSON at byte"},
        {"{\"version\": 1, \"table\": -1e400}", "malformed JSON"},  // threw past the reader
        {"[]", "must be an object"},
        {R"({"version": 2, "table": 12})", "version must be from 1 to 1"},
        {R"({"version": 1, "table": 11})", "table must be 10 or 12"},
        {R"({"version": 1, "table": 12, "balls": []})", "balls must be a list of balls"},
        {shot(R"({"index": 0, "x": "left", "z": 0})"), "balls[0].x must be a number"},
        {shot(R"({"index": 0, "x": 1e30, "z": 0})"), "balls[0].x must be a finite number within 1e7"},
        {shot(R"({"index": 0, "z": 0})"), "balls[0].x is missing"},
        {shot(R"({"index": 16, "x": 0, "z": 0})"), "balls[0].index must be from 0 to 15"},
        {shot(R"({"index": 0, "x": 0, "z": 0, "state": "LOST"})"), "balls[0].state must be one of"},
        {shot(R"({"index": 0, "x": 0, "z": 0, "rotation": [1, 0, 0]})"), "balls[0].rotation must be a list of 4 numbers"},
        {shot(R"({"index": 0, "x": 0, "z": 0, "old": {"v": [0, 0, 0]}})"), "balls[0].old.position is missing"},
        {shot(R"({"index": 0, "x": 0, "z": 0, "colour": 3})"), "balls[0].colour is not a field of a shot file"},
        {shot(ball0 + "," + ball0), "balls[1].index repeats ball 0"},
        {shot(ball0 + R"(, {"index": 2, "x": 0, "z": 0, "state": "RACK"})", R"(, "world": [0, 2])"),
         "world[1] names ball 2, which is not on the table or in a pocket"},
        {shot(ball0 + R"(, {"index": 2, "x": 0, "z": 0})", R"(, "world": [0])"),
         "world must name every ball on the table or in a pocket once"},
        {shot(R"({"index": 0, "x": 0, "z": 0, "state": "POCKET"})"), "hitDesc.cueball must name a ball on the table"},
        {shot(ball0, "", R"("hitDesc": {"cueball": 0, "power": 2, "cueState": {}})"), "hitDesc.power must be from 0 to 1"},
        {shot(ball0, "", R"("hitDesc": {"cueball": 0, "power": 1, "cueState": {"tilt": 0}})"),
         "hitDesc.cueState.cuePositionX is missing"},
        {shot(ball0, R"(, "frames": [[0, 3]])"), "frames[0] steps per frame must be from 1 to 100"},
        {shot(ball0, R"(, "frames": [[5]])"), "frames[0] must be a pair [steps, frames] of whole numbers"},
        {shot(ball0, R"(, "end": [{"index": 4, "state": "OUT", "x": 0, "z": 0}])"),
         "end[0].index names ball 4, which the shot does not have"},
        {shot(ball0, R"(, "end": [{"index": 0, "x": 0, "z": 0}])"), "end[0].state must be one of"},
        {shot(ball0, R"(, "extra": true)"), "\"extra\" is not a field of a shot file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShotRecord s;
        std::string error;
        EXPECT_FALSE(ShotFromJson(c.text, s, error));
        // Looks for a part of the message, as some go on with details such as a byte position or
        // the list of allowed names.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Gives each test an empty folder of its own, so files left by one test cannot change what another
// finds or how many it counts.
class ShotFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempFolder("shotfile-test");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { RemoveTempFolder(dir); }
    fs::path dir;
};

TEST_F(ShotFileOnDiskTest, ReadingNamesTheFileAndStopsAtTheSizeCap) {
    ShotRecord s;
    std::string error;
    EXPECT_FALSE(ReadShotFile((dir / "none.json").string(), s, error));
    EXPECT_EQ(error, (dir / "none.json").string() + ": cannot be read");
    // A folder exists but is no file to read, and must give the same error as a missing one.
    EXPECT_FALSE(ReadShotFile(dir.string(), s, error));
    EXPECT_EQ(error, dir.string() + ": cannot be read");

    const fs::path big = dir / "big.json";
    // One byte over the cap. The stream is a temporary, so it is flushed and closed at the end of
    // this statement, before the read below. Spaces alone are not valid JSON either, so the size
    // error shows that the cap is checked before the parser runs.
    std::ofstream(big) << std::string(MAX_SHOT_FILE_BYTES + 1, ' ');
    EXPECT_FALSE(ReadShotFile(big.string(), s, error));
    // Position 0 means the message begins with the path; what comes after the size is left open.
    EXPECT_EQ(error.find(big.string() + ": larger than 1024 KiB"), 0u) << error;

    const fs::path bad = dir / "bad.json";
    std::ofstream(bad) << R"({"version": 1, "table": 9})";
    EXPECT_FALSE(ReadShotFile(bad.string(), s, error));
    // 9 falls outside the range and gets the range message, whereas 11 in the cases above lies
    // inside it and is refused with "must be 10 or 12".
    EXPECT_EQ(error, bad.string() + ": table must be from 10 to 12");

    const fs::path good = dir / "good.json";
    ASSERT_TRUE(WriteShotFile(good.string(), AwkwardShot()));
    EXPECT_TRUE(ReadShotFile(good.string(), s, error)) << error;
    // No temporary file may stay beside the finished one.
    EXPECT_FALSE(fs::exists(good.string() + ".tmp"));
}

// "last.json" and the last twenty, numbered on; the oldest go.
TEST_F(ShotFileOnDiskTest, TheArchiveKeepsTheLastShotAndTheLastTwenty) {
    // The subfolder does not exist yet, so storing has to work without the caller making it first.
    ShotArchive archive((dir / "shots").string());
    ShotRecord s = AwkwardShot();
    for (int i = 1; i <= 23; ++i) {
        // The power marks each shot with its number, so the files can be told apart when read
        // back: shot 23 has 0.23.
        s.hit.power = static_cast<float>(i) / 100.0f;
        ASSERT_TRUE(archive.Store(s));
    }
    const auto files = archive.Numbered();
    // Of 23 stored shots, numbers 1 to 3 are dropped and 4 to 23 remain, listed from oldest to
    // newest.
    ASSERT_EQ(files.size(), 20u);
    EXPECT_EQ(fs::path(files.front()).filename(), "shot-000004.json");
    EXPECT_EQ(fs::path(files.back()).filename(), "shot-000023.json");
    ShotRecord last, newest;
    std::string error;
    ASSERT_TRUE(ReadShotFile(archive.lastPath(), last, error)) << error;
    ASSERT_TRUE(ReadShotFile(files.back(), newest, error)) << error;
    // An exact comparison holds here: 23 / 100 in float rounds to the same value as the literal,
    // and the file keeps the bits.
    EXPECT_EQ(last.hit.power, 0.23f);
    EXPECT_EQ(newest.hit.power, 0.23f);
    // Other files in the folder are left alone and do not count.
    std::ofstream(dir / "shots" / "notes.txt") << "mine";
    // The 24th shot pushes out another old one, so the count stays at twenty with the text file
    // neither counted nor deleted.
    ASSERT_TRUE(archive.Store(s));
    EXPECT_EQ(archive.Numbered().size(), 20u);
    EXPECT_TRUE(fs::exists(dir / "shots" / "notes.txt"));
}

}  // namespace
}  // namespace KorvuTest
