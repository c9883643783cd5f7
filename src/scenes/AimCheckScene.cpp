#include "scenes/AimCheckScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "cue/CueFactory.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "game/GamePresence.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "game/location/TableGeometry.h"
#include "physics/TableBase.h"

namespace Korvu::App {
namespace {

using namespace Korvu::Engine;
using Game::LocationController;
using GameCore::Core;

constexpr float S = Core::KORVU_WORLD_SCALE;

// The aim passes this far (mm, across the aim) beside the apex ball's centre: a thin cut, so the
// ghost ball, the apex ball's path and the cue ball's deflection all show.
constexpr float kCutOffset = 45.0f;

// The aiming camera as the player controller frames a ball: 2 m back along the aim, 0.4 m over
// the cloth, looking at the ball and pitched up by 6 degrees so the table ahead fills the view.
constexpr float kEyeBack = 2.0f;
constexpr float kEyeUp = 0.4f;
constexpr float kEyePitch = -6.0f;
constexpr float kAimFieldOfView = 28.0f;

// The top camera hangs under the lamp shades, so it sees the table and not the lamps.
constexpr float kTopHeight = 0.9f;

// Room around the table in the top view, as a share of the table's outer size.
constexpr float kTopMargin = 1.03f;

// A camera of this scene, cleared like the room's own camera.
Camera* MakeCamera(const char* name, bool orthographic, const Camera* room) {
    GameObject* obj = GameObject::Create(name);
    obj->setTag(Camera::kMainCameraTag);
    auto* camera = obj->AddComponent<Camera>();
    camera->setOrthographic(orthographic);
    camera->setNearClipPlane(0.05f);
    camera->setFarClipPlane(orthographic ? 5.0f : 40.0f);
    if (room) {
        camera->setClearFlags(room->clearFlags());
        camera->setBackgroundColor(room->backgroundColor());
    }
    return camera;
}

// Runs the game core on the room's table and keeps one of the two cameras on.
class AimCheckDriver : public Behaviour {
public:
    Camera* aimCamera = nullptr;
    Camera* topCamera = nullptr;
    GameObject* locationCamera = nullptr;
    bool topView = false;

    ~AimCheckDriver() override {
        Game::GamePresence::Unmark(this);
    }

protected:
    void Start() override {
        LocationController* location = LocationController::instance();
        if (!location) {
            Debug::LogError("AimCheckScene: the room has no location controller");
            return;
        }
        location->SetTableSize(LocationController::Table12Ft);
        // The room's camera gives way to this scene's two.
        if (locationCamera)
            if (auto* camera = locationCamera->GetComponent<Camera>()) camera->setEnabled(false);

        _core = gameObject()->GetComponent<Core>();
        _core->environment().topViewActive = [this] { return topView; };
        _core->environment().topCamera = topCamera;
        _core->environment().tableSize = LocationController::Table12Ft;
        GameCore::Cue::InstallCue(_core->environment());
        std::string error;
        if (!_core->Init(Game::GameType::PYRAMID, nullptr, nullptr, &error)) {
            Debug::LogError("AimCheckScene: " + error);
            _core = nullptr;
            return;
        }
        // While this core runs the room's own lobby balls stay hidden.
        Game::GamePresence::Mark(this);
        location->UpdateLocation();
        Game::Location::TableGeometry plan;
        if (Game::Location::TableGeometry::FromTable(*_core->table(), plan, error)) {
            _outerHalf = {(plan.halfWidth + plan.board) * S, (plan.halfLength + plan.board) * S};
        } else {
            const auto& t = *_core->table();
            _outerHalf = {t.halfWidth() * S + 0.15f, t.halfLength() * S + 0.15f};
        }

        _core->CreateHints();
        _core->SetHintsMode(GameCore::Hints::HintMode::X1);

        // Aim from the cue ball at the apex of the rack: the ball nearest to it.
        auto& balls = *_core->balls();
        const glm::vec3 cueball = balls.cueballPositionInKorvuUnits();
        int apex = -1;
        float best = 0.0f;
        for (int i : balls.ballsOnTable()) {
            if (i == balls.cueballIndex()) continue;
            const float d = glm::length(balls.ball(i).body().position() - cueball);
            if (apex < 0 || d < best) {
                apex = i;
                best = d;
            }
        }
        glm::vec3 target = apex >= 0 ? balls.ball(apex).body().position() : glm::vec3(0.0f, cueball.y, 1.0f);
        glm::vec3 along = target - cueball;
        along.y = 0.0f;
        along = glm::normalize(along);
        target += glm::vec3(-along.z, 0.0f, along.x) * kCutOffset;
        glm::vec3 aim = target - cueball;
        aim.y = 0.0f;
        aim = glm::normalize(aim);

        const glm::vec3 ball = cueball * S;
        aimCamera->transform().setPosition(ball - aim * kEyeBack + glm::vec3(0.0f, kEyeUp - ball.y, 0.0f));
        aimCamera->transform().LookAt(ball);
        aimCamera->transform().Rotate({1.0f, 0.0f, 0.0f}, kEyePitch);
        aimCamera->setFieldOfView(kAimFieldOfView);
        topCamera->transform().setPosition({0.0f, kTopHeight, 0.0f});
        // The table's length across the screen: near end on the left, the rack on the right.
        topCamera->transform().LookAt(glm::vec3(0.0f), glm::vec3(-1.0f, 0.0f, 0.0f));
        FitTopCamera();

        auto& cue = *_core->cue();
        cue.Show(true, [] {});
        cue.setPan(std::atan2(-aim.z, -aim.x));
        // Chunks of the cue behind the aiming camera are cut off.
        cue.Cut(true);
        ApplyView();
        Debug::Log("AimCheckScene: cue ball " + std::to_string(balls.cueballIndex()) + " aimed at ball " +
                   std::to_string(apex) + ", " + std::to_string(balls.ballsOnTable().size()) + " balls on the table");
    }

