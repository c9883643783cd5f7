#pragma once
// The paths the balls of one shot took: each ball's centre after every frame and where it touched
// something, and the contacts in the order they happened (a contact lasting several steps once).
// The game's recorder and the replay table fill it alike, so both tell the same story of a shot.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "physics/Collisions.h"

namespace Korvu::Replay {

enum class ContactKind { BALL, CUSHION, JAW, NOSE };

struct PathPoint {
    int step = 0;  // steps since the strike
    glm::vec2 xz{0.0f};
};

struct ShotContact {
    int step = 0;
    int ball = -1;   // the moving ball
    int other = -1;  // the other ball (BALL), else -1
    ContactKind kind = ContactKind::BALL;
    unsigned label = 0;  // the table body's label (cushion 1xx, jaw 2xx)
    int zone = 0;        // the moving ball's table zone
    glm::vec2 at{0.0f};  // the moving ball's centre where it touched
    glm::vec2 velocity{0.0f}, otherVelocity{0.0f};  // (x, z) mm/s as they met
};

class ShotPaths {
public:
    // Finds the ball index of a body; -1 for any body that is not a ball of the shot.
    using BallOf = std::function<int(const GameCore::Physics::Bodies::Body*)>;

    void Begin(int ballCount, int cueball);
    // Adds the point unless the ball has not moved since its last one.
    void Sample(int ball, int step, glm::vec2 xz);
    // A world collision event at `step`: kept (with both balls' points) unless it is the cloth, a
    // pocket's floor, wall or net, or the same contact as in the step before.
    void OnCollision(const GameCore::Physics::Events::CollisionEventData& e, int step, const BallOf& ballOf);

    int cueball() const { return _cueball; }
    int ballCount() const { return static_cast<int>(_paths.size()); }
    const std::vector<PathPoint>& path(int ball) const;
    const std::vector<ShotContact>& contacts() const { return _contacts; }
    // The first ball the cue ball touched; -1 when it touched none.
    int FirstObjectBall() const;
    // The path as (x, z) points only.
    std::vector<glm::vec2> Points(int ball) const;

private:
    int _cueball = -1;
    std::vector<std::vector<PathPoint>> _paths;
    std::vector<ShotContact> _contacts;
    // (ball, other ball or table body id) -> the last step it touched.
    std::map<std::pair<int, int>, int> _lastTouch;
};

}  // namespace Korvu::Replay
