/*
 * Runs one game's table, balls, cue and physics, from set-up through each shot to rest. Init
 * builds the parts and lets the balls settle; until it succeeds, Hit and LateUpdate do nothing.
 * Hit saves the layout, strikes the cue ball and raises _action, after which LateUpdate advances
 * the physics in fixed steps each frame. The physics reports back through two handlers, one
 * turning contacts into sounds, trails and ball events, the other ending the shot. Hints, trails
 * and camera queries are thin layers that cope with a missing part.
 */
#include "core/Core.h"

#include "core/BallsBase.h"
#include "core/HitDesc.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "physics/KorvuPhysics.h"
#include "physics/TableBase.h"
#include "utils/Assert.h"
#include "utils/Log.h"
#include "utils/Util.h"

namespace Korvu::GameCore {

using Physics::Bodies::BallBody;
using Physics::Bodies::Body;

namespace {

const glm::vec4 kCueballTrail{0x41 / 255.0f, 0xF1 / 255.0f, 0xE1 / 255.0f, 1.0f};  // #41F1E1
const glm::vec4 kObjectTrail{0x16 / 255.0f, 0x34 / 255.0f, 0x22 / 255.0f, 1.0f};   // #163422

const char* GameTypeName(Game::GameType type) {
    switch (type) {
        case Game::GameType::PYRAMID: return "PYRAMID";
        case Game::GameType::POOL8: return "POOL8";
        case Game::GameType::POOL9: return "POOL9";
        case Game::GameType::POOL10: return "POOL10";
        case Game::GameType::SNOOKER: return "SNOOKER";
    }
    // Reached only for a value outside the listed ones; the name is used just for the log.
    return "";
}

// Gives null for a null body, and also when the body's owner is not a ball of this game, so
// callers need a single null check.
Balls::BallBase* OwnerOf(const BallBody* body) {
    return body ? dynamic_cast<Balls::BallBase*>(body->ball) : nullptr;
}

}  // namespace

Core::Core() = default;

Core::~Core() {
    // The world keeps a pointer to the ball set's body list; it goes first.
    _physics.reset();
    // The ball set keeps a pointer to the table, so the table is released last.
    _cue.reset();
    _balls.reset();
    _table.reset();
}

// Builds the parts in order of need: the balls take the table, the cue takes this core, and the
// physics takes the table and the balls' bodies. The environment must be filled in beforehand,
// since the table size, goal-game option and factories come from it.
bool Core::Init(Game::GameType gameType, Engine::Transform* ballsPositionsTemplate,
                Engine::Transform* cueOrientationTemplate, std::string* error) {
    Utils::Log::Push("Core: Init", GameTypeName(gameType));
    std::string err;
    if (gameType != Game::GameType::PYRAMID) {
        err = "Core: no table, balls and cue for game type " + std::to_string(static_cast<int>(gameType));
    } else {
        Table::TableOptions options;
        options.goalGame = _environment.goalGame;
        _table = Physics::PyramidTable::Load(this, _environment.tableSize, options, err);
        if (_table) _balls = Balls::PyramidBalls::Create(this, _table.get(), ballsPositionsTemplate, gameObject(), err);
        if (_balls && _environment.createCue) _cue = _environment.createCue(*this);
        if (_balls && !_cue) err = "Core: no cue for the table (the environment makes none)";
    }
    // One test covers every failure above, because each step runs only if the one before it
    // succeeded and the cue is the last.
    if (!_cue) {
        Utils::Log::Push("Core: Init failed", err);
        if (error) *error = err;
        return false;
    }

    if (_environment.createPlayerController) {
        // Without a main camera no controller is made; the camera getters below then use their
        // fallbacks.
        if (Engine::Camera* camera = Engine::Camera::main())
            _playerController = _environment.createPlayerController(*this, *camera->gameObject(), cueOrientationTemplate);
    }

    // Length of one physics step in seconds: one frame at the base rate, divided by the sub-steps.
    const float timeStep = Utils::Util::CutOffFloat(1.0f / static_cast<float>(BASE_FRAMERATE * PHYSICS_SUB_STEPS));
    // The world gets the address of the body list, not a copy, so it sees bodies removed from the
    // list later.
    _physics = std::make_unique<Physics::KorvuPhysics>(this, _table.get(), &_balls->bodies(), timeStep);
    _physics->PhysicsStopped.Add(this, &Core::OnPhysicsStopped);
    _physics->OnCollision.Add(this, &Core::OnPhysicsCollision);

    // Let the balls drop onto the cloth and settle, silently.
    _physics->Skip();
    _balls->Update();

    _launched = true;
    // Set after the settling, since a stop reported there would clear it. It stays true until the
    // first shot has come to rest.
    _firstHitInGame = true;
    // Gives rewinding a layout to return to even before the first strike.
    SaveDataForRewind();
    return true;
}

void Core::Hit(float power) {
    if (!_launched) return;
    // Has to come before the strike, so a rewind returns to the layout the shot was played from.
    SaveDataForRewind();
    // Old trails go first; clearing after the next lines would also remove the cue ball's new one.
    ClearTrails();
    Balls::BallBase& cueball = _balls->ball(_balls->cueballIndex());
    cueball.SetTrailActive(true, kCueballTrail);
    _physicsClock.Reset();
    _action = true;
    const Cue::HitDesc hit = _cue->GenerateHit(power);
    // Listeners hear of the strike before the balls receive it, so they still see the layout at
    // rest.
    OnStrike.Invoke(hit);
    _balls->Hit(hit);
    cueball.PlayCueToBallSound(power);
}

void Core::LateUpdate() {
    if (!_launched || !_action) return;
    // Turns frame time into a number of whole steps. A frame may yield none; the balls are then
    // still updated and OnFrameStepped gets 0.
    const int steps = _physicsClock.Advance(Engine::Time::deltaTime());
    _lastFrameSteps = 0;
    for (int i = 0; i < steps; ++i) {
        // Counted before stepping, so the step that reports the stop is included.
        ++_lastFrameSteps;
        // A false step has just reported the stop; OnPhysicsStopped has ended the shot.
        if (!_physics->Step()) break;
    }
    if (!_action) return;
    _balls->Update();
    OnFrameStepped.Invoke(_lastFrameSteps);
}

// Maps a cushion or pocket jaw to a table side 0 to 3, or -1 when the body belongs to no side. The
// range test keeps the jaw index within the table of 12: label 201 reads entry 0 and gives side 3,
// label 207 reads entry 6 and gives side 1.
int Core::BorderSide(const Body& other) {
    if (other.classID == Body::BORDER) {
        switch (other.label) {
            case 102: return 0;
            case 104: return 3;
            case 105: return 1;
            case 108: return 3;
            case 109: return 1;
            case 111: return 2;
            default: return -1;
        }
    }
    if (other.classID == Body::POCKET_SPHERE && other.label >= 201 && other.label <= 212) {
        static constexpr int kJawSides[12] = {3, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3};
        return kJawSides[other.label - 201];
    }
    return -1;
}

void Core::OnPhysicsCollision(const Physics::Events::CollisionEventData& e) {
    // The world raises contacts of its ball bodies, each owned by a ball of the set, with a body.
    Balls::BallBase* ball = OwnerOf(e.ball);
    KORVU_ASSERT(ball && e.other);
    const Body& other = *e.other;

    // Worked out apart from the sounds, because a pocket jaw counts as a side contact yet plays a
    // pocket sound.
    const int side = BorderSide(other);
    if (side >= 0) ball->CollideBorder(side);

    switch (other.classID) {
        case Body::BORDER:
        case Body::BORDER_END:
            ball->PlayBallToBorderSound(e.velocity);
            return;
        case Body::POCKET_SPHERE:
            ball->PlayBallPocketSphereBorder(e.velocity);
            return;
        case Body::PLANE:
            // Only a real drop onto the cloth is heard, not rolling.
            if (e.ball->oldState.linVelocity.y < -400.0f) ball->PlayBallToTableSound(e.velocity);
            return;
        case Body::POCKET_BORDER:
            ball->PlayBallPocketBackBorder(e.velocity);
            return;
        default:
            break;
    }

    // The cast gives null for anything that is not a ball body, and OwnerOf passes that on, so
    // other bodies end here.
    Balls::BallBase* target = OwnerOf(dynamic_cast<const BallBody*>(&other));
    if (!target) return;
    // Every ball contact is passed on, however soft; the speed limit below applies to the sound
    // alone.
    _balls->Collide(*ball, *target);
    if (e.velocity > 2.0f) ball->PlayBallToBallSound(e.velocity);
    // Only a ball touched by the cue ball gets a trail here; a ball moved by another object ball
    // does not.
    if (e.ball->isCueball) target->SetTrailActive(true, kObjectTrail);
}

void Core::OnPhysicsStopped() {
    Utils::Log::Push("==============================Core onPhysicsStopped");
    // Cleared before the events, so listeners find the shot already over.
    _action = false;
    OnShotRested.Invoke();
    OnPhysicStoppedAction.Invoke();
    // The first-shot flag is cleared only after both events, so their listeners can still tell
    // that this was the opening shot.
    _firstHitInGame = false;
    // The hook is optional; without it, trails stay until the next Hit or Stop clears them.
    if (_environment.trailsAutoClear && _environment.trailsAutoClear()) ClearTrails();
}

// Ends a shot at once: Skip lets the physics finish without waiting for frames, and clearing
// _action keeps LateUpdate from stepping on. It may be called before Init, when there is no
// physics yet.
void Core::Stop() {
    ClearTrails();
    if (_physics) _physics->Skip();
    _action = false;
}

// Layout and view are saved together so that both belong to the same moment. Either part may be
// missing.
void Core::SaveDataForRewind() {
    if (_balls) _balls->SaveBallsDataForRewind();
    if (_playerController) _playerController->SaveLastView();
}

// Builds the hint display from its template. If the template or its hint component is missing,
// _hint stays null and the hint calls below do nothing or report X0.
void Core::CreateHints() {
    Engine::GameObject* container = cueContainer();
    if (!_hintContainer) _hintContainer = Engine::GameObject::Create("Hints", container);
    if (!Engine::Templates::Exists(HINT_PREFAB)) {
        Utils::Log::Push("Core: no hint template", HINT_PREFAB);
        return;
    }
    Engine::GameObject* obj = Engine::Templates::Instantiate(HINT_PREFAB, _hintContainer);
    if (!obj) return;
    obj->setName("Hint");
    // Looks through every component and takes the first that is a HintView, whatever its concrete
    // type.
    for (Engine::Component* c : obj->GetComponents<Engine::Component>()) {
        if (auto* hint = dynamic_cast<Hints::HintView*>(c)) {
            _hint = hint;
            break;
        }
    }
    if (_hint) _hint->Init(this);
}

void Core::SetHintsVisible(bool value) {
    if (_hintContainer) _hintContainer->SetActive(value);
}

// X0 is the off mode and hides the container; any other mode shows it. _hintEnhanced is set by X2
// and not reset by a later change of mode.
void Core::SetHintsMode(Hints::HintMode mode) {
    if (_hint) _hint->SetMode(mode);
    SetHintsVisible(mode != Hints::HintMode::X0);
    if (mode == Hints::HintMode::X2) _hintEnhanced = true;
}

Hints::HintMode Core::GetHintMode() const { return _hint ? _hint->mode() : Hints::HintMode::X0; }

void Core::UpdateHints() {
    if (_hint) _hint->UpdateHint();
}
void Core::ShowHints() {
    if (_hint) _hint->Show();
}
void Core::HideHints() {
    if (_hint) _hint->Hide();
}

void Core::ClearTrails() {
    if (_balls) _balls->ClearTrails();
}

void Core::SetTrailsVisible(bool visible) {
    if (_balls) _balls->SetTrailsVisible(visible);
}

// Asks the controller first, then the main camera, whose world position is divided by the scale to
// get Korvu units, and gives the origin when there is neither.
glm::vec3 Core::cameraPositionInKorvuUnits() const {
    if (_playerController) return _playerController->cameraPositionInKorvuUnits();
    if (Engine::Camera* camera = Engine::Camera::main()) return camera->transform().position() / KORVU_WORLD_SCALE;
    return glm::vec3(0.0f);
}

// Without a controller the cue ball stands in as the target.
glm::vec3 Core::cameraTargetInKorvuUnits() const {
    if (_playerController) return _playerController->cameraTargetInKorvuUnits();
    return _balls ? _balls->cueballPositionInKorvuUnits() : glm::vec3(0.0f);
}

// The fallback measures between the two getters above, so it is in Korvu units as well.
float Core::cameraRadius() const {
    if (_playerController) return _playerController->radius();
    return glm::length(cameraPositionInKorvuUnits() - cameraTargetInKorvuUnits());
}

// An unset hook counts as no top view.
bool Core::topViewActive() const { return _environment.topViewActive && _environment.topViewActive(); }

Engine::GameObject* Core::cueContainer() {
    return _environment.cueContainer ? _environment.cueContainer : gameObject();
}

}  // namespace Korvu::GameCore
