#pragma once
// The player's switch for the miss notice after a shot, in the preference store under a key of
// its own. Here, below the replay and the windows, so the game's notice and the settings window
// read the same switch.
namespace Korvu::Game {

class ReplaySettings {
public:
    static constexpr const char* KEY_MISS_NOTICE = "MissNotice";

    // On unless the player switched it off.
    static bool missNotice();
    // Stored at once, like every setting.
    static void setMissNotice(bool on);
};

}  // namespace Korvu::Game
