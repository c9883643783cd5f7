/*
 * Registers a factory that builds a CueBase for whichever core calls it; the caller owns the
 * result.
 */
#include "cue/CueFactory.h"

#include <memory>

#include "core/Core.h"
#include "cue/CueBase.h"

namespace Korvu::GameCore::Cue {

void InstallCue(CoreEnvironment& environment) {
    environment.createCue = [](Core& core) -> std::unique_ptr<CueView> { return std::make_unique<CueBase>(&core); };
}

}  // namespace Korvu::GameCore::Cue
