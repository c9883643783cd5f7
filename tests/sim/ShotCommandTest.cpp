// korvu-sim shot run as a program: a break on the game core, straight pots, the pose in the strike
// record, and its answers to bad input.
#include "SimProgramTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using nlohmann::json;

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const fs::path& p) {
    // The PNG signature takes bytes 0 to 7, the first chunk's length 8 to 11 and its name IHDR 12
    // to 15, so width and height are the two four-byte numbers at 16 and 20. Demanding 24 bytes
    // first keeps be32 inside the string.
    const std::string data = ReadAll(p);
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || data.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // PNG stores numbers with the high byte first: the bytes 00 00 02 58 give 2 * 256 + 88 = 600.
    // The cast matters where char is signed, because a byte of 0x80 or more would be negative and
    // its sign bits would overwrite the bytes gathered before it.
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(data[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

class ShotCommandTest : public SimProgramTest {
protected:
    // Runs a command line that must succeed silently and parses what it printed. The checks are
    // EXPECTs because the fatal ASSERT macros work only in functions returning void. A failed run
    // therefore yields a null json, and callers assert is_object() before they index the result,
    // which stops the test there.
    json RunJson(const std::string& args) {
        SimResult r = Run(args);
        EXPECT_EQ(r.code, 0) << args << "\n" << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        if (r.code != 0) return json();
        return json::parse(r.out);
    }
};

// The rule flags a shot leaves on a ball are consistent with one another.
void ExpectConsistentFlags(const json& b) {
    SCOPED_TRACE("ball " + b["index"].dump());
    // An ASSERT in a helper leaves only the helper, so the calling test goes on with its next
    // ball.
    ASSERT_EQ(b["borders"].size(), 4u);
    int cushions = 0;
    for (const auto& n : b["borders"]) cushions += n.get<int>();
    EXPECT_EQ(b["border"].get<bool>(), cushions > 0);
    // Every flag but "collided" is collected only after a ball contact.
    if (b["marked"].get<bool>() || b["border"].get<bool>() || b["crossX"].get<bool>()) {
        EXPECT_TRUE(b["collided"]);
    }
    if (b["done"].get<bool>()) {
        EXPECT_TRUE(b["marked"]);
    }
}

TEST_F(ShotCommandTest, FullPowerBreakReportsEveryBallAndDrawsThePicture) {
    // The aim is (-cos pan, -sin pan) in x and z, so -1.5708, a quarter turn rounded to four
    // decimals, points along +z.
    json j = RunJson("shot --table 12 --rack --seed 1 --cueball 0 --pan=-1.5708 --power 1 --json --png shot.png");
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["table"], 12);
    EXPECT_GT(j["frames"].get<int>(), 30);

    // The strike: ball 0 from the home line straight up the table at full power, level, centred,
    // the tip one ball radius behind the centre.
    const json& hit = j["hitDesc"];
    EXPECT_EQ(hit["cueball"], 0);
    EXPECT_FLOAT_EQ(hit["power"].get<float>(), 1.0f);
    const json& cs = hit["cueState"];
    EXPECT_NEAR(cs["pan"].get<double>(), -1.5708, 1e-6);
    EXPECT_EQ(cs["tilt"].get<double>(), 0.0);
    EXPECT_NEAR(cs["distance"].get<double>(), 34.0, 1e-4);
    EXPECT_EQ(cs["offsetX"].get<double>(), 0.0);
    EXPECT_EQ(cs["offsetY"].get<double>(), 0.0);
    EXPECT_EQ(cs["cueballID"], 0);
    // The rounded pan leaves about 3.7e-6 in x, more than the 1e-6 granted to the other two axes,
    // so x needs the wider tolerance.
    EXPECT_NEAR(cs["cueDirectionX"].get<double>(), 0.0, 1e-4);
    EXPECT_NEAR(cs["cueDirectionY"].get<double>(), 0.0, 1e-6);
    EXPECT_NEAR(cs["cueDirectionZ"].get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(cs["cuePositionX"].get<double>(), 0.0, 0.01);
    EXPECT_NEAR(cs["cuePositionY"].get<double>(), 34.0, 0.01);
    // The half length is 3569 / 2 = 1784.5 and the cue ball starts halfway along it, at z =
    // -892.25. The cue points along +z, so the tip stands behind the ball at -892.25 - 34 =
    // -926.25.
    EXPECT_NEAR(cs["cuePositionZ"].get<double>(), -3569.0 / 4.0 - 34.0, 0.05);

    EXPECT_TRUE(j["hitBall"]);
    const int first = j["firstHitBall"].get<int>();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 15);

    ASSERT_EQ(j["balls"].size(), 16u);
    int cushioned = 0;
    for (size_t i = 0; i < 16; ++i) {
        const json& b = j["balls"][i];
        SCOPED_TRACE("ball " + std::to_string(i));
        EXPECT_EQ(b["index"], static_cast<int>(i));
        const std::string state = b["state"];
        EXPECT_TRUE(state == "ON_TABLE" || state == "POCKET" || state == "OUT") << state;
        const int pocket = b["pocket"].get<int>();
        // A pocket number runs from 0 to 5. A potted ball may also carry -1 here, but a ball in
        // another state must carry -1.
        if (state == "POCKET") {
            EXPECT_TRUE(pocket >= -1 && pocket <= 5) << pocket;
        } else {
            EXPECT_EQ(pocket, -1);
        }
        ASSERT_TRUE(b["x"].is_number());
        ASSERT_TRUE(b["z"].is_number());
        // A ball left on the table lies inside the rails (in a pocket mouth at most).
        if (state == "ON_TABLE") {
            EXPECT_LT(std::fabs(b["x"].get<double>()), 889.0 + 170.0);
            EXPECT_LT(std::fabs(b["z"].get<double>()), 3569.0 / 2.0 + 170.0);
        }
        // The cue ball drives into the rack: every ball is touched.
        EXPECT_TRUE(b["collided"]);
        ExpectConsistentFlags(b);
        cushioned += b["border"].get<bool>() ? 1 : 0;
    }
    EXPECT_GE(cushioned, 1);

    const auto [w, h] = PngSize(dir / "shot.png");
    EXPECT_GT(w, 500);
    EXPECT_GT(h, 200);
    EXPECT_GT(w, h);  // the table lies along the picture
}

TEST_F(ShotCommandTest, TheSeedDecidesTheRack) {
    const std::string shot = "shot --table 12 --rack --cueball 0 --pan=-1.5708 --power 0.8 --json --seed ";
    const json a = RunJson(shot + "1");
    const json again = RunJson(shot + "1");
    const json b = RunJson(shot + "2");
    ASSERT_TRUE(a.is_object() && again.is_object() && b.is_object());
    // The whole documents are compared, so the output must hold nothing that varies between runs,
    // such as a clock reading. For the other seed the difference has to show in the balls
    // themselves, not just in the frame count.
    EXPECT_EQ(a, again);
    EXPECT_NE(a["balls"], b["balls"]);
}

// Frames of 1/30, 1/60 and 1/120 s run the same steps of the same break: the same ending in half,
// the same and twice the frames.
TEST_F(ShotCommandTest, TheFrameRateChangesOnlyTheFrameCount) {
    const std::string shot = "shot --table 12 --rack --seed 1 --cueball 0 --pan=-1.5708 --power 1 --json";
    json at60 = RunJson(shot);
    ASSERT_TRUE(at60.is_object());
    const int frames60 = at60["frames"];
    at60.erase("frames");
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        json j = RunJson(shot + " --fps " + std::to_string(fps));
        ASSERT_TRUE(j.is_object());
        // Scales the reference count by the rate: 600 frames at 60 become 300 at 30 and 1200 at
        // 120. The slack of one frame is needed when the scaled count is not whole, as with 601 at
        // 60, which gives 300.5 at 30.
        EXPECT_NEAR(j["frames"].get<int>(), frames60 * fps / 60.0, 1.0);
        j.erase("frames");
        EXPECT_EQ(j, at60);
    }
}

TEST_F(ShotCommandTest, StraightShotPotsTheObjectBallInTheAimedPocket) {
    // The pan follows from the positions. In the first case the object ball lies (+289, -289) from
    // the cue ball, and a pan of 3/4 pi gives the aim (0.707, -0.707). Going on by (250, -250)
    // leads to the field corner (889, -1784.5), where pocket 0 is. The third case does the same on
    // the smaller field, from (-461, 1172.5) to (-711, 1422.5).
    struct Case {
        const char* what;
        int table;
        int cueball;
        double cueX, cueZ;
        int object;
        double objectX, objectZ;
        // Kept as text because an ostringstream prints six significant digits by default: the
        // number 2.3561945 would reach the command line as 2.35619.
        const char* pan;  // aim = (-cos pan, -sin pan)
        double power;
        int pocket;
    };
    // Ball pairs on a line through a pocket's mouth, 12-foot field 1778 x 3569, 10-foot 1422 x 2845.
    const Case cases[] = {
        {"near right corner, 12 ft", 12, 0, 350.0, -1245.5, 5, 639.0, -1534.5, "2.3561945", 0.4, 0},
        {"right middle, 12 ft, ball 7 as the cue ball", 12, 7, 100.0, 0.0, 3, 600.0, 0.0, "3.1415927", 0.35, 5},
        {"far left corner, 10 ft", 10, 0, -161.0, 872.5, 11, -461.0, 1172.5, "-0.7853982", 0.4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream layout;
        layout << "[{\"index\": " << c.cueball << ", \"x\": " << c.cueX << ", \"z\": " << c.cueZ << "}, "
               << "{\"index\": " << c.object << ", \"x\": " << c.objectX << ", \"z\": " << c.objectZ << "}]";
        Write("layout.json", layout.str());
        std::ostringstream args;
        args << "shot --table " << c.table << " --layout layout.json --cueball " << c.cueball << " --pan=" << c.pan
             << " --power " << c.power << " --json";
        const json j = RunJson(args.str());
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["hitDesc"]["cueball"], c.cueball);
        EXPECT_EQ(j["firstHitBall"], c.object);
        EXPECT_TRUE(j["hitBall"]);
        ASSERT_EQ(j["balls"].size(), 16u);
        const json& object = j["balls"][static_cast<size_t>(c.object)];
        EXPECT_EQ(object["state"], "POCKET");
        EXPECT_EQ(object["pocket"], c.pocket);
        EXPECT_TRUE(object["collided"]);
        EXPECT_EQ(j["balls"][static_cast<size_t>(c.cueball)]["state"], "ON_TABLE");
        // Balls not in the layout stay off the table, untouched.
        for (const json& b : j["balls"]) {
            const int i = b["index"];
            if (i == c.cueball || i == c.object) continue;
            EXPECT_EQ(b["state"], "CLEAR") << "ball " << i;
            EXPECT_TRUE(b["x"].is_null()) << "ball " << i;
            EXPECT_FALSE(b["collided"]) << "ball " << i;
        }
    }
}

TEST_F(ShotCommandTest, PoseAndPowerReachTheStrikeRecord) {
    // The cue ball alone in the middle of the 12-foot field: nothing raises the cue.
    Write("alone.json", R"([{"index": 4, "x": 0, "z": -300}])");
    // args goes to the program; the numbers are what the strike record must hold, and the two can
    // differ. A tilt of 2 degrees is recorded as 0, one of 10 degrees as 10 * 7 / 17 = 4.12
    // degrees and one of 25 degrees unchanged. A power of 0.1 is recorded as 0.05, while the
    // higher powers in these cases come through as given.
    struct Case {
        const char* what;
        const char* args;
        double pan, tiltUsed, offsetX, offsetY, power;
    };
    const double deg = 3.14159265358979 / 180.0;
    const Case cases[] = {
        {"level and centred", "--pan 0.5 --power 0.7", 0.5, 0.0, 0.0, 0.0, 0.7},
        {"2 degrees strike level", "--pan 1 --tilt 0.0349066 --power 0.2", 1.0, 0.0, 0.0, 0.0, 0.2},
        {"10 degrees are flattened", "--pan=-2 --tilt 0.1745329 --power 0.5", -2.0, 10.0 * deg * 7.0 / 17.0, 0.0,
         0.0, 0.5},
        {"25 degrees as they are", "--pan 3 --tilt 0.4363323 --offset 0.3,-0.5 --power 0.9", 3.0, 25.0 * deg, 0.3,
         -0.5, 0.9},
        {"soft stroke curve", "--pan 0 --offset=-0.6,0.2 --power 0.1", 0.0, 0.0, -0.6, 0.2, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json j = RunJson(std::string("shot --table 12 --layout alone.json --cueball 4 --json ") + c.args);
        ASSERT_TRUE(j.is_object());
        const json& hit = j["hitDesc"];
        EXPECT_EQ(hit["cueball"], 4);
        EXPECT_NEAR(hit["power"].get<double>(), c.power, 1e-6);
        const json& cs = hit["cueState"];
        EXPECT_EQ(cs["cueballID"], 4);
        EXPECT_NEAR(cs["pan"].get<double>(), c.pan, 1e-6);
        EXPECT_NEAR(cs["tilt"].get<double>(), c.tiltUsed, 1e-5);
        EXPECT_NEAR(cs["offsetX"].get<double>(), c.offsetX, 1e-6);
        EXPECT_NEAR(cs["offsetY"].get<double>(), c.offsetY, 1e-6);
        // The cue points along the pan at the tilt used, butt to tip.
        const double t = c.tiltUsed;
        // At pan 0 and tilt 0 this gives (-1, 0, 0). A raised butt makes the cue slope down
        // towards the tip, hence the negative y, and cos(t) shortens the horizontal part so that
        // the direction keeps length 1.
        EXPECT_NEAR(cs["cueDirectionX"].get<double>(), -std::cos(c.pan) * std::cos(t), 1e-4);
        EXPECT_NEAR(cs["cueDirectionY"].get<double>(), -std::sin(t), 1e-4);
        EXPECT_NEAR(cs["cueDirectionZ"].get<double>(), -std::sin(c.pan) * std::cos(t), 1e-4);
        // The tip stands one ball radius back from the ball along the cue axis, shifted by the offset
        // (scaled to at most pi/4 ball radii) across it.
        const double tx = cs["cuePositionX"].get<double>(), ty = cs["cuePositionY"].get<double>() - 34.0,
                     tz = cs["cuePositionZ"].get<double>() + 300.0;
        // tx, ty and tz run from the ball's centre (0, 34, -300) to the tip. The tip is behind the
        // ball, against the cue direction, so the projection is negated to come out positive: at
        // pan 0, level and centred, the vector is (34, 0, 0), the direction (-1, 0, 0) and the
        // result 34.
        const double along = -(tx * cs["cueDirectionX"].get<double>() + ty * cs["cueDirectionY"].get<double>() +
                               tz * cs["cueDirectionZ"].get<double>());
        EXPECT_NEAR(along, 34.0, 0.01);
        // By Pythagoras, this is what remains of the vector without its part along the cue. For a
        // centred hit the squares nearly cancel and rounding can leave a tiny negative number; max
        // keeps sqrt from turning that into NaN.
        const double across = std::sqrt(std::max(0.0, tx * tx + ty * ty + tz * tz - along * along));
        // The offset (0.3, -0.5) has length 0.583, so the tip is 0.583 * 34 = 19.8 off the axis;
        // (-0.6, 0.2) gives 21.5. Both stay below the cap of 0.785 * 34 = 26.7.
        const double shift = std::min(std::hypot(c.offsetX, c.offsetY), 0.7853982) * 34.0;
        EXPECT_NEAR(across, shift, 0.01);
        // A lone ball touches nothing.
        EXPECT_EQ(j["firstHitBall"], -1);
        EXPECT_FALSE(j["hitBall"]);
    }
}

TEST_F(ShotCommandTest, BadInputIsOneLineAndExitTwo) {
    Write("good.json", R"([{"index": 0, "x": 0, "z": -500}, {"index": 3, "x": 0, "z": 500}])");
    Write("broken.json", R"([{"index": 0, "x": 0,)");
    Write("object.json", R"({"index": 0, "x": 0, "z": 0})");
    Write("lacks-z.json", R"([{"index": 0, "x": 0}])");
    Write("unknown.json", R"([{"index": 0, "x": 0, "z": 0, "v": [1, 0, 0]}])");
    Write("index16.json", R"([{"index": 16, "x": 0, "z": 0}])");
    Write("negative.json", R"([{"index": -1, "x": 0, "z": 0}])");
    Write("fraction.json", R"([{"index": 1.5, "x": 0, "z": 0}])");
    Write("text-x.json", R"([{"index": 0, "x": "0", "z": 0}])");
    // The two entries stand 300 apart, so they do not overlap and the repeated index is what is
    // left to complain about.
    Write("twice.json", R"([{"index": 2, "x": 0, "z": 0}, {"index": 2, "x": 300, "z": 0}])");
    Write("off-field.json", R"([{"index": 0, "x": 870, "z": 0}])");
    Write("overlap.json", R"([{"index": 0, "x": 0, "z": 0}, {"index": 1, "x": 40, "z": 30}])");
    Write("empty.json", "[]");
    const std::string pose = " --cueball 0 --pan 0 --power 0.5";
    struct Case {
        std::string args;
        std::string says;
    };
    // Some values are wrong in a less obvious way. 1e39 is a finite double but too large for a
    // float, and the offset 0.9,0.9 has parts below 1 but a length of 1.27. /dev/full opens
    // normally and refuses the data on writing, so it covers a different failure from the folder
    // that does not exist.
    const Case cases[] = {
        {"shot --rack" + pose, "--table"},
        {"shot --table 11 --rack" + pose, "--table"},
        {"shot --table 12 --rack --seed -3" + pose, "--seed: must not be negative"},
        {"shot --table 12 --rack --seed ' -3'" + pose, "--seed: must not be negative"},
        {"shot --table 12" + pose, "either --layout FILE or --rack"},
        {"shot --table 12 --rack --layout good.json" + pose, "either --layout FILE or --rack"},
        {"shot --table 12 --layout missing.json" + pose, "cannot read layout file \"missing.json\""},
        {"shot --table 12 --layout broken.json" + pose, "malformed JSON"},
        {"shot --table 12 --layout object.json" + pose, "expected a list of balls"},
        {"shot --table 12 --layout lacks-z.json" + pose, "entry 0 lacks \"z\""},
        {"shot --table 12 --layout unknown.json" + pose, "unknown field \"v\""},
        {"shot --table 12 --layout index16.json" + pose, "\"index\" must be a whole number from 0 to 15"},
        {"shot --table 12 --layout negative.json" + pose, "\"index\" must be a whole number from 0 to 15"},
        {"shot --table 12 --layout fraction.json" + pose, "\"index\" must be a whole number from 0 to 15"},
        {"shot --table 12 --layout text-x.json" + pose, "ball 0 \"x\" must be a number"},
        {"shot --table 12 --layout twice.json --cueball 2 --pan 0 --power 0.5", "ball 2 is listed twice"},
        {"shot --table 12 --layout off-field.json" + pose, "ball 0 at x=870 z=0 is off the field"},
        {"shot --table 12 --layout overlap.json" + pose, "balls 0 and 1 overlap"},
        {"shot --table 12 --layout empty.json" + pose, "--cueball 0 is not on the table (balls on it: none)"},
        {"shot --table 12 --layout good.json --cueball 1 --pan 0 --power 0.5",
         "--cueball 1 is not on the table (balls on it: 0, 3)"},
        {"shot --table 10 --rack --cueball 16 --pan 0 --power 0.5", "--cueball 16 is not on the table"},
        {"shot --table 12 --rack --pan 0 --power 0.5", "--cueball"},
        {"shot --table 12 --rack --cueball 0 --power 0.5", "--pan"},
        {"shot --table 12 --rack --cueball 0 --pan 0", "--power"},
        {"shot --table 12 --rack --cueball 0 --pan nan --power 0.5", "--pan"},
        {"shot --table 12 --rack --cueball 0 --pan 0 --tilt 2 --power 0.5", "--tilt must be from 0 to"},
        {"shot --table 12 --rack --cueball 0 --pan 0 --tilt=-0.1 --power 0.5", "--tilt must be from 0 to"},
        {"shot --table 12 --rack --cueball 0 --pan 0 --power 1.5", "--power must be from 0 to 1"},
        {"shot --table 12 --rack --cueball 0 --pan 0 --power=-0.1", "--power must be from 0 to 1"},
        {"shot --table 12 --rack --cueball 0 --pan 0 --power 0.5 --offset 0.5", "--offset expects \"x,y\""},
        {"shot --table 12 --rack --cueball 0 --pan 0 --power 0.5 --offset a,b", "--offset expects \"x,y\""},
        {"shot --table 12 --rack --cueball 0 --pan 0 --power 0.5 --offset 0.9,0.9", "lies off the ball face"},
        {"shot --table 12 --rack --cueball 0 --pan 0 --power 0.5 --png no-such-dir/x.png",
         "cannot write PNG \"no-such-dir/x.png\""},
        {"shot --table 12 --rack --cueball 0 --pan 0 --power 0.5 --png /dev/full", "cannot write PNG \"/dev/full\""},
        {"shot --table 12 --rack --cueball 0 --pan 1e39 --power 0.5", "--pan must be a finite angle"},
        {"shot --table 12 --rack --cueball 0 --pan=-1e39 --power 0.5", "--pan must be a finite angle"},
        {"shot --table 12 --rack" + pose + " --spin 3", "--spin"},
        {"shot --table 12 --rack" + pose + " --fps 0", "--fps"},
        {"shot --table 12 --rack" + pose + " --fps 1001", "--fps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const SimResult r = Run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        // Needed before the next check: on an empty string find gives npos and size() - 1 wraps
        // round to the same value, so the one-line check would pass with no message at all.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("korvu-sim: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// The command line itself is valid here and only the table data cannot be found, so the exit code
// is 1 instead of 2.
TEST_F(ShotCommandTest, MissingTableDescriptionIsOneLineAndExitOne) {
    fs::create_directories(dir / "no-assets");
    const SimResult r = Run("--assets no-assets shot --table 10 --rack --cueball 0 --pan 0 --power 0.5 --json");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.rfind("korvu-sim: shot: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find("XML/Desc/Table/Pyramid_10"), std::string::npos) << r.err;
}

}  // namespace
