// One quest level on the headless backend, the player's side played by the quest shot search. The
// game's handler of the stop of the balls is wrapped, so each shot is seen just before the judge.
#include "LevelPlay.h"

#include "HeadlessGame.h"

#include <chrono>
#include <memory>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "LevelPredict.h"
#include "LevelSearch.h"
#include "ai/AIBrain.h"
#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/LastGameInfo.h"
#include "game/goal/GoalGameBase.h"
#include "scenes/GoalGameScene.h"
#include "shell/Settings.h"

namespace Korvu::Sim {

namespace {

using Game::AI::AIBrain;
using Game::GoalGames::GoalGameBase;
using GameCore::Balls::BallBase;
using Place = GameCore::Physics::TableSimulation::BallPlace;

// Simulated time without a strike after which the game is taken to be stuck.
constexpr int STALL_FRAMES = 60 * 120;

// Plays one level from scene set-up to its end. Loop reads the game's state label once per frame
// and answers it, while the callbacks set by Wire close the record of a shot when the balls rest.
// `_thinking`, `_decided` and `_inFlight` carry a shot from the brain's decision through the
// search to the judge.
class Level {
public:
    explicit Level(const LevelSetup& setup) : _setup(setup) {}

    // The brain goes first because it was built on the game and core that the shutdown takes down.
    // Member objects are destroyed after this body, so the backend still exists throughout.
    ~Level() {
        _brain.reset();
        Game::GoalGames::GoalGameScene::SetInterface(nullptr);
        ShutDownHeadlessGame();
        Game::LastGameInfo::InitNewGame(nullptr);
    }

    // Returns false only when Start fails; a lost, stalled or cut-off level is still a valid
    // result with its reason in `end`. If the game has gone, the lives and stars keep their
    // initial values.
    bool Play(LevelRecord& record, std::string& error) {
        _record = &record;
        if (!Start(error)) return false;
        Loop();
        if (GoalGameBase* g = game()) {
            record.livesLeft = g->livesLeft();
            if (record.won) record.stars = GoalGameBase::StarsFor(g->livesLeft(), g->livesTotal());
        }
        record.simulations = _predictor->simulations();
        return true;
    }

private:
    // Looked up afresh on each call, and null when there is no running game or it is of another
    // type. core() and balls() do not test for that, so they need a running game.
    GoalGameBase* game() const { return dynamic_cast<GoalGameBase*>(Game::GameBase::instance()); }
    GameCore::Core& core() const { return *game()->core(); }
    GameCore::Balls::BallsBase& balls() const { return *core().balls(); }

    // The engine reset must precede the scene registration, since it clears the registry, and the
    // launch data must be in place before the scene loads. Wire comes last because it needs the
    // started game's balls and table.
    bool Start(std::string& error) {
        const int tableSize = _setup.table == 12 ? 1 : 0;
        _predictor = ShotPredictor::Create(tableSize, error);
        if (!_predictor) return false;

        ResetHeadlessGame(_setup.seed, tableSize);
        // The player has been through the lobby, which takes the tutorial's closing window away.
        Managers::Settings::setTutorialCompleteMsgNeeded(false);
        // A copy, captured by value in the scene builder, so the builder does not depend on the
        // caller's pointer.
        const Game::GoalGames::GoalLevel level = *_setup.level;
        const std::string scene = Managers::Settings::QuestLevelSceneName(level.number);
        Engine::SceneRegistry::Add(scene, [level](Engine::Scene& s) { Game::GoalGames::GoalGameScene::Build(s, level); });
        Game::GoalGames::GoalGameScene::SetInterface(nullptr);
        // Difficulty 0 or 1: the table of the run, with the aiming hint.
        Game::LastGameInfo::InitNewGame(std::make_shared<Game::GoalGameLaunchData>(tableSize, level.number - 1, true));
        _record->layout = level.tables[static_cast<size_t>(tableSize)].balls;
        _record->balls = static_cast<int>(_record->layout.size());

        if (!Engine::SceneManager::LoadScene(scene)) {
            error = "the level's scene cannot be loaded";
            return false;
        }
        if (!WaitForGameStart(_backend, "the level did not start", error)) return false;
        Wire();
        return true;
    }

