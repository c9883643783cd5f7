// The table and ball descriptions damaged in thousands of ways (numbers replaced by absurd or
// broken values, elements dropped or repeated hundreds of times, text cut or nested deep): each
// either loads with an error naming the file, the element and the attribute, or loads and plays a
// strike that comes to rest with every ball where a number can say.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>

#include "PhysicsTestUtil.h"

namespace Korvu::Tests {
namespace {

constexpr float R = TableSimulation::BALL_RADIUS;

class Mutator {
public:
    explicit Mutator(uint32_t seed) : _rng(seed) {}

    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(_rng); }

    std::string Mutate(const std::string& good) {
        static const char* const kValues[] = {"1e30", "-1e30", "3.4e38", "1e39", "nan", "inf", "-inf", "-5",
                                              "0", "-0", "1e-30", "-1e-30", "2", "1.5", "-1", "100000",
                                              "abc", "", "0x10", "1,5", " 7 ", "99999999999999999999"};
        std::string text = good;
        for (int e = 0, edits = 1 + static_cast<int>(Pick(2)); e < edits; ++e) {
            switch (Pick(8)) {
                case 0:
                case 1:
                case 2:
                case 3: {  // an attribute value replaced
                    const size_t at = text.find("=\"", Pick(text.size()));
                    if (at == std::string::npos) break;
                    const size_t end = text.find('"', at + 2);
                    if (end == std::string::npos) break;
                    text.replace(at + 2, end - at - 2, kValues[Pick(std::size(kValues))]);
                    break;
                }
                case 4: {  // an element repeated many times
                    const size_t open = text.find("\n    <", Pick(text.size()));
                    if (open == std::string::npos) break;
                    const size_t close = text.find('\n', open + 1);
                    if (close == std::string::npos) break;
                    const std::string line = text.substr(open, close - open);
                    std::string many;
                    for (size_t i = 0, n = 2 + Pick(300); i < n; ++i) many += line;
                    text.insert(close, many);
                    break;
                }
                case 5: {  // an element dropped
                    const size_t open = text.find("\n", Pick(text.size()));
                    if (open == std::string::npos) break;
                    const size_t close = text.find('\n', open + 1);
                    if (close != std::string::npos) text.erase(open, close - open);
                    break;
                }
                case 6: text.resize(Pick(text.size() + 1)); break;
                default: {  // deep nesting
                    std::string nest;
                    for (size_t i = 0, n = 1 + Pick(5000); i < n; ++i) nest += "<n>";
                    text.insert(text.find('>', text.find("<table") != std::string::npos ? text.find("<table") : 0) + 1, nest);
                }
            }
        }
        return text;
    }

private:
    std::mt19937 _rng;
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// An error names the file and, for a value, the element and the attribute.
void ExpectNamedError(const std::string& error, const std::string& name, int i) {
    EXPECT_NE(error.find(name), std::string::npos) << "mutation " << i << ": " << error;
    if (error.find("XML parse error at offset") != std::string::npos || error.find("attribute") == std::string::npos) return;
    EXPECT_TRUE(std::regex_search(error, std::regex("element <[^>]+> (attribute|lacks attribute) \"[^\"]+\"")))
        << "mutation " << i << ": " << error;
}

// A few balls struck hard on the table: the shot ends (the world's bound is the last resort) and
// every ball is somewhere a number can say.
void ExpectAStrikeEnds(TableSimulation& sim, int i) {
    sim.AddBall({0.0f, R, -300.0f});
    sim.AddBall({0.0f, R, 200.0f});
    sim.AddBall({80.0f, R, 300.0f});
    sim.Skip();
    sim.ball(0).currentState.linVelocity = {300.0f, 0.0f, 6000.0f};
    sim.ball(0).Activate();
    const int bound = static_cast<int>(KorvuPhysics::MAX_MOTION_SECONDS / TableSimulation::TIME_STEP);
    EXPECT_GE(sim.StepUntilRest(bound + 600), 0) << "mutation " << i;
    for (int b = 0; b < sim.ballCount(); ++b) EXPECT_TRUE(Finite(sim.ball(b).currentState.position)) << "mutation " << i;
}

TEST(DescriptionFuzz, DamagedTableDescriptionsLoadWithANamedErrorOrPlay) {
    const std::string name = "XML/Desc/Table/Pyramid_10.xml";
    const std::string good = ReadFile(AssetPath(name));
    const BallDescription balls = PyramidBalls();
    Mutator m(20261225u);
    int loaded = 0, played = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = m.Mutate(good);
        pugi::xml_document doc;
        std::string error;
        if (!Utils::Embed::ParseXML(text, name, doc, error)) {
            ExpectNamedError(error, name, i);
            continue;
        }
        auto table = PyramidTable::FromXml(nullptr, doc, name, {}, error);
        if (!table) {
            ExpectNamedError(error, name, i);
            continue;
        }
        ++loaded;
        if (played >= 150) continue;  // the strike on a sample: the loads are what most cases test
        ++played;
        auto sim = TableSimulation::Create(std::move(table), balls);
        ExpectAStrikeEnds(*sim, i);
    }
    EXPECT_GT(loaded, 100);
}

TEST(DescriptionFuzz, DamagedBallDescriptionsLoadWithANamedErrorOrPlay) {
    const std::string name = "XML/Desc/Balls/Pyramid.xml";
    const std::string good = ReadFile(AssetPath(name));
    Mutator m(7u);
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = m.Mutate(good);
        pugi::xml_document doc;
        std::string error;
        BallDescription balls;
        if (!Utils::Embed::ParseXML(text, name, doc, error) || !BallDescription::Parse(doc, name, balls, error)) {
            ExpectNamedError(error, name, i);
            continue;
        }
        ++loaded;
        if (loaded > 300) continue;
        auto sim = TableSimulation::Create(TableFromText(ReadFile(AssetPath("XML/Desc/Table/Pyramid_10.xml")), "table"), balls);
        ExpectAStrikeEnds(*sim, i);
        // The described rack too, however far off its spot a ball was moved: it settles.
        auto rack = TableSimulation::Create(TableFromText(ReadFile(AssetPath("XML/Desc/Table/Pyramid_10.xml")), "table"), balls);
        rack->AddRack();
        rack->Skip();
        for (int b = 0; b < rack->ballCount(); ++b) EXPECT_FALSE(rack->ball(b).isActive) << "mutation " << i;
    }
    EXPECT_GT(loaded, 100);
}

