#include "game/location/RoomBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/render/Renderers.h"

namespace Korvu::Game::Location {

using namespace Korvu::Engine;

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kPanelHeight = 0.95f;  // the wainscot, floor to chair rail

// The room's many small pieces, gathered per material and drawn as one part each.
class Batch {
public:
    void Add(const std::shared_ptr<Material>& mat, const Mesh& piece, const glm::mat4& place) {
        for (auto& [material, mesh] : m_parts)
            if (material == mat) {
                mesh->Append(piece, place);
                return;
            }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = mat->name();
        mesh->Append(piece, place);
        m_parts.emplace_back(mat, std::move(mesh));
    }
    void Add(const std::shared_ptr<Material>& mat, const Mesh& piece, const glm::vec3& at) {
        Add(mat, piece, glm::translate(glm::mat4(1.0f), at));
    }
    void Emit(GameObject* parent, float bakedEdge) {
        for (auto& [material, mesh] : m_parts) Part(material->name().c_str(), parent, mesh, material, bakedEdge);
        m_parts.clear();
    }

private:
    std::vector<std::pair<std::shared_ptr<Material>, std::shared_ptr<Mesh>>> m_parts;
};

// A box `along` x `up` x `out` long on the axes `alongAxis` and `outAxis` (x or z).
glm::vec3 Sized(const glm::vec3& alongAxis, const glm::vec3& outAxis, float along, float up, float out) {
    return glm::abs(alongAxis) * along + kUp * up + glm::abs(outAxis) * out;
}

// A flat upright sheet `width` x `height` centred on the origin, spanning `along` and up and
// facing `out`, split finely enough for its baked light; uv in scene units.
Mesh Sheet(const glm::vec3& along, const glm::vec3& out, float width, float height) {
    Mesh m;
    const glm::vec3 a = along * (width * 0.5f), u = kUp * (height * 0.5f);
    const glm::vec3 corners[4] = {-a - u, a - u, a + u, -a + u};
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {width, 0.0f}, {width, height}, {0.0f, height}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back(out);
        m.uvs.push_back(uvs[i]);
    }
    m.indices = {0, 1, 2, 0, 2, 3};
    m.OrientToNormals();
    return *m.Refined(kWallEdge);
}

// Turns y onto `dir` (a unit axis or any unit vector not along -y).
glm::mat4 Pointing(const glm::vec3& at, const glm::vec3& dir) {
    glm::mat4 t = glm::translate(glm::mat4(1.0f), at);
    const glm::vec3 axis = glm::cross(kUp, dir);
    const float s = glm::length(axis);
    if (s > 1e-6f) t = glm::rotate(t, std::atan2(s, glm::dot(kUp, dir)), axis / s);
    return t;
}

// Walnut panelling along one wall: a backing board, a raised field in each bay between stiles
// and rails, a chair rail on top and a skirting board. `face` is the wall's surface at floor
// height in the middle of its length, `out` points into the room.
void AddWainscot(Batch& b, const Materials& m, const glm::vec3& face, const glm::vec3& along, const glm::vec3& out,
                 float length, float floorY) {
    const glm::vec3 base(face.x, floorY, face.z);
    constexpr float span = 0.5f;  // long boards carry their baked light in steps of this
    b.Add(m.panel, Sheet(along, out, length, kPanelHeight), base + out * 0.03f + kUp * (kPanelHeight * 0.5f));
    const int bays = std::max(1, static_cast<int>(std::lround(length / 0.9f)));
    const float bay = length / static_cast<float>(bays);
    const float stile = 0.07f, topRail = 0.08f, bottomRail = 0.2f;
    const float frameOut = 0.03f + 0.01f;
    // Rails across the whole length, stiles between the bays.
    b.Add(m.panelFrame, *Mesh::RoundedBox(Sized(along, out, length, topRail, 0.02f), 0.006f, 1, span),
          base + out * frameOut + kUp * (kPanelHeight - topRail * 0.5f - 0.02f));
    b.Add(m.panelFrame, *Mesh::RoundedBox(Sized(along, out, length, bottomRail, 0.02f), 0.006f, 1, span),
          base + out * frameOut + kUp * (bottomRail * 0.5f));
    const auto stileMesh = Mesh::RoundedBox(Sized(along, out, stile, kPanelHeight - topRail - bottomRail, 0.02f), 0.006f, 1);
    const float fieldH = kPanelHeight - topRail - bottomRail - 0.1f;
    const auto field = Mesh::RoundedBox(Sized(along, out, bay - stile - 0.1f, fieldH, 0.024f), 0.01f, 1);
    const float middleY = bottomRail + (kPanelHeight - topRail - 0.02f - bottomRail) * 0.5f;
    for (int i = 0; i <= bays; ++i) {
        const float t = -length * 0.5f + bay * static_cast<float>(i);
        b.Add(m.panelFrame, *stileMesh, base + along * std::clamp(t, -length * 0.5f + stile * 0.5f, length * 0.5f - stile * 0.5f) +
                                            out * frameOut + kUp * middleY);
        if (i < bays) b.Add(m.panel, *field, base + along * (t + bay * 0.5f) + out * (0.03f + 0.012f) + kUp * middleY);
    }
    b.Add(m.furniture, *Mesh::RoundedBox(Sized(along, out, length, 0.045f, 0.06f), 0.016f, 1, span),
          base + out * 0.03f + kUp * kPanelHeight);
    b.Add(m.furniture, *Mesh::RoundedBox(Sized(along, out, length, 0.13f, 0.026f), 0.006f, 1, span),
          base + out * (0.03f + 0.013f) + kUp * 0.065f);
}

