#pragma once
// The match interface: the shot-cycle panels and buttons of the base, a score plate at the top
// centre (the human's score first) and the match's banners: taking a ball after the computer's
// foul, the human's foul, the computer's break and whose turn it is. The match's own win and lose
// windows end it.
//
// Only the match's interface header is used here, so this library does not link the match (the
// match creates this manager).
#include <string>

#include "engine/Object.h"
#include "game/match/MatchUIView.h"
#include "gameui/GameBaseUIManager.h"

namespace Korvu::Game::UI {

class PVEGameUIManager : public GameBaseUIManager, public MatchUIView {
public:
    static constexpr const char* kTakeBallText = "Opponent's foul: tap a ball to remove";
    static constexpr const char* kFoulText = "Foul! The opponent removes a ball";
    static constexpr const char* kOpponentsBreakText = "The opponent breaks";
    static constexpr const char* kYourTurnText = "Your turn";
    static constexpr const char* kOpponentsTurnText = "Opponent's turn";

    // Makes the interface on a new object under `parent` (null: the scene root).
    static PVEGameUIManager* Create(Engine::GameObject* parent = nullptr);

    void Init() override;
    void SetOpponentBreakPanelVisible(bool visible) override { SetOpponentsBreakPanelActive(visible); }

    // MatchUIView
    void SetScore(int score1, int score2) override;
    void SetTakeBallPanelActive(bool active) override;
    void SetFoulPanelActive(bool active) override;
    void SetOpponentsTurnPanelActive(bool active) override;
    void SetYourTurnPanelActive(bool active) override;
    void SetOpponentsBreakPanelActive(bool active) override;
    void ShowSuccessWindow(int starCount) override;
    void ShowFailWindow() override;

    const std::string& scoreText() const;
    Engine::GameObject* takeBallPanel() const { return _takeBallUIPanel.get(); }
    Engine::GameObject* foulPanel() const { return _foulUIPanel.get(); }
    Engine::GameObject* yourTurnPanel() const { return _yourTurnPanel.get(); }
    Engine::GameObject* opponentsTurnPanel() const { return _opponentsTurnPanel.get(); }
    Engine::GameObject* opponentsBreakPanel() const { return _opponentsBreakPanel.get(); }

protected:
    void Build() override;
    // Taking a ball and the foul show the match's banners.
    void CreateStates() override;

private:
    Engine::ObjectRef<Engine::GameObject> _matchContainer, _takeBallUIPanel, _foulUIPanel, _yourTurnPanel,
        _opponentsTurnPanel, _opponentsBreakPanel;
    Engine::ObjectRef<Engine::Text> _score;
};

}  // namespace Korvu::Game::UI
