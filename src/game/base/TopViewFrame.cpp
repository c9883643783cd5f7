/*
 * Derives the table's outline and a disc for each pocket from the core's table, scales them to
 * world units and hands them to the top camera's controller. Without that controller, a table or a
 * readable geometry the camera is left as it was.
 */
#include "game/base/TopViewFrame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "controller/OrthoCamController.h"
#include "core/Core.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/base/GameBase.h"
#include "game/location/TableGeometry.h"

namespace Korvu::Game {
namespace {

using UIControllers::OrthoCamController;

// The ring of a declared pocket reaches this far (mm) into the table from the field's corner or
// middle point: its centre lies a little inside the mouth.
constexpr float kPocketMarkReach = 110.0f;

}  // namespace

void FrameTopView(GameBase& game) {
    Engine::GameObject* top = game.cameraTopObject();
    OrthoCamController* framing = top ? top->GetComponent<OrthoCamController>() : nullptr;
    GameCore::Core* core = game.core();
    if (!framing || !core || !core->table()) return;
    Location::TableGeometry plan;
    std::string error;
    if (!Location::TableGeometry::FromTable(*core->table(), plan, error)) {
        Engine::Debug::LogWarning("Top view: " + error);
        return;
    }
    const float s = GameCore::Core::KORVU_WORLD_SCALE;
    // Half extents of field plus board: a half width of 1000 and a board of 100 give 1100 before
    // scaling.
    const float x = (plan.halfWidth + plan.board) * s, z = (plan.halfLength + plan.board) * s;
    std::vector<glm::vec3> outline{{-x, 0.0f, -z}, {x, 0.0f, -z}, {x, 0.0f, z}, {-x, 0.0f, z}};
    std::vector<OrthoCamController::Disc> pockets;
    for (const Location::PocketMouth& mouth : plan.pockets) {
        float reach = kPocketMarkReach;
        // The disc covers the farthest outline point but never less than the mark: distances of 80
        // and 130 give 130, while 80 and 90 give 110.
        for (glm::vec2 p : mouth.outline) reach = std::max(reach, glm::distance(p, mouth.fieldPoint));
        pockets.push_back({glm::vec3(mouth.fieldPoint.x, 0.0f, mouth.fieldPoint.y) * s, reach * s});
    }
    framing->SetTable(std::move(outline), std::move(pockets));
    // The controller keeps this callback and may call it after the game is gone; the reference
    // then gives null and the list is empty.
    Engine::ObjectRef<GameBase> ref(&game);
    framing->SetInterface([ref] {
        GameBase* g = ref.get();
        return g && g->gameUIManageer() ? g->gameUIManageer()->ScreenCovers() : std::vector<Engine::Rect>{};
    });
}

}  // namespace Korvu::Game