// A point light for the room's baked surfaces only.
void AddRoomLight(GameObject* room, const char* name, const glm::vec3& at, const glm::vec3& colour, float intensity,
                  float range) {
    GameObject* obj = GameObject::Create(name, room);
    obj->transform().setLocalPosition(at);
    auto* light = obj->AddComponent<Light>();
    light->setType(LightType::Point);
    light->setColor(colour);
    light->setIntensity(intensity);
    light->setRange(range);
    light->setBakedOnly(true);
}

constexpr glm::vec3 kLampWarm{1.0f, 0.7f, 0.42f};

// A wall lamp on the wall at `at`: a brass plate and arm, a pleated shade glowing round its bulb,
// and the warm light it throws on the wall and the panelling.
void AddSconce(Batch& b, GameObject* room, const Materials& m, const glm::vec3& at, const glm::vec3& out) {
    static const std::shared_ptr<Mesh> plate = Mesh::RoundedBox({0.07f, 0.12f, 0.07f}, 0.012f);
    static const std::shared_ptr<Mesh> arm = Mesh::Cylinder(0.009f, 0.009f, 0.15f, 10, false);
    static const std::vector<glm::vec2> outline = {
        {0.09f, 0.0f}, {0.094f, 0.005f}, {0.078f, 0.055f}, {0.05f, 0.13f}, {0.054f, 0.136f}};
    static const std::shared_ptr<Mesh> shade = Mesh::Lathe(outline, 28);
    static const std::shared_ptr<Mesh> lining = [] {
        std::vector<glm::vec2> inside(outline.rbegin(), outline.rend());
        for (glm::vec2& p : inside) p.x -= 0.003f;
        return Mesh::Lathe(inside, 28);
    }();
    static const std::shared_ptr<Mesh> bulb = Mesh::Sphere(0.022f, 12, 8);
    // The plate's depth lies along `out`: a cube of it, flattened by the wall it stands in.
    b.Add(m.brass, *plate, glm::scale(glm::translate(glm::mat4(1.0f), at + kUp * 0.05f), glm::abs(out) * (0.22f - 1.0f) + 1.0f));
    b.Add(m.brass, *arm, Pointing(at + out * 0.085f - kUp * 0.02f, glm::normalize(out + kUp * 0.35f)));
    const glm::vec3 centre = at + out * 0.17f + kUp * 0.03f;
    b.Add(m.sconceShade, *shade, centre);
    b.Add(m.glow, *lining, centre);
    b.Add(m.bulb, *bulb, centre + kUp * 0.05f);
    AddRoomLight(room, "WallLampLight", centre + kUp * 0.05f, kLampWarm, 1.1f, 2.2f);
}

