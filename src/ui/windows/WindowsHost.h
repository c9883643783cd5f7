#pragma once
// What the windows ask of the running game and the shell. The game base and the scene loader
// install their own implementation; every operation of the base class does nothing, so the
// windows also work in the lobby and in tests without a game. Rewarded videos go straight to the
// ads front (Ads::RewardedOffer).
#include <memory>

namespace Korvu::UIControllers {

enum class RunningGame { None, Tutorial01, Tutorial02, Tutorial03, Tutorial022, Quest, Match, Training };

// Hint modes of the aiming hint.
inline constexpr int HINT_X1 = 0;
inline constexpr int HINT_X2 = 1;
inline constexpr int HINT_X0 = 2;

class WindowsHost {
public:
    virtual ~WindowsHost() = default;

    // The running game and what its reports carry; the quest level and difficulty are those of the
    // launch data (the level 0-based), also for a tutorial.
    virtual RunningGame runningGame() const { return RunningGame::None; }
    virtual int questLevel() const { return 0; }
    virtual int questDifficulty() const { return 0; }
    virtual int playerScore() const { return 0; }
    virtual int AIScore() const { return 0; }
    virtual int playTime() const { return 0; }
    virtual int AISuccessPercent() const { return 0; }
    virtual bool launchIsGoalGame() const { return false; }

    // The running game.
    virtual void RestartScene() {}
    virtual void Exit() {}
    virtual int GetHintMode() const { return HINT_X1; }
    virtual bool hintEnhanced() const { return false; }
    virtual void SetHintsMode(int /*mode*/) {}
    virtual void SetInterfaceHintMode(int /*mode*/, bool /*animate*/) {}
    virtual void IncreaseLive() {}
    virtual void RestoreTimebacks() {}
    virtual void GameReady() {}
    virtual void SetLocationActive(bool /*visible*/) {}
    virtual void SetTrailsVisible(bool /*visible*/) {}

    // Scenes.
    virtual void LoadLobby() {}
    virtual void RestartLevel() {}
    virtual void NextLevel() {}

    // Shell: graphics quality (0..2) and volumes (0..1); the quality and sound managers by default.
    virtual void SetQuality(int quality);
    virtual void SetGameSoundsVolume(float volume);
    virtual void SetMusicVolume(float volume);
    virtual void SetUIVolume(float volume);

    // The installed host, or a default one that does nothing.
    static WindowsHost& Get();
    // Null: back to the default. The caller keeps the host: only a weak reference is held, so a
    // host dies with its owner (a game however it is freed), never after the events it holds.
    static void Install(const std::shared_ptr<WindowsHost>& host);

private:
    static inline std::weak_ptr<WindowsHost> s_host;
};

}  // namespace Korvu::UIControllers
