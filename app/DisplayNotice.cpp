/*
 * Builds the one line saying that the game's window is invisible, and gives as the reason either
 * the driver in use or the missing display variables.
 */
#include "DisplayNotice.h"

namespace Korvu::App {

std::string OffscreenNotice(std::string_view videoDriver, bool displaySet) {
    if (videoDriver != "offscreen" && videoDriver != "dummy") return {};
    const std::string why = displaySet ? "the '" + std::string(videoDriver) + "' video driver is in use"
                                       : "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return "korvu-pyramid: " + why + ": the game runs in an invisible window; scripts and screenshots still work";
}

}  // namespace Korvu::App
