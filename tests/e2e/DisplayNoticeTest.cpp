#include "DisplayNotice.h"

#include <gtest/gtest.h>

namespace Korvu::App {
namespace {

// Only a driver that shows nothing earns the line; it says why and that scripted runs still work.
TEST(DisplayNotice, OneLineOnlyForADriverThatShowsNothing) {
    struct Case {
        const char* driver;
        bool displaySet;
        const char* says;  // null: no line
    };
    for (const Case& c : {Case{"x11", true, nullptr}, Case{"wayland", true, nullptr}, Case{"", false, nullptr},
                          Case{"offscreen", false, "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
                          Case{"dummy", false, "no display found"},
                          Case{"offscreen", true, "the 'offscreen' video driver is in use"}}) {
        SCOPED_TRACE(std::string(c.driver) + (c.displaySet ? " with a display" : " without one"));
        const std::string line = OffscreenNotice(c.driver, c.displaySet);
        if (!c.says) {
            EXPECT_TRUE(line.empty()) << line;
            continue;
        }
        EXPECT_EQ(line.rfind("korvu-pyramid: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_NE(line.find("invisible window"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace Korvu::App
