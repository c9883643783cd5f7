/*
 * Makes the materials of the room and the table and puts meshes into the scene with them.
 * MakeMaterials fills one set, and Part joins a mesh and a material in a scene object. The
 * baked-lighting flag links the two: ForMaterial reads it to decide whether to split the mesh, so
 * it must be set before parts are built.
 */
#include "game/location/LocationParts.h"

#include "engine/GameObject.h"
#include "engine/render/Renderers.h"
#include "game/location/LocationTextures.h"

namespace Korvu::Game::Location {

using namespace Korvu::Engine;

namespace {

// `tiling` is the number of image repeats per unit of texture coordinate: at 2 one image covers
// half a unit, at 0.4 it covers 2.5. Without a texture it is ignored.
std::shared_ptr<Material> MakeMaterial(const char* name, const glm::vec4& colour, float smoothness,
                                       std::shared_ptr<PixelImage> texture = nullptr, float tiling = 1.0f) {
    auto m = std::make_shared<Material>(name);
    m->setColor(colour);
    m->setSmoothness(smoothness);
    if (texture) {
        m->SetTexture(Material::kMainTexture, std::move(texture));
        m->mainTextureScaleOffset = {tiling, tiling, 0.0f, 0.0f};
    }
    return m;
}

std::shared_ptr<Material> Glowing(const char* name, const glm::vec4& colour, const glm::vec3& emission,
                                  std::shared_ptr<PixelImage> texture = nullptr) {
    auto m = MakeMaterial(name, colour, 0.0f, std::move(texture));
    m->setUnlit(true);
    m->setEmission(emission);
    return m;
}

}  // namespace

// Parts hold these materials by shared pointer, so a change to one shows on each part wearing it.
// BuildLocation clones the wood so that its top view can differ.
Materials MakeMaterials() {
    Materials m;
    // One image serves the cloth, the cushions and the upholstery, each with its own colour and
    // tiling.
    auto cloth = Textures::Cloth();
    m.cloth = MakeMaterial("Cloth", {0.035f, 0.19f, 0.07f, 1.0f}, 0.12f, cloth, 2.0f);
    m.cloth->setSheen(0.8f);
    m.cloth->setBakedLighting(true);
    // The cushions' cloth is lit per pixel: the lamps draw a soft line of light along each nose.
    m.cushion = MakeMaterial("Cushion", {0.04f, 0.23f, 0.085f, 1.0f}, 0.32f, cloth, 2.0f);
    m.cushion->setSheen(1.0f);
    auto wood = Textures::Wood();
    auto panelWood = Textures::PanelWood();
    m.wood = MakeMaterial("Rail", {1.25f, 1.15f, 1.1f, 1.0f}, 0.66f, wood);
    m.bodyWood = MakeMaterial("TableBody", {1.0f, 0.95f, 0.9f, 1.0f}, 0.55f, wood);
    m.sights = MakeMaterial("Sights", {0.86f, 0.84f, 0.76f, 1.0f}, 0.85f);
    m.hole = MakeMaterial("PocketHole", {0.006f, 0.006f, 0.006f, 1.0f}, 0.05f);
    m.leather = MakeMaterial("Leather", {0.26f, 0.12f, 0.055f, 1.0f}, 0.62f);
    m.net = MakeMaterial("Net", {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f, Textures::Net(), 1.0f);
    // The net's image has zero alpha between its cords, so the gaps show through only when it is
    // drawn as transparent.
    m.net->setTransparent(true);
    m.floor = MakeMaterial("Floor", {1.0f, 1.0f, 1.0f, 1.0f}, 0.45f, Textures::FloorBoards(), 0.4f);
    m.rug = MakeMaterial("Rug", {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, Textures::Rug(), 1.0f);
    m.wall = MakeMaterial("Wall", {0.30f, 0.125f, 0.08f, 1.0f}, 0.05f, Textures::Wallpaper(), 2.0f);
    m.panel = MakeMaterial("Wainscot", {1.6f, 1.45f, 1.3f, 1.0f}, 0.5f, panelWood, 1.0f);
    m.panelFrame = MakeMaterial("WainscotFrame", {1.1f, 0.98f, 0.86f, 1.0f}, 0.5f, panelWood, 1.0f);
    m.furniture = MakeMaterial("Furniture", {1.5f, 1.3f, 1.1f, 1.0f}, 0.4f, wood);
    m.upholstery = MakeMaterial("Upholstery", {0.26f, 0.05f, 0.035f, 1.0f}, 0.1f, cloth, 3.0f);
    m.ceiling = MakeMaterial("Ceiling", {0.25f, 0.22f, 0.19f, 1.0f}, 0.0f);
    // The wood's image is a metre along its grain by a quarter across.
    for (const auto& w : {m.wood, m.bodyWood, m.furniture}) w->mainTextureScaleOffset = {1.0f, 4.0f, 0.0f, 0.0f};
    // The list copies the pointers, not the materials, so the flag reaches the ones in `m`. Rails,
    // table body and cushions are left out, and their meshes stay unsplit.
    for (const auto& baked : {m.floor, m.rug, m.wall, m.panel, m.panelFrame, m.ceiling, m.furniture, m.upholstery})
        baked->setBakedLighting(true);
    m.ivory = MakeMaterial("Ivory", {0.86f, 0.78f, 0.60f, 1.0f}, 0.92f);
    m.ivory->setClearCoat(1.0f);
    m.cueBall = MakeMaterial("CueBall", {0.92f, 0.87f, 0.74f, 1.0f}, 0.92f, Textures::CueBall(), 1.0f);
    m.cueBall->setClearCoat(1.0f);
    m.shade = MakeMaterial("LampShade", {0.02f, 0.10f, 0.045f, 1.0f}, 0.8f);
    m.shade->setMetallic(0.3f);
    // White enamel inside the shades, lit by the bulb in it.
    m.shadeInside = MakeMaterial("LampInside", {0.85f, 0.82f, 0.74f, 1.0f}, 0.3f);
    m.shadeInside->setBakedLighting(true);
    m.brass = MakeMaterial("Brass", {0.55f, 0.38f, 0.14f, 1.0f}, 0.7f);
    m.brass->setMetallic(0.9f);
    // Bright enough to stand out in the balls' varnish as well as to the eye.
    m.glow = Glowing("LampGlow", {0.0f, 0.0f, 0.0f, 1.0f}, {3.0f, 2.7f, 2.2f});
    m.bulb = Glowing("Bulb", {0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 1.7f, 1.2f});
    // Pleated fabric lit from inside: the pleats show as stripes of its glow.
    m.sconceShade = Glowing("WallLampShade", {0.7f, 0.42f, 0.18f, 1.0f}, {0.22f, 0.12f, 0.05f}, Textures::Pleats());
    return m;
}

// The mesh comes back as it was when it is null, when its material is not baked, or when the edge
// is zero, negative or NaN. The cloth, baked and given kClothEdge, is split to edges of 0.1, while
// the rails in unbaked wood stay whole whatever the edge.
std::shared_ptr<Mesh> ForMaterial(std::shared_ptr<Mesh> mesh, const Material& mat, float bakedEdge) {
    if (!mesh || !mat.bakedLighting() || !(bakedEdge > 0.0f)) return mesh;
    return mesh->Refined(bakedEdge);
}

// The room and the table cast no shadow maps: only what moves over the cloth does.
GameObject* Part(const char* name, GameObject* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                 float bakedEdge) {
    GameObject* obj = GameObject::Create(name, parent);
    auto* r = obj->AddComponent<MeshRenderer>();
    // `mat` must not be null, and it has to be read here, before the next line moves it away.
    r->setMesh(ForMaterial(std::move(mesh), *mat, bakedEdge));
    r->setMaterial(std::move(mat));
    // A caller whose part should cast shadows turns this back on afterwards, as BuildRack does for
    // the balls.
    r->setCastShadows(false);
    return obj;
}

GameObject* PartAt(const char* name, GameObject* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                   const glm::vec3& at, float bakedEdge) {
    GameObject* obj = Part(name, parent, std::move(mesh), std::move(mat), bakedEdge);
    obj->transform().setLocalPosition(at);
    return obj;
}

}  // namespace Korvu::Game::Location