    void Wire() {
        GameCore::Core& c = core();
        WrapJudge(*game(), [this] { BeforeJudge(); }, [this] { AfterJudge(); });
        // Maps body addresses back to ball indices, as the search is handed bodies but the records
        // speak in indices.
        for (int i = 0; i < balls().count(); ++i) _indexOf[&balls().ball(i).body()] = i;
        // Gives the predictor the real table's bodies, so that ids copied from the game can be
        // translated to its own tables.
        _predictor->SetGameTable(c.table());
        _brain = std::make_unique<AIBrain>(game(), &c);
        // The callback only raises a flag. The strike itself is made from Loop, outside the
        // brain's own routine.
        _brain->DecisionDone.Add([this](Game::AI::AIDecision) { _decided = true; });
    }

    void Loop() {
        int lastStrike = _backend.framesRun();
        while (true) {
            GoalGameBase* g = game();
            if (!g) {
                _record->end = "stalled";
                return;
            }
            const std::string& label = g->stateLabel();
            // Tested ahead of the shot limit, so if the label already reads "Win" after the last
            // allowed shot, the run counts as won.
            if (label == "Win" || label == "Lose") {
                _record->won = label == "Win";
                _record->end = _record->won ? "won" : "lost";
                return;
            }
            // The stall clock is pushed forward while a shot is rolling, so only the 7200 frames
            // (60 * 120) between shots count against the game.
            if (_inFlight) lastStrike = _backend.framesRun();
            if (_record->shots >= _setup.maxShots && !_inFlight) {
                _record->end = "shot limit";
                return;
            }
            if (_backend.framesRun() - lastStrike > STALL_FRAMES) {
                _record->end = "stalled";
                return;
            }
            // Makes the player act once per state. After "Aiming" is answered, later frames with
            // the same label do nothing; when the label changes the memory is cleared, and the
            // next "Aiming" is answered again.
            if (label != _actedOn) _actedOn.clear();
            if (!_inFlight && _actedOn.empty() && !_thinking) Act(label);
            if (_thinking && _decided) Strike();
            Frame();
        }
    }

    void Frame() {
        _backend.RunFrames(1);
        // The judge may have closed the shot during this frame, leaving a new pending record
        // without paths. Testing `_inFlight` after the frame keeps Track from indexing into it.
        if (_setup.paths && _inFlight) Track();
        // Dropped each frame so that captured log lines do not pile up over a long level.
        Engine::Debug::ClearCaptured();
    }

    void Act(const std::string& label) {
        if (label == "Drag") {
            // A tap on ball 0 where it stands confirms the placement.
            _actedOn = label;
            balls().OnBallDown(0);
            balls().OnBallUp(0);
        } else if (label == "Aiming") {
            _actedOn = label;
            _thinking = true;
            _decided = false;
            _targets.clear();
            for (int i : balls().ballsOnTable())
                if (i != 0) _targets.push_back(i);
            // Ball 0 is offered as the ball to strike and the others on the table as targets. The
            // answer arrives through DecisionDone, possibly several frames later.
            game()->StartRoutine(_brain->ResolveDecision({0}, _targets, true));
        }
    }

    // Sets the cue from ball 0's current position. Trial strokes and the played stroke both go
    // through here, so they start from the same pose.
    void Pose(const Stroke& s) {
        GameCore::Cue::CueBase& cue = *core().cue();
        cue.PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
        cue.setPan(s.pan);
        cue.setTilt(s.tilt);
        cue.Offset(s.offset);
        cue.setDistance(cue.instance().shootDistance());
    }

    // The ball set's strike for the hit the cue makes, as the core would hand it over.
    GameCore::Physics::Strike StrikeOf(const Stroke& s) {
        Pose(s);
        const GameCore::Cue::HitDesc hit = core().cue()->GenerateHit(s.power);
        const auto& cs = hit.cueState;
        GameCore::Physics::StrikeInput in;
        in.ballPosition = balls().ball(0).body().position();
        in.radius = balls().radius();
        in.tipPosition = glm::vec3(cs.cuePositionX, cs.cuePositionY, cs.cuePositionZ);
        in.cueDirection = glm::vec3(cs.cueDirectionX, cs.cueDirectionY, cs.cueDirectionZ);
        in.tilt = cs.tilt;
        in.power = hit.power;
        return GameCore::Physics::ComputeStrike(in);
    }

