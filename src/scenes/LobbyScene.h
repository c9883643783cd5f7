#pragma once
// The scene "LobbyScene": the main menu over the room of "DefaultLocation" (a title, the big
// menu buttons that pop in one after another, settings and the table size at the side) and the
// lobby's camera on the lit table.
namespace Korvu::Engine {
class Scene;
}

namespace Korvu::GameLobby {

class LobbyScene {
public:
    static constexpr const char* kName = "LobbyScene";
    // Object paths, for scripts and tests.
    static constexpr const char* kRoot = "Lobby";
    static constexpr const char* kCanvas = "LobbyCanvas";
    static constexpr const char* kCamera = "LobbyCamera";

    static void Build(Engine::Scene& scene);
    static void Register();
};

}  // namespace Korvu::GameLobby