// A value outside its sane range is a load error naming the file, the element and the attribute.
TEST(DescriptionFuzz, ValuesOutsideTheirRangeAreNamedLoadErrors) {
    struct Case {
        const char* file;
        const char* element;  // the first element of that name gets the value
        const char* attribute;
        const char* value;
    };
    const Case cases[] = {
        {"XML/Desc/Table/Pyramid_10.xml", "settings", "border_restitution", "5"},
        {"XML/Desc/Table/Pyramid_10.xml", "settings", "border_friction", "-0.5"},
        {"XML/Desc/Table/Pyramid_10.xml", "settings", "plane_friction", "1e30"},
        {"XML/Desc/Table/Pyramid_10.xml", "table", "width", "1e30"},
        {"XML/Desc/Table/Pyramid_10.xml", "table", "height", "0"},
        {"XML/Desc/Table/Pyramid_10.xml", "sphere", "r", "1e30"},
        {"XML/Desc/Table/Pyramid_10.xml", "box", "h", "-1"},
        {"XML/Desc/Table/Pyramid_10.xml", "box", "ry", "1e9"},
        {"XML/Desc/Table/Pyramid_10.xml", "point", "x", "-3e38"},
        {"XML/Desc/Balls/Pyramid.xml", "settings", "restitution", "1.5"},
        {"XML/Desc/Balls/Pyramid.xml", "settings", "friction", "-0.1"},
        {"XML/Desc/Balls/Pyramid.xml", "settings", "mass", "1e30"},
        {"XML/Desc/Balls/Pyramid.xml", "settings", "subtractRotVel", "13"},  // spin that grows by itself
        {"XML/Desc/Balls/Pyramid.xml", "settings", "jumpDumping", "2"},
        {"XML/Desc/Balls/Pyramid.xml", "ball3", "z", "1e30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + "=" + c.value);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(ReadFile(AssetPath(c.file)).c_str()));
        pugi::xml_node node = doc.find_node([&](pugi::xml_node n) { return std::string_view(n.name()) == c.element; });
        ASSERT_TRUE(node);
        node.attribute(c.attribute).set_value(c.value);
        std::string error;
        bool loaded;
        if (std::string_view(c.file).find("Table") != std::string_view::npos) {
            loaded = PyramidTable::FromXml(nullptr, doc, c.file, {}, error) != nullptr;
        } else {
            BallDescription balls;
            loaded = BallDescription::Parse(doc, c.file, balls, error);
        }
        EXPECT_FALSE(loaded);
        for (const std::string& part : {std::string(c.file), "<" + std::string(c.element) + ">", "\"" + std::string(c.attribute) + "\""})
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    // More balls than a pyramid has.
    std::string text = ReadFile(AssetPath("XML/Desc/Balls/Pyramid.xml"));
    text.insert(text.find("</initial_positions>"), "<ball16 x=\"0\" z=\"300\"/>");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    BallDescription balls;
    std::string error;
    EXPECT_FALSE(BallDescription::Parse(doc, "balls", balls, error));
    EXPECT_NE(error.find("more than 16 balls"), std::string::npos) << error;
}

}  // namespace
}  // namespace Korvu::Tests
