#pragma once
// The player's switch for the miss notice, in the preference store under a key of its own.
namespace Korvu::Replay {

class ReplaySettings {
public:
    static constexpr const char* KEY_MISS_NOTICE = "MissNotice";

    // On unless the player switched it off.
    static bool missNotice();
    // Stored at once, like every setting.
    static void setMissNotice(bool on);
};

}  // namespace Korvu::Replay
