// One match against the computer on the headless backend, the human side played by a second
// brain: it taps the cue ball to confirm the break placement, takes the ball its brain picks after
// the computer's foul, and strikes every shot to pot with its brain's aim and power (the break at
// 0.6 with ball 0). The game's own handler of the rest of the balls is wrapped so the shot is seen
// just before and just after the judge.
#include "MatchPlay.h"

#include "HeadlessGame.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "ai/AIBrain.h"
#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/LastGameInfo.h"
#include "game/match/PVEGame.h"
#include "scenes/PVEGameScene.h"
#include "physics/KorvuPhysics.h"
#include "shell/AnalyticsManager.h"
#include "shell/Settings.h"

namespace Korvu::Sim {

namespace {

using Game::AI::AIBrain;
using Game::AI::AIDecision;
using GameCore::Balls::BallBase;

// These values index score, shots and fouls, and are compared with the turn counter of the rules,
// so they cannot be renumbered on their own.
constexpr int HUMAN = 0;
constexpr int COMPUTER = 1;
// Replaces the power the brain chose, for the opening shot alone; the brain's pan is still used.
constexpr float HUMAN_BREAK_POWER = 0.6f;
constexpr float HEAVY_WEIGHT = 3.0f;
// Simulated time without a stroke after which the game is taken to be stuck.
constexpr int STALL_FRAMES = 60 * 300;
// Compared with the end of a captured log line, so a prefix does not matter. If the logged text
// changes, the start of a decision is no longer noticed and the frame counts go wrong.
constexpr std::string_view WAITING_LINE = "WAITING FOR DECISION";

bool EndsWith(std::string_view s, std::string_view tail) {
    // The length test must come first: for a shorter s the unsigned subtraction would wrap round
    // and substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Holds one match from loading the scene to shutting the game down. Loop steps the backend frame
// by frame and acts for the human, while callbacks set up in Wire record the computer's decisions,
// the collisions and the judged shots. BeginShot opens a shot and AfterJudge closes it, and the
// human does nothing in between.
class Match {
public:
    explicit Match(const MatchSetup& setup) : _setup(setup) {}

    ~Match() {
        // The brain was built on the game and its core, so it goes before they are shut down. The
        // backend and audio members still exist here, since members are destroyed after this body
        // has run.
        _humanBrain.reset();
        Game::PVEGameScene::SetInterface(nullptr);
        ShutDownHeadlessGame();
    }

    bool Play(MatchRecord& record, std::string& error) {
        _record = &record;
        record.seed = _setup.seed;
        // The remainder is the side itself: seed 4 gives 0, the human, and seed 5 gives 1, the
        // computer.
        record.breaker = static_cast<int>(_setup.seed % 2);
        if (!Start(record.breaker, error)) return false;
        Loop();
        record.frames = _backend.framesRun();
        // With the game gone there are no rules to ask. Loop has already marked the match as
        // stalled, so the scores stay 0 and it still counts as a result.
        if (!game()) return true;
        record.score[HUMAN] = game()->rules()->GetScore(HUMAN);
        record.score[COMPUTER] = game()->rules()->GetScore(COMPUTER);
        // Loop leaves the end empty just when it stops on a win or loss label. The winner is then
        // taken from the scores and not from the label; other endings keep -1.
        if (record.end.empty()) {
            record.end = "8 points";
            record.winner = record.score[HUMAN] > record.score[COMPUTER] ? HUMAN : COMPUTER;
        }
        return true;
    }

private:
    // Looked up anew on each call and null when no game of this type is running. core() and
    // balls() use the result unchecked, so they may be called only while a game exists.
    Game::PVEGame* game() const { return dynamic_cast<Game::PVEGame*>(Game::GameBase::instance()); }
    GameCore::Core& core() const { return *game()->core(); }
    GameCore::Balls::BallsBase& balls() const { return *core().balls(); }

    bool Start(int breaker, std::string& error) {
        // The second argument picks the table: 1 for 12 feet, 0 for any other size. The settings
        // and launch data follow it and must be in place before the scene is loaded below.
        ResetHeadlessGame(_setup.seed, _setup.table == 12 ? 1 : 0);
        Managers::Settings::setCueballAutoSelect(true);
        Managers::Settings::setPVEDifficulty(_setup.difficulty);
        Managers::Settings::setPVEBreakerID(breaker);
        Game::PVEGameScene::Register();
        Game::PVEGameScene::SetInterface(nullptr);
        Game::LastGameInfo::InitNewGame(std::make_shared<Game::PVEGameLaunchData>(true));

        if (!Engine::SceneManager::LoadScene(Game::PVEGameScene::kName)) {
            error = "the match scene cannot be loaded";
            return false;
        }
        if (!WaitForGameStart(_backend, "the match did not start (a missing or malformed table or ball description?)", error))
            return false;
        // Has to wait until the game has started, because it reaches into the game, its core and
        // its balls.
        Wire();
        return true;
    }

    void Wire() {
        Game::PVEGame* g = game();
        GameCore::Core& c = core();
        // Seen before the judge and after it: the game's handler goes between the two.
        WrapJudge(*g, [this] { BeforeJudge(); }, [this] { AfterJudge(); });

        // Collisions name bodies, not ball numbers, so this maps one to the other. A body that is
        // not found here is no ball, and the handler below ignores it.
        for (int i = 0; i < balls().count(); ++i) _indexOf[&balls().ball(i).body()] = i;
        c.physics()->OnCollision.Add([this](const GameCore::Physics::Events::CollisionEventData& e) {
            // The first contact is kept and later ones are ignored until BeginShot sets the field
            // back to -1.
            if (_firstHitBall >= 0 || !e.ball || !e.other) return;
            const auto self = _indexOf.find(e.ball);
            const auto other = _indexOf.find(e.other);
            if (self == _indexOf.end() || other == _indexOf.end()) return;
            // Asked at each collision because the cue ball can be a different ball from shot to
            // shot. It may be either party of the contact, so both are tested.
            const int cueball = balls().cueballIndex();
            if (self->second == cueball) _firstHitBall = other->second;
            else if (other->second == cueball) _firstHitBall = self->second;
        });

        g->gameAI()->DecisionDone.Add([this](AIDecision d) { OnComputerDecision(d); });
        // The backend's clock, as the brain reads it by default, or the model clock; either way
        // every reading (one per sweep step) is counted.
        const double step = _setup.sweepStepSeconds;
        // Each reading moves the clock on by one step: at 0.00025 s per step, the 40th reading
        // adds 0.01 s to the backend's time. The running count is never reset within a match, so
        // the added time cannot jump back between decisions.
        g->gameAI()->SetSliceClock([this, step] {
            ++_clockReadings;
            ++_decisionReadings;
            return _backend.RealTimeSeconds() + step * static_cast<double>(_clockReadings);
        });

        _humanBrain = std::make_unique<AIBrain>(g, &c);
        // The callbacks just store the result and raise the flag; Loop then calls HumanAct, so the
        // strike is not made from inside the brain's own event. Both events share one flag, and
        // _humanTakes tells which result to read.
        _humanBrain->DecisionDone.Add([this](AIDecision d) {
            _humanDecision = d;
            _humanDecided = true;
        });
        _humanBrain->TakeBallDecisionDone.Add([this](int index) {
            _humanTake = index;
            _humanDecided = true;
        });
    }

    // --- the frame loop -------------------------------------------------------------------

    void Frame() {
        // One frame at a time, so that Loop can look at the game's state between frames.
        _backend.RunFrames(1);
        // The engine keeps every line; only the start of the computer's search is of interest.
        for (const auto& line : Engine::Debug::CapturedLines())
            if (EndsWith(line.text, WAITING_LINE)) {
                // The search has not reached its sweep yet: that starts two frames later.
                _decisionStartFrame = _backend.framesRun();
                _decisionReadings = 0;
            }
        // Without this the same waiting line would be found again on the next frame and would
        // restart the decision's counters.
        Engine::Debug::ClearCaptured();
    }

    // Runs until a win or loss, the shot limit or a stall. The ending is tested before the human
    // acts, and the frame comes last, so input given in a pass takes effect in that same pass.
    void Loop() {
        int lastStroke = _backend.framesRun();
        int strokes = 0;
        while (true) {
            Game::PVEGame* g = game();
            if (!g) {
                _record->end = "stalled";
                _record->stalledIn = "no game";
                return;
            }
            const std::string& label = g->stateLabel();
            if (label == "Win" || label == "Lose") return;
            // A new stroke by either side restarts the stall clock; frames spent aiming or placing
            // the ball do not.
            if (strokes != _strokes) {
                strokes = _strokes;
                lastStroke = _backend.framesRun();
            }
            // Waits until no shot is in flight, so the last shot is judged and recorded before the
            // match is cut off.
            if (_record->shots[HUMAN] + _record->shots[COMPUTER] >= _setup.maxShots && !_inFlight) {
                _record->end = "shot limit";
                return;
            }
            // The limit is 60 * 300 = 18000 frames, five simulated minutes since the last stroke
            // was noticed.
            if (_backend.framesRun() - lastStroke > STALL_FRAMES) {
                _record->end = "stalled";
                _record->stalledIn = label;
                return;
            }
            // The human acts once per state: _actedOn keeps the label that was handled, and
            // another label has to appear before the next action.
            if (label != _actedOn) _actedOn.clear();
            if (!_inFlight && _actedOn.empty() && !_humanThinking) HumanTurn(label);
            if (_humanThinking && _humanDecided) HumanAct();
            Frame();
        }
    }

    // --- the human side -------------------------------------------------------------------

    std::vector<int> Candidates() const {
        // For the break the brain may use ball 0 alone; afterwards any ball still on the table may
        // serve as the cue ball.
        return game()->rules()->firstHit() ? std::vector<int>{0} : balls().ballsOnTable();
    }

    // The strings are the game's own state labels and must match them exactly, odd spelling
    // included. In any other state nothing is done and the frames simply run on.
    void HumanTurn(const std::string& label) {
        if (label == "Drag") {
            // A tap on the cue ball where it stands confirms the placement.
            const int cueball = balls().cueballIndex();
            _actedOn = label;
            balls().OnBallDown(cueball);
            balls().OnBallUp(cueball);
        } else if (label == "Take Bueball" || label == "Aiming") {
            _actedOn = label;
            _humanThinking = true;
            // Cleared before the routine starts, so a decision that arrives during the start is
            // not wiped out.
            _humanDecided = false;
            _humanTakes = label != "Aiming";
            _humanCandidates = Candidates();
            _humanTargets = balls().ballsOnTable();
            game()->StartRoutine(_humanTakes ? _humanBrain->ResolveTakeBallDecision(_humanCandidates, _humanTargets)
                                             : _humanBrain->ResolveDecision(_humanCandidates, _humanTargets, true));
        }
    }

    void HumanAct() {
        _humanThinking = false;
        if (_humanTakes) {
            // Taking a ball is no stroke, so no shot is opened and the stall clock runs on.
            balls().OnBallClick(_humanTake);
            return;
        }
        const bool isBreak = game()->rules()->firstHit();
        // The cue ball is chosen first because the cue's pivot is then placed at its position.
        balls().ChangeCueball(_humanDecision.cueballID);
        GameCore::Cue::CueBase& cue = *core().cue();
        cue.PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
        cue.setPan(_humanDecision.pan);
        cue.setDistance(cue.instance().shootDistance());
        // Comes before the hit, so the contacts of this strike are recorded against a fresh shot.
        BeginShot();
        game()->Hit(isBreak ? HUMAN_BREAK_POWER : _humanDecision.power);
    }

    // --- the computer side ----------------------------------------------------------------

    void OnComputerDecision(const AIDecision& d) {
        ComputerCounts& cc = _record->computer;
        // Both ends count: with the start at frame 100 and the decision at 103, this gives 4.
        const int frames = _backend.framesRun() - _decisionStartFrame + 1;
        ++cc.decisions;
        cc.decisionFrames += frames;
        cc.decisionFramesMax = std::max(cc.decisionFramesMax, frames);
        cc.sweepSteps += _decisionReadings;
        cc.sweepStepsMax = std::max(cc.sweepStepsMax, static_cast<int>(_decisionReadings));
        _computerDecision = d;
        // Positions are read now because the balls will have moved by the time the shot is judged.
        // An index outside the table's balls gives (0, 0), and the y of the vector holds the
        // table's z.
        const auto xz = [this](int i) {
            if (i < 0 || i >= balls().count()) return glm::vec2(0.0f);
            const glm::vec3 p = Position(i);
            return glm::vec2(p.x, p.z);
        };
        _decisionCue = xz(d.cueballID);
        _decisionTarget = xz(d.declaredBall);
        _computerTryPot = game()->lastShotResultShouldBe();
        _computerPending = true;
        // The computer's strike is made by the game, not here, so its shot is opened at the
        // decision.
        BeginShot();
    }

    // --- one shot -------------------------------------------------------------------------

    void BeginShot() {
        _inFlight = true;
        // Forgets the previous shot's contact; if the cue ball touches nothing, -1 stays and is
        // what the record shows.
        _firstHitBall = -1;
        ++_strokes;
    }

    glm::vec3 Position(int index) const { return balls().ball(index).body().position(); }

    // The brain pocket nearest to where a pocketed ball lies.
    int PocketOf(int index) const {
        const glm::vec3 p = Position(index);
        const auto& pockets = game()->gameAI()->pocketInfo();
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (int k = 0; k < AIBrain::POCKETS; ++k) {
            const glm::vec3 q = pockets[static_cast<size_t>(k)].insidePosition;
            // Height is left out and the distance is measured on the table plane. The strict
            // comparison below keeps the lower pocket number on a tie.
            const float d = glm::length(glm::vec2(p.x - q.x, p.z - q.z));
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        return best;
    }

    void BeforeJudge() {
        ShotRecord shot;
        // Turn, break flag and ball lists are taken before the judge runs; the foul is its verdict
        // and is added in AfterJudge.
        shot.shooter = game()->rules()->turnCounter();
        shot.isBreak = game()->rules()->firstHit();
        shot.firstHitBall = _firstHitBall;
        for (int i : balls().ballsPocket()) shot.pocketed.emplace_back(i, PocketOf(i));
        shot.out = balls().ballsOut();
        if (shot.shooter == COMPUTER && _computerPending) {
            const AIDecision& d = _computerDecision;
            shot.tryPot = _computerTryPot;
            // The order matters: a safety is one whatever it declares. Otherwise declaring the cue
            // ball itself means a bounce, so cue ball 4 with declared ball 4 is a bounce and with
            // declared ball 7 a straight shot.
            shot.kind = d.safety ? "safety" : d.declaredBall == d.cueballID ? "bounce" : "straight";
            shot.weight = d.weight;
            shot.cueball = d.cueballID;
            shot.declaredBall = d.declaredBall;
            shot.declaredPocket = d.declaredPocket;
            shot.pan = d.pan;
            shot.power = d.power;
            shot.cueX = _decisionCue.x;
            shot.cueZ = _decisionCue.y;
            shot.targetX = _decisionTarget.x;
            shot.targetZ = _decisionTarget.y;
            shot.pocketX = d.pocktPosition.x;
            shot.pocketZ = d.pocktPosition.z;
            if (d.declaredBall >= 0 && d.declaredBall < balls().count()) {
                const glm::vec3 e = Position(d.declaredBall);
                shot.declaredEndX = e.x;
                shot.declaredEndZ = e.z;
                for (const auto& [ball, pocket] : shot.pocketed)
                    if (ball == d.declaredBall) shot.declaredEndPocket = pocket;
                // The right ball in the wrong pocket does not count: declared for pocket 2 but
                // found in 3 gives false.
                shot.declaredPotted = shot.declaredEndPocket == d.declaredPocket;
            }
        }
        _pendingShot = shot;
    }

    void AfterJudge() {
        ShotRecord& shot = _pendingShot;
        shot.foul = game()->rules()->foul();
        MatchRecord& r = *_record;
        const int side = shot.shooter == COMPUTER ? COMPUTER : HUMAN;
        ++r.shots[side];
        if (shot.foul) ++r.fouls[side];
        // The break is left out of the computer's statistics, though it has already been added to
        // its shots above.
        if (side == COMPUTER && _computerPending && !shot.isBreak) Count(shot);
        _computerPending = false;
        // Lets Loop act for the human again and apply the shot limit.
        _inFlight = false;
        r.shotList.push_back(shot);
    }

    // Sorts a judged shot into the statistics. Safeties and shots meant to miss leave early, so
    // the ratios below measure real attempts: a straight one of weight 3.5 adds to declared,
    // straight and straightHeavy alike.
    void Count(const ShotRecord& shot) {
        ComputerCounts& cc = _record->computer;
        if (shot.kind == "safety") {
            ++cc.safeties;
            return;
        }
        if (!shot.tryPot) {
            ++cc.misses.count;
            if (!shot.pocketed.empty()) ++cc.misses.potted;
            if (shot.declaredPotted) ++cc.missesDeclared;
            return;
        }
        const auto add = [&](Ratio& ratio) {
            ++ratio.count;
            if (shot.declaredPotted) ++ratio.potted;
        };
        add(cc.declared);
        if (shot.kind == "bounce") {
            add(cc.bounce);
            return;
        }
        add(cc.straight);
        if (shot.weight >= HEAVY_WEIGHT) add(cc.straightHeavy);
    }

    // A reference and not a copy, so the caller's setup has to outlive the match.
    const MatchSetup& _setup;
    Engine::HeadlessBackend _backend;
    Engine::HeadlessAudio _audio;
    MatchRecord* _record = nullptr;

    std::unordered_map<const GameCore::Physics::Bodies::Body*, int> _indexOf;
    int _firstHitBall = -1;
    int _strokes = 0;
    bool _inFlight = false;
    ShotRecord _pendingShot;
    int64_t _clockReadings = 0;
    int64_t _decisionReadings = 0;

    std::string _actedOn;
    std::unique_ptr<AIBrain> _humanBrain;
    bool _humanThinking = false;
    bool _humanDecided = false;
    bool _humanTakes = false;
    AIDecision _humanDecision;
    int _humanTake = -1;
    // The brain holds the lists it was given until its event.
    std::vector<int> _humanCandidates, _humanTargets;

    int _decisionStartFrame = 0;
    AIDecision _computerDecision;
    bool _computerTryPot = false;
    bool _computerPending = false;
    glm::vec2 _decisionCue{0.0f}, _decisionTarget{0.0f};
};

}  // namespace

// The inner block ends the match before the clock is read again, so the wall time includes the
// shutdown. Matches must run one after another, because the game and its settings are reached
// through static functions.
bool PlayMatch(const MatchSetup& setup, MatchRecord& record, std::string& error) {
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    {
        Match match(setup);
        ok = match.Play(record, error);
    }
    record.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

}  // namespace Korvu::Sim