// The sideboard on a long wall with a lamp on it; `x` its middle across, `z` along the wall.
void AddSideboard(Batch& b, GameObject* room, const Materials& m, float x, float z, float floorY, float faceOut) {
    b.Add(m.furniture, *Mesh::RoundedBox({0.46f, 0.08f, 1.76f}, 0.01f), {x, floorY + 0.04f, z});
    b.Add(m.furniture, *Mesh::RoundedBox({0.5f, 0.78f, 1.8f}, 0.02f, 2, 0.3f), {x, floorY + 0.08f + 0.39f, z});
    b.Add(m.bodyWood, *Mesh::RoundedBox({0.56f, 0.04f, 1.86f}, 0.015f), {x, floorY + 0.88f, z});
    const auto door = Mesh::RoundedBox({0.02f, 0.56f, 0.78f}, 0.009f);
    const auto knob = Mesh::Sphere(0.016f, 12, 8);
    for (float dz : {-0.42f, 0.42f}) {
        b.Add(m.panel, *door, {x + faceOut * 0.255f, floorY + 0.47f, z + dz});
        b.Add(m.brass, *knob, {x + faceOut * 0.275f, floorY + 0.5f, z + dz * 0.2f});
    }
    // A brass table lamp with a pleated shade at one end.
    static const std::shared_ptr<Mesh> base = Mesh::Lathe(
        {{0.07f, 0.0f}, {0.07f, 0.012f}, {0.07f, 0.012f}, {0.03f, 0.035f}, {0.016f, 0.09f}, {0.016f, 0.3f}, {0.0f, 0.31f}}, 20);
    static const std::vector<glm::vec2> outline = {{0.15f, 0.0f}, {0.155f, 0.006f}, {0.11f, 0.19f}, {0.115f, 0.196f}};
    static const std::shared_ptr<Mesh> shade = Mesh::Lathe(outline, 32);
    static const std::shared_ptr<Mesh> lining = [] {
        std::vector<glm::vec2> inside(outline.rbegin(), outline.rend());
        for (glm::vec2& p : inside) p.x -= 0.004f;
        return Mesh::Lathe(inside, 32);
    }();
    const glm::vec3 foot(x, floorY + 0.9f, z + 0.62f);
    b.Add(m.brass, *base, foot);
    b.Add(m.sconceShade, *shade, foot + kUp * 0.24f);
    b.Add(m.glow, *lining, foot + kUp * 0.24f);
    AddRoomLight(room, "TableLampLight", foot + kUp * 0.3f, kLampWarm, 0.7f, 3.6f);
}

// Cues standing in a rack on the wall at `z` (the wall's face), `out` into the room: a holder for
// the shafts and a cup for the butts.
void AddCueRack(Batch& b, const Materials& m, float z, float out, float floorY) {
    b.Add(m.bodyWood, *Mesh::RoundedBox({1.1f, 0.06f, 0.09f}, 0.015f), {0.0f, floorY + 1.42f, z + out * 0.07f});
    b.Add(m.bodyWood, *Mesh::RoundedBox({1.1f, 0.07f, 0.13f}, 0.02f), {0.0f, floorY + 0.09f, z + out * 0.09f});
    static const std::shared_ptr<Mesh> shaft = Mesh::Lathe(
        {{0.0f, 0.0f}, {0.0155f, 0.0f}, {0.0155f, 0.0f}, {0.0152f, 0.46f}, {0.0125f, 0.52f}, {0.0095f, 0.92f},
         {0.0064f, 1.42f}, {0.0064f, 1.42f}, {0.0f, 1.425f}},
        12);
    static const std::shared_ptr<Mesh> butt = Mesh::Lathe({{0.0162f, 0.02f}, {0.0158f, 0.45f}}, 12);
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 at(-0.45f + 0.18f * static_cast<float>(i), floorY + 0.1f, z + out * 0.08f);
        b.Add(m.panel, *shaft, at);
        b.Add(m.furniture, *butt, at);
    }
}

// The scoring board: a walnut frame with two brass rods of beads, on the wall at `x`.
void AddScoreboard(Batch& b, const Materials& m, float x, float out, float z, float y) {
    b.Add(m.furniture, *Mesh::RoundedBox({0.035f, 0.24f, 1.3f}, 0.012f), {x + out * 0.0175f, y, z});
    static const std::shared_ptr<Mesh> rod = Mesh::Cylinder(0.004f, 0.004f, 1.2f, 8, false);
    static const std::shared_ptr<Mesh> bead = Mesh::Sphere(0.017f, 12, 8);
    for (float dy : {-0.05f, 0.05f}) {
        const glm::vec3 at(x + out * 0.05f, y + dy, z);
        b.Add(m.brass, *rod, Pointing(at, {0.0f, 0.0f, 1.0f}));
        for (int k = 0; k < 8; ++k) {
            const float bz = z - 0.55f + 0.037f * static_cast<float>(k) + (k >= 5 ? 0.7f : 0.0f);
            b.Add(m.ivory, *bead, glm::vec3(at.x, at.y, bz));
        }
    }
}

