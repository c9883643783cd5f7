/*
 * Builds the cue model from procedurally generated tapered cylinders and hands the builder to the
 * template registry. Every radius comes from one linear taper measured from the tip, so
 * neighbouring pieces meet without a step. Chunks and cuts are made in pairs under two separate
 * parents and share an index, cut i closing the rear end of chunk i. Chunks after the first are
 * open tubes, which is why the cuts exist.
 */
#include "cue/CuePrefabs.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "cue/CueBase.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/render/Renderers.h"

namespace Korvu::GameCore::Cue {

namespace {

using Engine::GameObject;

// Linear from tip to butt: 0.006 at 0, 0.01075 halfway at 0.725, 0.0155 at 1.45.
float RadiusAt(float along) {
    return CuePrefabs::TIP_RADIUS + (CuePrefabs::BUTT_RADIUS - CuePrefabs::TIP_RADIUS) * (along / CuePrefabs::LENGTH);
}

// The cue between `from` and `to` (back from the tip) as a mesh of a chunk centred `centre` back
// from the tip.
std::shared_ptr<Engine::Mesh> Segment(float from, float to, float centre, bool caps) {
    // The smaller `from` goes in as the bottom radius, matching the chunk frame in which +y leads
    // away from the tip.
    auto mesh = Engine::Mesh::Cylinder(RadiusAt(from), RadiusAt(to), to - from, 16, caps);
    // Moves the vertices into the chunk's frame. With the first chunk's centre at 0.04, the
    // ferrule from 0.012 to 0.034 has its middle at 0.023 and is shifted by -0.017.
    const float shift = (from + to) / 2.0f - centre;
    for (glm::vec3& v : mesh->positions) v.y += shift;
    return mesh;
}

// The new child gets no position or rotation of its own; the offset is already in the mesh from
// Segment.
void Piece(GameObject& chunk, const char* name, std::shared_ptr<Engine::Mesh> mesh,
           std::shared_ptr<Engine::Material> material) {
    auto* renderer = GameObject::Create(name, &chunk)->AddComponent<Engine::MeshRenderer>();
    renderer->setMesh(std::move(mesh));
    renderer->setMaterial(std::move(material));
}

void BuildCue(GameObject& root) {
    auto shaft = std::make_shared<Engine::Material>("CueShaft");
    shaft->setColor({0.86f, 0.74f, 0.52f, 1.0f});
    shaft->setSmoothness(0.7f);
    auto butt = std::make_shared<Engine::Material>("CueButt");
    butt->setColor({0.22f, 0.10f, 0.05f, 1.0f});
    butt->setSmoothness(0.8f);
    auto tip = std::make_shared<Engine::Material>("CueTip");
    tip->setColor({0.20f, 0.35f, 0.75f, 1.0f});
    auto ferrule = std::make_shared<Engine::Material>("CueFerrule");
    ferrule->setColor({0.93f, 0.91f, 0.84f, 1.0f});
    ferrule->setSmoothness(0.8f);
    auto cap = std::make_shared<Engine::Material>("CueCut");
    cap->setColor({0.80f, 0.68f, 0.48f, 1.0f});

    // The cylinder mesh runs along y; the cue runs back from the tip along -z.
    const glm::quat alongCue = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));

    GameObject* chunks = GameObject::Create("Chunks", &root);
    GameObject* cuts = GameObject::Create("Cuts", &root);
    // 1.45 / 0.08 is 18.125, so there are 19 chunks and the last is only about 0.01 long.
    // Subtracting 1e-4 keeps rounding from adding an empty chunk when the length is an exact
    // multiple.
    const int count = static_cast<int>(std::ceil(CuePrefabs::LENGTH / CuePrefabs::CHUNK_LENGTH - 1e-4f));
    for (int i = 0; i < count; ++i) {
        const float from = static_cast<float>(i) * CuePrefabs::CHUNK_LENGTH;
        const float to = std::min(CuePrefabs::LENGTH, from + CuePrefabs::CHUNK_LENGTH);
        const float len = to - from;
        GameObject* chunk = GameObject::Create("Chunk" + std::to_string(i), chunks);
        chunk->transform().setLocalPosition({0.0f, 0.0f, -(from + len / 2.0f)});
        chunk->transform().setLocalRotation(alongCue);
        // The chunk's local +y points back along the cue, so its bottom end is the one nearer the tip.
        auto* renderer = chunk->AddComponent<Engine::MeshRenderer>();
        if (i == 0) {
            // The first chunk: the leather tip and the ferrule, then the shaft.
            const float shaftFrom = CuePrefabs::TIP_LENGTH + CuePrefabs::FERRULE_LENGTH;
            renderer->setMesh(Segment(shaftFrom, to, from + len / 2.0f, false));
            renderer->setMaterial(shaft);
            Piece(*chunk, "Tip", Segment(0.0f, CuePrefabs::TIP_LENGTH, from + len / 2.0f, true), tip);
            Piece(*chunk, "Ferrule", Segment(CuePrefabs::TIP_LENGTH, shaftFrom, from + len / 2.0f, false), ferrule);
        } else {
            renderer->setMesh(Engine::Mesh::Cylinder(RadiusAt(from), RadiusAt(to), len, 16, false));
            // Decided by the rear end: the limit is 0.87, so chunk 10, ending at 0.88, is the
            // first dark one.
            renderer->setMaterial(to > CuePrefabs::LENGTH * 0.6f ? butt : shaft);
        }
        // Half a full chunk, so the spheres of neighbouring full chunks just touch and leave no
        // gap along the axis.
        chunk->AddComponent<Engine::SphereCollider>()->setRadius(CuePrefabs::CHUNK_LENGTH / 2.0f);
        chunk->AddComponent<CueMouseController>();

        GameObject* cut = GameObject::Create("Cut" + std::to_string(i), cuts);
        // A thin disc at the chunk's rear end with the taper's radius there, so it fits the
        // opening. It starts inactive.
        cut->transform().setLocalPosition({0.0f, 0.0f, -to});
        cut->transform().setLocalRotation(alongCue);
        auto* capRenderer = cut->AddComponent<Engine::MeshRenderer>();
        capRenderer->setMesh(Engine::Mesh::Cylinder(RadiusAt(to), RadiusAt(to), 0.0005f, 16, true));
        capRenderer->setMaterial(cap);
        cut->SetActive(false);
    }
}

}  // namespace

void CuePrefabs::Register() { Engine::Templates::Register(CueInstance::CUE_PREFAB, BuildCue); }

}  // namespace Korvu::GameCore::Cue
