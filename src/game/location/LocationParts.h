#pragma once
// What the room and the table are made of: their materials, and the one way a part of them joins
// the scene (a mesh with its material that casts no shadow maps, split finely enough for its
// baked light when the material bakes it).
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Game::Location {

struct Materials {
    std::shared_ptr<Engine::Material> cloth, cushion, wood, bodyWood, sights, hole, leather, net;
    std::shared_ptr<Engine::Material> floor, rug, wall, panel, panelFrame, ceiling;
    std::shared_ptr<Engine::Material> furniture, upholstery;
    std::shared_ptr<Engine::Material> ivory, cueBall;
    std::shared_ptr<Engine::Material> shade, shadeInside, brass, glow, bulb, sconceShade;
};

Materials MakeMaterials();

// Longest edge (scene units) of a baked surface's triangles: short enough to carry the pools of
// light; the cloth is split finest, the room's big walls coarsest.
inline constexpr float kBakedEdge = 0.5f;
inline constexpr float kClothEdge = 0.1f;
inline constexpr float kWallEdge = 0.3f;

// `mesh` split for its material's baked light (edges up to `bakedEdge`); as it is otherwise, or
// when `bakedEdge` is 0.
std::shared_ptr<Engine::Mesh> ForMaterial(std::shared_ptr<Engine::Mesh> mesh, const Engine::Material& mat,
                                          float bakedEdge = kBakedEdge);

// A part of the room or the table: an object under `parent` drawing `mesh` in `mat`.
Engine::GameObject* Part(const char* name, Engine::GameObject* parent, std::shared_ptr<Engine::Mesh> mesh,
                         std::shared_ptr<Engine::Material> mat, float bakedEdge = kBakedEdge);
// The same at `at` (local position).
Engine::GameObject* PartAt(const char* name, Engine::GameObject* parent, std::shared_ptr<Engine::Mesh> mesh,
                           std::shared_ptr<Engine::Material> mat, const glm::vec3& at, float bakedEdge = kBakedEdge);

}  // namespace Korvu::Game::Location
