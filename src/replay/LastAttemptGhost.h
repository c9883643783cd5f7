#pragma once
// The ghost of the last attempt: after a time-back, the line the cue lay on at the strike and the
// paths the cue ball and the first ball it hit took, kept so the player can correct by what they
// saw, until the next strike. GhostLines draws it faintly on the cloth.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Behaviour.h"

namespace Korvu::Engine {
class LineRenderer;
}

namespace Korvu::Replay {

class ShotPaths;
struct ShotRecord;

struct LastAttemptGhost {
    glm::vec3 cueTip{0.0f};   // mm
    glm::vec3 cueButt{0.0f};  // mm, a cue's length behind the tip
    int cueball = -1;
    int objectBall = -1;  // -1: the cue ball hit no ball
    std::vector<glm::vec2> cueballPath;     // (x, z) mm
    std::vector<glm::vec2> objectBallPath;  // empty without an object ball
};

// The ghost of an attempt (rested or cut short) from its strike record and the paths so far.
LastAttemptGhost GhostOf(const ShotRecord& attempt, const ShotPaths& paths);

// Three faint lines on the cloth: the cue, the cue ball's path and the object ball's path.
class GhostLines : public Engine::Behaviour {
public:
    static constexpr float CLOTH_LIFT = 0.001f;  // scene units above the cloth
    static constexpr float ALPHA = 0.35f;

    void Show(const LastAttemptGhost& ghost);
    void Hide();
    bool shown() const { return _shown; }
    // The cue, the cue ball's path, the object ball's path.
    Engine::LineRenderer* line(int i) const;

protected:
    void Awake() override;

private:
    Engine::LineRenderer* _lines[3] = {nullptr, nullptr, nullptr};
    bool _shown = false;
};

}  // namespace Korvu::Replay
