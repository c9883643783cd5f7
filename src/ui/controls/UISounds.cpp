/*
 * Turns a named interface sound into playback, through the installed player if there is one and
 * otherwise through the matching SoundManager call.
 */
#include "ui/controls/UISounds.h"

#include "shell/audio/SoundManager.h"

namespace Korvu::UIControllers {

void UISounds::SetPlayer(Player player) { s_player = std::move(player); }

void UISounds::Play(UISound sound) {
    // An installed player replaces the sound manager entirely; passing an empty function to
    // SetPlayer brings the sound manager back.
    if (s_player) {
        s_player(sound);
        return;
    }
    using Managers::SoundManager;
    switch (sound) {
        case UISound::WindowOpen: SoundManager::WindowOpen(); break;
        case UISound::Win: SoundManager::Win(); break;
        case UISound::Lose: SoundManager::Loose(); break;
        case UISound::Click: SoundManager::Click(); break;
        case UISound::OK: SoundManager::OKButonPressed(); break;
        case UISound::Back: SoundManager::BackButonPressed(); break;
        case UISound::PlayButton: SoundManager::PlayButonPressed(); break;
        case UISound::Star: SoundManager::Star(); break;
    }
}

}  // namespace Korvu::UIControllers
