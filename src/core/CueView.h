#pragma once
// What the core needs of the cue: the strike it makes for a power. The cue library's CueBase
// implements it; the core makes its cue through CoreEnvironment::createCue.
#include "core/HitDesc.h"

namespace Korvu::GameCore::Cue {

class CueView {
public:
    virtual ~CueView() = default;
    virtual HitDesc GenerateHit(float power) = 0;
};

}  // namespace Korvu::GameCore::Cue