    void Update() override {
        if (Input::WasKeyPressed(Key::Escape)) Application::Quit();
        if (!_core) return;
        if (Input::WasKeyPressed(Key::Tab)) {
            topView = !topView;
            ApplyView();
        }
        FitTopCamera();
    }

private:
    // Half the visible height that holds the whole table, rails included, at the screen's aspect.
    void FitTopCamera() {
        const float aspect = std::max(topCamera->aspect(), 0.1f);
        topCamera->setOrthographicSize(std::max(_outerHalf.x, _outerHalf.y / aspect) * kTopMargin);
    }

    void ApplyView() {
        aimCamera->setEnabled(!topView);
        topCamera->setEnabled(topView);
        if (LocationController* location = LocationController::instance()) location->SetTopViewMtl(topView);
        // The hint's lines keep their width on screen for the camera in use.
        _core->UpdateHints();
    }

    Core* _core = nullptr;
    glm::vec2 _outerHalf{1.0f, 2.0f};
};

void BuildScene(bool topView) {
    std::string error;
    GameObject* location = Game::Location::BuildLocation(error);
    if (!location) {
        Debug::LogError("AimCheckScene: the room cannot be built: " + error);
        return;
    }
    GameObject* roomCamera = location->FindChild(Game::Location::kMainCamera);
    const Camera* room = roomCamera ? roomCamera->GetComponent<Camera>() : nullptr;
    GameObject* game = GameObject::Create(AimCheckScene::kGameObject);
    game->AddComponent<Core>();
    auto* driver = game->AddComponent<AimCheckDriver>();
    driver->aimCamera = MakeCamera(AimCheckScene::kAimCamera, false, room);
    driver->topCamera = MakeCamera(AimCheckScene::kTopCamera, true, room);
    driver->locationCamera = roomCamera;
    driver->topView = topView;
}

}  // namespace

void AimCheckScene::Build(Scene&) { BuildScene(false); }

void AimCheckScene::BuildTop(Scene&) { BuildScene(true); }

void AimCheckScene::Register() {
    SceneRegistry::Add(kName, &Build);
    SceneRegistry::Add(kTopName, &BuildTop);
}

}  // namespace Korvu::App
