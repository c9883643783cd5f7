#pragma once
// The interface's sounds. Windows and controls name the sound; whoever owns the audio (the sound
// manager) installs the player. Without one, sounds are skipped.
#include <functional>

namespace Korvu::UIControllers {

enum class UISound { WindowOpen, Win, Lose, Click, OK, Back, PlayButton, Star };

class UISounds {
public:
    using Player = std::function<void(UISound)>;
    static void SetPlayer(Player player);
    static void Play(UISound sound);
    // Name of the clip field the sound manager plays for it ("ClickSound"...).
    static const char* Name(UISound sound);

private:
    static inline Player s_player;
};

}  // namespace Korvu::UIControllers
