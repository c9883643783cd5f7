/*
 * Runs a match between the human, player 0, and a computer whose results are steered. When the
 * computer is to play, WaitingForDecision turns the difficulty, the score and the miss count into
 * a wish to pot or miss. The brain's routine answers through OnDecisionDone, which stores the
 * decision, aims the cue and enters the spectate state; Shot then draws the cue back and strikes
 * with the stored power. After a human foul the brain first picks a ball to remove, then the same
 * path follows. InitCore must have built the rules and the brain before a decision is requested.
 */
#include "game/match/PVEGame.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "ai/AIStats.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/location/LocationController.h"
#include "game/match/DecisionArrow.h"
#include "game/rules/FreePyramidRules.h"
#include "shell/AnalyticsManager.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "shell/audio/SoundManager.h"
#include "utils/Assert.h"
#include "utils/Log.h"

namespace Korvu::Game {

using Managers::Settings;

namespace {

constexpr const char* kStars = "************************";
constexpr float kDragSeconds = 1.5f;
// Height of an arrow above its ball or pocket, added after scaling and therefore in scene units.
constexpr float kArrowLift = 0.2f;

// Shortest text that reads back as the same float: "0.8", not "0.800000".
std::string Text(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

// The arrow's ring lies on the cloth under the lifted arrow.
void LayMarkOnCloth(Engine::GameObject* arrow) {
    if (!arrow) return;
    if (Engine::GameObject* mark = arrow->FindChild(DecisionArrow::kMark)) {
        const glm::vec3 p = arrow->transform().position();
        mark->transform().setPosition({p.x, DecisionArrow::kMarkHeight, p.z});
    }
}

}  // namespace

// These are shares from 0 to 1, not percents, and they fall as the difficulty number rises. Level
// 0 takes the default.
float PVEGame::DesiredSuccessPercent(int difficulty) {
    switch (difficulty) {
        case 1: return 0.6f;
        case 2: return 0.3f;
        case 3: return 0.0f;
        default: return 0.8f;
    }
}

PVEGame::Limits PVEGame::DrawLimits(int difficulty) {
    using Engine::Random;
    switch (difficulty) {
        // Braces evaluate the draws left to right, so they fill maxLead, maxRemain, maxMisses and
        // maxBallsInRow in that order.
        case 0: return {Random::Range(0, 1), Random::Range(3, 5), Random::Range(3, 5), Random::Range(1, 2)};
        case 1: return {Random::Range(1, 4), Random::Range(2, 3), Random::Range(2, 3), Random::Range(1, 3)};
        case 2: return {Random::Range(2, 5), Random::Range(1, 3), Random::Range(1, 2), Random::Range(1, 5)};
        // Nothing is random here: with 0 misses allowed, ShotShouldSucceed returns true at its
        // first test, even for a miss count of 0.
        case 3: return {16, 0, 0, 16};
        default: return {};
    }
}

// The miss limit is tested first and overrides both the row limit and the score. After that the
// score decides: with maxLead 4, maxRemain 2 and p = 3, c = 5 pots (5 < 7 and 5 >= 5), c = 6 pots
// only if matchResultShouldBe is set (5 >= 6 fails), and c = 7 misses (7 < 7 fails).
bool PVEGame::ShotShouldSucceed(const Limits& limits, int missCounter, int ballsInRow, int p, int c,
                                bool matchResultShouldBe) {
    if (missCounter >= limits.maxMisses) {
        Utils::Log::Push("Дофига промахов, пора попадать!");
        return true;
    }
    if (ballsInRow < limits.maxBallsInRow)
        return c < limits.maxLead + p && (limits.maxRemain + p >= c || matchResultShouldBe);
    Utils::Log::Push("Слишком много шаров подряд, надо мазать/ Должно быть не больше " +
                     std::to_string(limits.maxBallsInRow));
    return false;
}

void PVEGame::InitCore() {
    GameBase::InitCore();
    // If the base did not start the match, _rules and _gameAI stay null; Check returns early in
    // that case.
    if (!_started) return;
    _playerID = 0;
    // The breaker id must be read before it is flipped further down, or this match would begin
    // with the next match's breaker.
    _rules = std::make_unique<Rules::FreePyramidRules>(balls(), 2, Settings::PVEBreakerID());
    _rules->Init(_playerID);

    _desiredSuccessPercent = DesiredSuccessPercent(Settings::PVEDifficulty());
    AI::AIStats::Init();
    const float success = AI::AIStats::GetCurrentSuccess();
    _AIMissCounter = 0;
    // The comparison is strict, so a target of 0.0 leaves the flag false for a success of 0 or
    // more.
    _matchResultShouldBe = success < _desiredSuccessPercent;
    Utils::Log::Push(kStars);
    Utils::Log::Push("PVE STARTED:");
    Utils::Log::Push("currentSuccess=" + Text(success));
    Utils::Log::Push("desired success=" + Text(_desiredSuccessPercent));
    Utils::Log::Push("Match result should be", _matchResultShouldBe);
    Utils::Log::Push(kStars);

    _gameAI = std::make_unique<AI::AIBrain>(this, _core);
    // Both handlers must be in place before the first WaitingForDecision, since the brain's
    // answers come back only through them.
    _gameAI->DecisionDone.Add([this](AI::AIDecision d) { OnDecisionDone(d); });
    _gameAI->TakeBallDecisionDone.Add([this](int index) { OnDecisionTakeBallDone(index); });

    InstallWindowsHost();
    // The breaker alternates from match to match.
    Settings::setPVEBreakerID(Settings::PVEBreakerID() == 0 ? 1 : 0);
    if (LocationController* location = LocationController::instance()) location->SetTableLampActive(false);
    ShowArrows(false);
}

void PVEGame::StartGame() {
    AllPlayersReady();
    Analytics::AnalyticsManager::PVEGameStarted(Player::PlayerProgress::maxLevel(), Settings::PVEDifficulty(),
                                                Settings::TableSize(), 0, 0, 0, AI::AIStats::successPercent());
}

void PVEGame::Check() {
    // The base goes first because it runs the rules; the turn and the in-row counts read below are
    // those left after judging.
    TurnBasedGame::Check();
    if (!_rules || _rules->gameOver()) return;
    const std::vector<int>& inRow = _rules->ballsInRow();
    const int mine = inRow.size() > 0 ? inRow[0] : 0;
    const int its = inRow.size() > 1 ? inRow[1] : 0;
    Utils::Log::Push("шаров подряд " + std::to_string(mine) + " " + std::to_string(its));
    if (_rules->myTurn())
        ++_AIMissCounter;
    else if (its > 0)
        _AIMissCounter = 0;
    Utils::Log::Push("AI MISS IN ROW " + std::to_string(_AIMissCounter));
}

// Clears the arrows and the decision whoever played the shot, so nothing of the old turn stays on
// show.
void PVEGame::Hit(float power) {
    GameBase::Hit(power);
    ShowArrows(false);
    _decision.reset();
}

void PVEGame::TopViewUpdated(bool value) {
    for (Engine::GameObject* arrow : {arrow1, arrow2}) {
        if (!arrow) continue;
        // Child 0 is the graphic, the first child MakeArrow adds. Only it is switched, so the
        // arrow's own active state is kept.
        if (arrow->childCount() > 0) arrow->GetChild(0)->SetActive(!value);
    }
}

std::vector<int> PVEGame::CueballCandidates() const {
    KORVU_ASSERT(_rules);
    // The break is played with ball 0 alone; after it, each ball on the table is a candidate if
    // the rules allow a change.
    if (!_rules->cueballChangeAvailable() || _rules->firstHit()) return {0};
    return startedBalls().ballsOnTable();
}

// Prepares one computer shot. The limits are drawn anew on each call, so two shots at the same
// score can get different wishes. The wish is kept for lastShotResultShouldBe and passed to the
// brain, whose routine runs on after this method returns.
void PVEGame::WaitingForDecision() {
    TurnBasedGame::WaitingForDecision();
    // The brain and the rules come with the start of the match.
    KORVU_ASSERT(_gameAI && _rules);
    const std::vector<int> candidates = CueballCandidates();
    const int difficulty = Settings::PVEDifficulty();
    const Limits limits = DrawLimits(difficulty);
    Utils::Log::Push("maxLead =", limits.maxLead);
    Utils::Log::Push("maxRemain =", limits.maxRemain);
    Utils::Log::Push("maxMisses =", limits.maxMisses);
    Utils::Log::Push("maxBallsInRow =", limits.maxBallsInRow);
    const int p = PlayerScore();
    const int c = OpponentScore();
    const std::vector<int>& inRow = _rules->ballsInRow();
    const int its = inRow.size() > 1 ? inRow[1] : 0;
    const bool shouldBe = ShotShouldSucceed(limits, _AIMissCounter, its, p, c, _matchResultShouldBe);
    _lastShotResultShouldBe = shouldBe;
    Utils::Log::Push("Счетчик промахов:" + std::to_string(_AIMissCounter));
    Utils::Log::Push(kStars);
    Utils::Log::Push("SCORE: " + std::to_string(p) + ":" + std::to_string(c));
    Utils::Log::Push("Shot result should be", shouldBe);
    Utils::Log::Push("WAITING FOR DECISION");
    Utils::Log::Push(kStars);
    StartRoutine(_gameAI->ResolveDecision(candidates, startedBalls().ballsOnTable(), shouldBe));
}

void PVEGame::OnDecisionDone(AI::AIDecision decision) {
    GameCore::Balls::BallsBase* set = &startedBalls();
    // Stored as a copy because Shot reads the power later, over many frames.
    _decision = decision;
    set->ChangeCueball(decision.cueballID);
    _core->cue()->setPan(decision.pan);
    if (decision.safety) {
        Engine::Debug::LogWarning("Отыгрыш!");
    } else {
        const float s = GameCore::Core::KORVU_WORLD_SCALE;
        const glm::vec3 lift(0.0f, kArrowLift, 0.0f);
        // The index is checked before the ball is looked up; without a valid declared ball the
        // first arrow keeps its old place.
        if (arrow1 && decision.declaredBall >= 0 && decision.declaredBall < set->count())
            arrow1->transform().setPosition(set->ball(decision.declaredBall).body().position() * s + lift);
        if (arrow2) arrow2->transform().setPosition(decision.pocktPosition * s + lift);
        // The marks come after the arrows have moved, since LayMarkOnCloth copies each arrow's x
        // and z.
        LayMarkOnCloth(arrow1);
        LayMarkOnCloth(arrow2);
        ShowArrows(true);
    }
    // The break replaces the brain's power, in the stored copy that Shot will read.
    if (_rules->firstHit()) _decision->power = Engine::Random::Range(0.55f, 0.62f);
    ChangeState(SpectateState());
}

void PVEGame::StartSpectacle() { StartRoutine(Shot()); }

Engine::Routine PVEGame::Shot() {
    // The spectate state starts the stroke once a decision has come.
    KORVU_ASSERT(_core && _core->cue() && _decision);
    GameCore::Cue::CueBase* cue = _core->cue();
    Utils::Log::Push("START DRAG. TILT=" + Text(cue->tilt()));
    // Copied out of _decision, which Hit or the stroke's callback may reset before the routine and
    // the callback are done with it.
    const float power = _decision->power;
    float t = 0.0f;
    while (t < kDragSeconds) {
        // The cap makes the last step land exactly on kDragSeconds, whatever the frame length, so
        // the draw ends at its full distance. A power of 0.6 ends at MIN_DISTANCE plus 0.6 of
        // MAX_DISTANCE.
        t = std::min(kDragSeconds, t + Engine::Time::fixedDeltaTime());
        const float e = std::clamp(Engine::Easing::OutCubic(t, 0.0f, 1.0f, kDragSeconds), 0.0f, 1.0f);
        cue->setDistance(GameCore::Cue::CueBase::MIN_DISTANCE +
                         power * GameCore::Cue::CueBase::MAX_DISTANCE * e);
        co_await Engine::NextFrame{};
    }
    co_await Engine::Seconds{1.0f};
    ShowArrows(false);
    // The stroke begins: a notice of the moment before (the foul that gave this turn) goes.
    _gameUIManager->Idle();
    cue->AnimatedShoot([this, power] {
        // The callback runs at the end of the stroke animation, so the core and the cue are looked
        // up again instead of reusing the routine's pointers.
        if (!_core) return;
        _core->Hit(power);
        if (GameCore::Cue::CueBase* c = _core->cue()) c->Hide(false);
        _decision.reset();
    });
}

// Replaces the base version without calling it, so the sound and the foul state are repeated here.
// The answer arrives in OnDecisionTakeBallDone.
void PVEGame::WaitingForDecidedTakeBall() {
    Managers::SoundManager::Foul();
    ChangeState(FoulState());
    KORVU_ASSERT(_gameAI);
    StartRoutine(_gameAI->ResolveTakeBallDecision(CueballCandidates(), startedBalls().ballsOnTable()));
}

void PVEGame::OnDecisionTakeBallDone(int index) {
    Utils::Log::Push("AI решил убрать шар номер " + std::to_string(index));
    // The ball goes first, because WaitingForDecision reads the balls on the table again for the
    // shot that follows.
    startedBalls().RackBall(index, 0);
    WaitingForDecision();
}

void PVEGame::ShowArrows(bool visible) {
    if (arrow1) arrow1->SetActive(visible);
    if (arrow2) arrow2->SetActive(visible);
}

}  // namespace Korvu::Game
