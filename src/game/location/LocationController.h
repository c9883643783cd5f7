#pragma once
// Dresses the room's table for its size: swaps the table's meshes, the lamps over it and the
// decorative balls of the lobby, and shows or hides the room and the table lamp. One lives in the
// scene "DefaultLocation", which stays loaded for the whole run.
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"

namespace Korvu::Engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace Korvu::Engine

namespace Korvu::Game {

class LocationController : public Engine::Behaviour {
public:
    enum TableSize { Table10Ft = 0, Table12Ft = 1 };

    // A renderer with the mesh it shows for each table size.
    struct MeshHolder {
        Engine::MeshRenderer* renderer = nullptr;
        std::array<std::shared_ptr<Engine::Mesh>, 2> meshes;
    };
    // Where the room's camera stands for each table size, and what it looks at.
    struct CameraPose {
        glm::vec3 position{0.0f};
        glm::vec3 target{0.0f};
    };
    // What the scene hands to the controller (its objects, all built beforehand).
    struct Setup {
        std::vector<MeshHolder> tableBody;  // cushions, rails, sights, apron and legs
        std::vector<MeshHolder> pockets;    // holes, leather rims, nets
        MeshHolder cloth;
        Engine::GameObject* room = nullptr;
        Engine::GameObject* tableLamp = nullptr;
        Engine::GameObject* balls12ft = nullptr;
        Engine::GameObject* balls10ft = nullptr;
        std::vector<Engine::GameObject*> tableLampsSide;
        Engine::GameObject* lampHolder12ft = nullptr;
        Engine::GameObject* lampHolder10ft = nullptr;
        std::vector<Engine::GameObject*> reflectionProbes;
        std::shared_ptr<Engine::Material> tableMtl;
        std::shared_ptr<Engine::Material> tableTopViewMtl;
        Engine::GameObject* camera = nullptr;
        std::array<CameraPose, 2> cameraPoses;
    };

    // The first controller created; null when none is alive.
    static LocationController* instance() { return s_instance; }

    explicit LocationController(Setup setup);
    ~LocationController() override;

    TableSize size() const { return _size; }
    bool showLocation() const { return _showLocation; }
    bool showTableLamp() const { return _showTableLamp; }

    void UpdateLocation();
    // 1: the 12-foot balls, 0: the 10-foot balls, -1: none; anything else changes nothing.
    void SetLobbyBalls(int mode);
    void SetLocationActive(bool value);
    void SetTableLampActive(bool value);
    // Stores the size, dresses the table and saves the size in the settings.
    void SetTableSize(TableSize size);
    // Dresses the table for `size` and leaves the settings alone (a replay on the other table).
    void DressTable(TableSize size);
    // Shows or hides the room probes that polished surfaces mirror; shown again, they take the
    // room anew.
    void SetReflectionsActive(bool value);
    void SetTopViewMtl(bool value);

protected:
    void Awake() override;

private:
    // The low quality draws no reflections.
    void OnQualityChanged(int quality);
    void RefreshReflections();

    static inline LocationController* s_instance = nullptr;

    Setup _setup;
    TableSize _size = Table10Ft;
    bool _showLocation = true;
    bool _showTableLamp = true;
};

}  // namespace Korvu::Game