    // Runs the search over the balls now on the table, opens the shot's record and plays the
    // chosen stroke through the game.
    void Strike() {
        _thinking = false;
        LevelShotSearch::Bodies bodies;
        for (GameCore::Physics::Bodies::BallBody* body : balls().bodies()) {
            const auto it = _indexOf.find(body);
            if (it != _indexOf.end() && balls().ball(it->second).state() == BallBase::ON_TABLE)
                bodies.emplace_back(it->second, body);
        }
        LevelShotSearch search(*_predictor, *_brain);
        const SearchChoice choice = search.Choose(bodies, [this](const Stroke& s) { return StrikeOf(s); });

        LevelShotRecord shot;
        shot.kind = choice.kind;
        shot.target = choice.target;
        shot.pocket = choice.pocket;
        shot.pan = choice.stroke.pan;
        shot.tilt = choice.stroke.tilt;
        shot.offset = choice.stroke.offset;
        shot.power = choice.stroke.power;
        shot.simulations = choice.simulations;
        if (_setup.paths) shot.paths.resize(static_cast<size_t>(balls().count()));
        _pending = shot;
        _predicted = choice.predicted;
        // The score and the flag are set before the hit, so the callbacks find them ready whenever
        // the balls come to rest.
        _scoreBefore = game()->score();
        _inFlight = true;
        if (_setup.paths) Track();
        // StrikeOf moved the real cue for the strokes tried, so the cue must be posed again for
        // the chosen one.
        Pose(choice.stroke);
        game()->Hit(choice.stroke.power);
    }

    // Adds a point only after a ball has moved at least 2.0 from its last kept point. The first
    // call, made before the hit, stores the starting places; a ball that stays put keeps that
    // single point.
    void Track() {
        for (int i : balls().ballsOnTable()) {
            const glm::vec3 p = balls().ball(i).body().position();
            auto& path = _pending.paths[static_cast<size_t>(i)];
            const glm::vec2 xz(p.x, p.z);
            if (path.empty() || glm::distance(xz, path.back()) >= 2.0f) path.push_back(xz);
        }
    }

    // Before the judge: whether the table copy saw this outcome, ball for ball.
    void BeforeJudge() {
        // An empty prediction counts as a miss. Otherwise a single ball in another place, or on
        // the table more than 0.5 away, spoils the match: 0.3 off passes, 0.6 does not. Positions
        // of balls off the table are not compared.
        bool same = !_predicted.balls.empty();
        for (const PredictedBall& b : _predicted.balls) {
            const BallBase& ball = balls().ball(b.index);
            const glm::vec3 p = ball.body().position();
            const Place place = ball.state() == BallBase::POCKET ? Place::POCKET
                                : ball.state() == BallBase::OUT  ? Place::OUT
                                                                 : Place::ON_TABLE;
            if (place != b.place || (place == Place::ON_TABLE && glm::distance(glm::vec2(p.x, p.z), b.xz) > 0.5f))
                same = false;
        }
        _pending.asPredicted = same;
        const BallBase::State s0 = balls().ball(0).state();
        _pending.cueballLost = s0 == BallBase::POCKET || s0 == BallBase::OUT;
    }

    // Runs after the game has scored the shot, so the difference is this shot's count: a score
    // going from 3 to 5 gives 2.
    void AfterJudge() {
        _pending.potted = game()->score() - _scoreBefore;
        ++_record->shots;
        _record->shotList.push_back(std::move(_pending));
        _pending = LevelShotRecord();
        _inFlight = false;
    }

    // Held by reference, so the setup must outlive this object; PlayLevel's caller owns it.
    const LevelSetup& _setup;
    Engine::HeadlessBackend _backend;
    Engine::HeadlessAudio _audio;
    LevelRecord* _record = nullptr;
    std::unique_ptr<ShotPredictor> _predictor;
    std::unique_ptr<AIBrain> _brain;
    std::unordered_map<const GameCore::Physics::Bodies::Body*, int> _indexOf;
    std::vector<int> _targets;  // the brain keeps its own copy; this one lives as long
    std::string _actedOn;
    bool _thinking = false;
    bool _decided = false;
    bool _inFlight = false;
    int _scoreBefore = 0;
    LevelShotRecord _pending;
    // What the search foresaw for the shot in flight, kept until BeforeJudge compares it with the
    // real outcome.
    Prediction _predicted;
};

}  // namespace

bool PlayLevel(const LevelSetup& setup, LevelRecord& record, std::string& error) {
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    {
        // The inner block destroys the level before the clock is read, so the wall time includes
        // the shutdown and the global state is cleared by the time this returns.
        Level level(setup);
        ok = level.Play(record, error);
    }
    record.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

}  // namespace Korvu::Sim
