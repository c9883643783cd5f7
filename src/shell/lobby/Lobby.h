#pragma once
// The main menu. While it lives the room shows its table lit, in the lobby's quality and at the
// lobby's frame rate, with the decorative balls racked on it; its buttons open the lobby's
// windows, and one switches the table between 10 and 12 feet. Each time it starts it logs so and
// checks for a newer version.
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Engine {
class Camera;
}

namespace Korvu::GameLobby {

class Lobby : public Engine::Behaviour {
public:
    using ButtonRef = Engine::ObjectRef<Engine::Button>;

    ButtonRef _playButton, _questsButton, _trainingButton, _onlineButton, _settingsButton;
    // The table-size action and the text that names the size shown.
    ButtonRef _tableSizeButton;
    Engine::ObjectRef<Engine::Text> _tableSizeText;
    // The lobby's own view of the room; the room's camera rests while it lives.
    Engine::ObjectRef<Engine::Camera> _camera;

    // The lobby object, or null outside the lobby.
    static Lobby* instance() { return _instatnce; }

    void OnPlayButton();
    void OnQuestsButton();
    void OnTrainingButton();
    void OnOnlineButton();
    void OnSettingsButton();
    // 10 feet <-> 12 feet: stored and shown at once.
    void OnChangeTableSize();

    ~Lobby() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bind(const ButtonRef& button, void (Lobby::*action)());
    void ShowTableSizeText();

    static inline Lobby* _instatnce = nullptr;
    Engine::ObjectRef<Engine::Camera> _roomCamera;
    int _shownTableSize = -1;
};

}  // namespace Korvu::GameLobby
