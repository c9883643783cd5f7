#include "game/location/LampBuilder.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/render/Renderers.h"

namespace Korvu::Game::Location {

using namespace Korvu::Engine;

namespace {

// The shade's outline from its rolled rim (y = 0) up to the crown, radius and height in metres.
const std::vector<glm::vec2> kShadeOutside = {
    {0.166f, 0.0f},   {0.173f, 0.004f}, {0.173f, 0.010f}, {0.164f, 0.016f}, {0.150f, 0.035f}, {0.128f, 0.062f},
    {0.100f, 0.090f}, {0.072f, 0.112f}, {0.050f, 0.128f}, {0.036f, 0.140f}, {0.030f, 0.150f}, {0.0f, 0.152f}};
// Its inside, from the crown down to the rim (walked that way, it faces into the shade).
const std::vector<glm::vec2> kShadeInside = {
    {0.0f, 0.146f},   {0.026f, 0.144f}, {0.044f, 0.124f}, {0.068f, 0.106f}, {0.096f, 0.084f},
    {0.124f, 0.056f}, {0.146f, 0.030f}, {0.159f, 0.010f}, {0.166f, 0.0f}};
// A frosted bowl under the bulb, bulging down toward the cloth.
const std::vector<glm::vec2> kDiffuser = {{0.0f, 0.022f}, {0.05f, 0.026f}, {0.09f, 0.038f}, {0.118f, 0.056f}};
// The brass finial on the crown.
const std::vector<glm::vec2> kFinial = {
    {0.036f, 0.148f}, {0.036f, 0.160f}, {0.036f, 0.160f}, {0.024f, 0.172f}, {0.013f, 0.186f}, {0.0f, 0.192f}};

// One shade on a stem from the bar; its rim at `at`.
void AddShade(GameObject* parent, const Materials& m, const glm::vec3& at, const ShadeSpec& spec) {
    static const std::shared_ptr<Mesh> outside = Mesh::Lathe(kShadeOutside, 40);
    static const std::shared_ptr<Mesh> inside = Mesh::Lathe(kShadeInside, 40);
    static const std::shared_ptr<Mesh> diffuser = Mesh::Lathe(kDiffuser, 32);
    static const std::shared_ptr<Mesh> finial = Mesh::Lathe(kFinial, 16);
    static const std::shared_ptr<Mesh> stem = Mesh::Cylinder(0.008f, 0.008f, 0.06f, 8, false);
    GameObject* shade = PartAt("Shade", parent, outside, m.shade, at);
    Part("Inside", shade, inside, m.shadeInside);
    Part("Diffuser", shade, diffuser, m.glow);
    Part("Finial", shade, finial, m.brass);
    PartAt("Stem", shade, stem, m.brass, {0.0f, 0.22f, 0.0f});
    // The bulb lights the white enamel round it: a light for the baked inside only.
    GameObject* bulbObj = GameObject::Create("Bulb", shade);
    bulbObj->transform().setLocalPosition({0.0f, 0.07f, 0.0f});
    auto* bulb = bulbObj->AddComponent<Light>();
    bulb->setType(LightType::Point);
    bulb->setColor({1.0f, 0.9f, 0.72f});
    bulb->setIntensity(1.1f);
    bulb->setRange(0.3f);
    bulb->setBakedOnly(true);
    AddSpot(parent, spec.light, at + glm::vec3(0.0f, 0.01f, 0.0f), spec.intensity, spec.angle)
        ->setCastsShadows(spec.shadows);
}

}  // namespace

Light* AddSpot(GameObject* parent, const char* name, const glm::vec3& at, float intensity, float angle) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().setLocalPosition(at);
    obj->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // forward points down
    auto* light = obj->AddComponent<Light>();
    light->setType(LightType::Spot);
    light->setColor({1.0f, 0.92f, 0.78f});
    light->setIntensity(intensity);
    light->setRange(7.0f);
    light->setSpotAngle(angle);
    return light;
}

GameObject* BuildLamp(const char* name, GameObject* parent, const Materials& m, const std::vector<ShadeSpec>& shades,
                      float ceiling) {
    GameObject* lamp = GameObject::Create(name, parent);
    if (shades.empty()) return lamp;
    const float first = shades.front().z, last = shades.back().z;
    const float span = last - first + 0.3f;
    const float barY = kLampHeight + 0.25f;
    PartAt("Bar", lamp, Mesh::RoundedBox({0.05f, 0.035f, span}, 0.012f), m.brass, {0.0f, barY, (first + last) * 0.5f});
    const float rod = ceiling - barY;
    for (float z : {first + 0.1f, last - 0.1f})
        PartAt("Rod", lamp, Mesh::Cylinder(0.006f, 0.006f, rod, 8, false), m.brass, {0.0f, barY + rod * 0.5f, z});
    for (const ShadeSpec& spec : shades) AddShade(lamp, m, {0.0f, kLampHeight, spec.z}, spec);
    return lamp;
}

}  // namespace Korvu::Game::Location
