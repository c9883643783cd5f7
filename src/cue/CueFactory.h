#pragma once
// Lets a core make the game's cue: fills the environment's cue factory with CueBase.
namespace Korvu::GameCore {
struct CoreEnvironment;
}

namespace Korvu::GameCore::Cue {

void InstallCue(CoreEnvironment& environment);

}  // namespace Korvu::GameCore::Cue
