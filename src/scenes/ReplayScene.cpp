/*
 * Plays one recorded shot in a scene of its own. SetShot parks the record and its file name in
 * function-local statics, and Build reads them later when the registry runs it, so the shot must
 * be set before the scene loads. Build lays out the stage and controls, fits the room's table to
 * the shot, creates the balls and passes them with a ShotReplay to ReplayControls. When the shot
 * or the ball description is missing it returns early, leaving the controls to show the reason.
 */
#include "scenes/ReplayScene.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "engine/Templates.h"
#include "scenes/GameSceneStage.h"
#include "game/location/LocationController.h"
#include "physics/BallDescription.h"
#include "replay/ShotReplay.h"
#include "scenes/ReplayControls.h"
#include "shell/Settings.h"

namespace Korvu::Replay {

namespace {

using GameCore::Balls::BallBase;

std::optional<ShotRecord>& Shot() {
    static std::optional<ShotRecord> shot;
    return shot;
}
std::string& FileName() {
    static std::string name;
    return name;
}

// The room goes back to the table of the settings (and the lobby's rack) when the replay goes.
class RoomTableHandback : public Engine::Behaviour {
protected:
    // Reads the setting when the replay goes, not when it starts, so the table follows the size
    // chosen at that moment. The room may be absent by then, hence the check.
    void OnDestroy() override {
        if (Game::LocationController* room = Game::LocationController::instance())
            room->DressTable(Managers::Settings::TableSize() != 0 ? Game::LocationController::Table12Ft
                                                                   : Game::LocationController::Table10Ft);
    }
};

}  // namespace

void ReplayScene::SetShot(const ShotRecord& shot, const std::string& file) {
    Shot() = shot;
    FileName() = file;
}

void ReplayScene::ClearShot() {
    Shot().reset();
    FileName().clear();
}

void ReplayScene::Register() { Engine::SceneRegistry::Add(kName, &Build); }

void ReplayScene::Build(Engine::Scene&) {
    const Game::GameSceneStage stage = Game::BuildGameSceneStage(kName, kObject);
    if (!stage.gameObject) return;
    auto* controls = stage.gameObject->AddComponent<ReplayControls>();
    if (!Shot()) {
        Engine::Debug::LogError(std::string(kName) + ": no shot to play (start the game with --replay FILE)");
        controls->ShowProblem("No shot file to play: start the game with --replay FILE");
        return;
    }
    // A reference into the static slot, not a copy, so the slot must stay filled until Build ends.
    const ShotRecord& shot = *Shot();
    if (Game::LocationController* room = Game::LocationController::instance()) {
        room->DressTable(shot.tableSize != 0 ? Game::LocationController::Table12Ft : Game::LocationController::Table10Ft);
        room->SetLobbyBalls(-1);  // the shot's own balls stand on the table
        // Added only when there is a room to restore, and before the description is loaded, so the
        // table is handed back even if Build stops at the error below.
        stage.gameObject->AddComponent<RoomTableHandback>();
    }

    std::string error;
    GameCore::Physics::BallDescription desc;
    if (!GameCore::Physics::BallDescription::Load(GameCore::Physics::BallDescription::PYRAMID, desc, error)) {
        Engine::Debug::LogError(std::string(kName) + ": " + error);
        controls->ShowProblem(error);
        return;
    }
    Engine::GameObject* container = Engine::GameObject::Create("Balls", stage.gameObject);
    std::vector<BallBase*> balls;
    for (const ShotBall& b : shot.balls) {
        Engine::GameObject* obj = Engine::Templates::Instantiate(GameCore::Balls::BallsBase::BALL_PREFAB, container);
        BallBase* ball = obj ? obj->GetComponent<BallBase>() : nullptr;
        if (!ball) continue;
        obj->setName("Ball " + std::to_string(b.index));
        ball->Init(b.index, GameCore::Balls::PyramidBalls::RADIUS, desc.settings);
        // The list is indexed by ball index, not by creation order, and gaps hold null. Balls 0
        // and 3 alone give four entries with 1 and 2 null, so users of the list must expect null.
        if (balls.size() <= static_cast<size_t>(b.index)) balls.resize(static_cast<size_t>(b.index) + 1, nullptr);
        balls[static_cast<size_t>(b.index)] = ball;
    }

    auto* replay = stage.gameObject->AddComponent<ShotReplay>();
    replay->endOnInput = false;
    replay->holdAtRest = -1.0f;
    replay->leadIn = 1.0f;  // the layout shows before the loading screen is gone
    replay->topMargin = 1.35f;  // the table clear of the label and the buttons
    // Attached last, once the replay's options are set. The title is the bare file name:
    // "shots/a.txt" shows as "a.txt".
    controls->Attach(*replay, shot, std::move(balls), std::filesystem::path(FileName()).filename().string());
}

}  // namespace Korvu::Replay
