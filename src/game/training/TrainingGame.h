#pragma once
// Free practice on the full pyramid: no opponent, no score, no fouls. The player breaks, then
// shoots at will with any ball, may move or remove balls, and may undo shots with a limited
// number of time-backs.
#include <memory>

#include "game/base/GameBase.h"

namespace Korvu::Game {

class TrainingWindowsHost;

class TrainingGame : public GameBase {
public:
    static constexpr const char* SCENE_NAME = "TrainingGameScene";
    static constexpr int TIME_BACKS_LIMIT = 3;

    void InitGameBase() override;
    void StartGame() override;
    void Hit(float power) override;
    void Check() override;
    void NextShot() override;

    // False, changing nothing, when no time-back is left (or the game never started).
    bool TimeBack();
    // The time-back button and the B key: a time-back with its sound, or, when none is left,
    // the window that offers more.
    void RequestTimeBack();
    void RestoreTimebacks();
    // Interface button: enters editing, or leaves it when editing.
    void EditBalls();
    void EditBallsDone();
    void EditBallsCancel();
    // A fresh rack: the scene again.
    bool Rerack();

    int timeBacksLeft() const { return _timeBacksLeft; }
    int timeBacksLimit() const { return _timeBacksLimit; }

protected:
    void Update() override;
    void OnDestroy() override;
    void PrepareEnvironment() override;

private:
    int _timeBacksLeft = TIME_BACKS_LIMIT;
    GameUIView* _trainingGameUIManager = nullptr;
    int _timeBacksLimit = TIME_BACKS_LIMIT;
    // The windows reach this game through it while it runs.
    std::shared_ptr<TrainingWindowsHost> _windowsHost;
};

}  // namespace Korvu::Game
