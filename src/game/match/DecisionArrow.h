#pragma once
// The markers of the computer's declared ball and pocket: under each arrow object the graphic
// above the target (hidden in the top view) and the ring on the cloth round it. The match scene
// builds them; the match lays the ring on the cloth under the lifted arrow.
namespace Korvu::Game {

struct DecisionArrow {
    static constexpr const char* kGraphic = "Graphic";
    static constexpr const char* kMark = "Mark";
    // The arrow's tip lies this far under the arrow's origin (scene units).
    static constexpr float kTipBelow = 0.13f;
    // The ring's height over the cloth (scene units).
    static constexpr float kMarkHeight = 0.002f;
};

}  // namespace Korvu::Game
