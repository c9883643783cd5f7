#pragma once
// The interface's sounds. Windows and controls name the sound; the sound manager plays it unless
// another player is installed (tests record them).
#include <functional>

namespace Korvu::UIControllers {

enum class UISound { WindowOpen, Win, Lose, Click, OK, Back, PlayButton, Star };

class UISounds {
public:
    using Player = std::function<void(UISound)>;
    static void SetPlayer(Player player);
    static void Play(UISound sound);

private:
    static inline Player s_player;
};

}  // namespace Korvu::UIControllers
