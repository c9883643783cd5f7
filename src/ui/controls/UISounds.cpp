#include "ui/controls/UISounds.h"

namespace Korvu::UIControllers {

void UISounds::SetPlayer(Player player) { s_player = std::move(player); }

void UISounds::Play(UISound sound) {
    if (s_player) s_player(sound);
}

const char* UISounds::Name(UISound sound) {
    switch (sound) {
        case UISound::WindowOpen: return "WindowOpenSound";
        case UISound::Win: return "WinSound";
        case UISound::Lose: return "LoseSound";
        case UISound::Click: return "ClickSound";
        case UISound::OK: return "OKSound";
        case UISound::Back: return "BackSound";
        case UISound::PlayButton: return "PlayButtonSound";
        case UISound::Star: return "StarSound";
    }
    return "";
}

}  // namespace Korvu::UIControllers
