#pragma once
// The audio objects of the scene that stays loaded: the sound manager with its mixers, the music
// manager on the music mixer and the listener that follows the main camera.
#include <string>

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Audio {

// Creates the three under `parent` (roots when null). False, with `error` naming the missing
// file, when a clip cannot be loaded; nothing is created then.
bool CreateAudioManagers(Engine::GameObject* parent, std::string& error);

}  // namespace Korvu::Audio
