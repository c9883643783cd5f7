#pragma once
// The line a start without a screen prints: SDL fell back to a video driver that shows nothing.
#include <string>
#include <string_view>

namespace Korvu::App {

// Empty when `videoDriver` draws to a real display. `displaySet`: DISPLAY or WAYLAND_DISPLAY is set.
std::string OffscreenNotice(std::string_view videoDriver, bool displaySet);

}  // namespace Korvu::App
