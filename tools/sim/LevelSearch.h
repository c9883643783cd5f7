#pragma once
// The quest player's shot search: ball 0 is always the cue ball. Candidates come from the
// computer's own analysis of the table (the straight shots it weighs, its chosen straight and
// bounce shots) and from the shots a quest level asks for beyond it — follow and draw for
// position, banks off a long cushion, massé and jump strokes round a blocker, combinations, and a
// fan of cuts across every ball. Each candidate is played out on a headless copy of the table
// (the strike made by the game's own cue), judged as the level judges it, and the ones that pot are
// weighed by what they leave: the ease of the next pot, tried out on the table copy too. The shots
// beyond the computer's own are tried one kind at a time, in that order, while none has potted.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "LevelPredict.h"
#include "physics/Body.h"

namespace Korvu::Game::AI {
class AIBrain;
}

namespace Korvu::Sim {

struct Stroke {
    float pan = 0.0f;              // the cue's convention: the cue lies along (cos pan, sin pan) from the ball
    float tilt = 0.0f;             // radians
    glm::vec2 offset{0.0f};        // tip offset, ball radii (y up: follow, down: draw)
    float power = 0.5f;            // 0..1
};

struct SearchChoice {
    Stroke stroke;
    std::string kind;     // what the shot is (see Prediction::Kind)
    int target = -1;      // the ball aimed at first
    int pocket = -1;      // the brain's pocket index 0..5 it was meant for, -1 for none
    Prediction predicted;
    float value = 0.0f;
    int simulations = 0;  // table copies played for this choice
};

class LevelShotSearch {
public:
    using Bodies = std::vector<std::pair<int, const GameCore::Physics::Bodies::BallBody*>>;
    // The strike the game's cue makes for a stroke from where ball 0 stands now.
    using StrikeOf = std::function<GameCore::Physics::Strike(const Stroke&)>;

    // `brain` has just analysed the table for ball 0 (its per-target tables are read).
    LevelShotSearch(ShotPredictor& predictor, const Game::AI::AIBrain& brain);

    SearchChoice Choose(const Bodies& bodies, const StrikeOf& strikeOf);

private:
    struct Tried {
        Stroke stroke;
        std::string kind;
        int target, pocket;
        Prediction predicted;
        float value;
    };
    using Layout = std::vector<std::pair<int, glm::vec2>>;

    // Plays the stroke on the table copy and keeps it; null if the balls did not come to rest.
    const Prediction* Try(const Stroke& s, const char* kind, int target, int pocket, int track = -1);
    // Signed miss of ball `ball`'s path at pocket `k` (0: it went in); huge without a path.
    float Miss(const Prediction& p, int ball, int k) const;
    // Moves the stroke's pan until ball `ball` goes into pocket `k`; true when it does.
    bool AimByPath(Stroke s, const char* kind, int aimed, int ball, int k);
    bool Potted() const;
    void DirectShots(bool refine);
    // The pan that sends ball `t` along `line` (towards pocket `k`), found from `pan`.
    float Aim(float pan, int t, int k, glm::vec2 line);
    void BrainShots();
    void Banks();
    void Combinations();
    void Masse();
    void Fans();
    void Leave();
    // The outcome's worth: winning, then balls potted and what is left for the next shot.
    float Value(const Prediction& p);
    float Lookahead(const Layout& after);
    // 0..1: how easy the easiest straight pot from `layout` looks.
    float Ease(const Layout& layout) const;
    // Where ball 0 must touch ball `t` at `tp` to send it to pocket `k`.
    glm::vec2 Ghost(glm::vec2 tp, int k) const;
    bool PathClear(const Layout& layout, glm::vec2 from, glm::vec2 to, int skipA, int skipB) const;
    glm::vec2 Position(int index) const;
    static Layout After(const Prediction& p);

    ShotPredictor& _predictor;
    const Game::AI::AIBrain& _brain;
    const StrikeOf* _strikeOf = nullptr;
    const Bodies* _bodies = nullptr;
    Layout _layout;
    std::vector<Tried> _tried;
    std::vector<std::pair<int, int>> _blocked;  // straight shots whose path ball 0 cannot take
    float _radius = 34.0f;
};

}  // namespace Korvu::Sim
