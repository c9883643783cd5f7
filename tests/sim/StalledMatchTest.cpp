// Computer matches that once froze for good: a potted ball that bounced off a ball in the net and
// fell out through the pocket's back for ever, and two touching balls that crept at 0.2 mm/s and
// woke each other in turn. Both now end with eight points, each shot ending on its own well
// before the bound that would cut a shot off after 120 s.
#include "SimProgramTest.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

TEST_F(SimProgramTest, MatchesThatOnceStalledEndWithEightPoints) {
    const char* cases[] = {
        "--table 10 --difficulty 0 --seed 100032",  // the ball that fell out of its pocket
        "--table 12 --difficulty 3 --seed 123047",  // the two creeping balls
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const SimResult r = Run(std::string("match --games 1 --json ") + args);
        ASSERT_EQ(r.code, 0) << r.err;
        std::istringstream lines(r.out);
        std::string first;
        std::getline(lines, first);
        const nlohmann::json match = nlohmann::json::parse(first);
        EXPECT_EQ(match["end"], "8 points");
        EXPECT_LT(match["simulatedSeconds"].get<double>(), 120.0);
    }
}

}  // namespace