// A chair against the wall; `back` points from the seat to its back.
void AddChair(Batch& b, const Materials& m, const glm::vec3& seat, float back, float floorY) {
    static const std::shared_ptr<Mesh> leg = Mesh::Lathe(
        {{0.0f, 0.0f}, {0.015f, 0.0f}, {0.015f, 0.0f}, {0.018f, 0.05f}, {0.013f, 0.12f}, {0.02f, 0.2f}, {0.014f, 0.3f},
         {0.021f, 0.39f}, {0.021f, 0.42f}, {0.021f, 0.42f}, {0.0f, 0.425f}},
        12);
    b.Add(m.upholstery, *Mesh::RoundedBox({0.48f, 0.09f, 0.48f}, 0.035f, 3), seat + kUp * (floorY + 0.47f));
    for (float lx : {-0.2f, 0.2f})
        for (float lz : {-0.2f, 0.2f}) b.Add(m.furniture, *leg, seat + glm::vec3(lx, floorY, lz));
    for (float lz : {-0.21f, 0.21f})
        b.Add(m.furniture, *Mesh::RoundedBox({0.045f, 0.62f, 0.045f}, 0.014f),
              seat + glm::vec3(back * 0.215f, floorY + 0.79f, lz));
    b.Add(m.upholstery, *Mesh::RoundedBox({0.05f, 0.34f, 0.4f}, 0.022f, 3), seat + glm::vec3(back * 0.22f, floorY + 0.86f, 0.0f));
    b.Add(m.furniture, *Mesh::RoundedBox({0.05f, 0.05f, 0.46f}, 0.018f), seat + glm::vec3(back * 0.215f, floorY + 1.1f, 0.0f));
}

}  // namespace

RoomBox BuildRoom(GameObject* room, const Materials& m, float floorY, float tableLength) {
    const float halfX = 3.6f, halfZ = std::max(4.6f, tableLength * 0.5f + 3.0f);
    const float top = floorY + kRoomHeight;
    Part("Floor", room, Mesh::Quad({halfX * 2.0f, halfZ * 2.0f}), m.floor, 0.6f)
        ->transform()
        .setLocalPosition({0.0f, floorY, 0.0f});
    PartAt("Rug", room, Mesh::Quad({3.4f, tableLength + 2.2f}), m.rug, {0.0f, floorY + 0.004f, 0.0f}, 0.5f);
    GameObject* ceiling = Part("Ceiling", room, Mesh::Quad({halfX * 2.0f, halfZ * 2.0f}), m.ceiling);
    ceiling->transform().setLocalPosition({0.0f, top, 0.0f});
    ceiling->transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});

    // Each wall with what hangs on it, and each piece of furniture, drawn as a few parts of its
    // own: whatever is out of view is left out whole.
    Batch b;
    struct WallSpec {
        glm::vec3 face, along, out;
        float length;
    };
    const WallSpec walls[] = {
        {{0.0f, 0.0f, halfZ}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, halfX * 2.0f},
        {{0.0f, 0.0f, -halfZ}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, halfX * 2.0f},
        {{halfX, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, halfZ * 2.0f},
        {{-halfX, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, halfZ * 2.0f},
    };
    for (const WallSpec& w : walls) {
        b.Add(m.wall, Sheet(w.along, w.out, w.length, kRoomHeight), w.face + kUp * (floorY + kRoomHeight * 0.5f));
        AddWainscot(b, m, w.face, w.along, w.out, w.length - 0.002f, floorY);
        // Wall lamps: two on the far wall, two on each long wall.
        if (w.out.z < 0.0f)
            for (float x : {-1.6f, 1.6f}) AddSconce(b, room, m, {x, floorY + 1.85f, halfZ}, w.out);
        if (w.out.x != 0.0f)
            for (float z : {-2.0f, 2.0f}) AddSconce(b, room, m, {w.face.x, floorY + 1.85f, z}, w.out);
        b.Emit(room, 0.0f);  // each piece comes split as its baked light needs
    }
    AddSideboard(b, room, m, -halfX + 0.29f, 0.6f, floorY, 1.0f);
    b.Emit(room, 0.0f);
    AddCueRack(b, m, halfZ, -1.0f, floorY);
    b.Emit(room, 0.0f);
    AddScoreboard(b, m, halfX, -1.0f, -0.3f, floorY + 1.45f);
    for (float z : {-0.8f, 0.2f}) AddChair(b, m, {halfX - 0.4f, 0.0f, z}, 1.0f, floorY);
    b.Emit(room, 0.0f);

    // The room's own lamp under the ceiling, lighting the walls and the floor softly.
    AddRoomLight(room, "RoomLight", {0.0f, top - 0.4f, 0.0f}, {1.0f, 0.85f, 0.65f}, 1.1f, 12.0f);
    return {{0.0f, floorY + kRoomHeight * 0.5f, 0.0f}, {halfX * 2.0f, kRoomHeight, halfZ * 2.0f}};
}

}  // namespace Korvu::Game::Location
