/*
 * Builds the ball and the ball-in-hand arrows entirely in code and registers both builders as
 * templates under their resource paths. The ball builder puts collider, sound players, three
 * alternative looks, shadow and trail on one root and stores what it makes in the PyramidBall
 * component. Its textures are painted on first need and kept by name in the engine's texture
 * registry, so later balls find them there. Sound clips come from a JSON index parsed once; a
 * missing index or entry leaves a clip list empty instead of stopping the build.
 */
#include "core/CorePrefabs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/BallsBase.h"
#include "engine/Application.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderers.h"
#include "utils/Log.h"

namespace Korvu::GameCore::Balls {

namespace {

using Engine::GameObject;
using Engine::PixelImage;

// Clip lists of the ball template by field name, loaded once.
const nlohmann::json& BallClipIndex() {
    // The static keeps failures too: after a missing or malformed index every later call gets the
    // same empty object, with no second load attempt.
    static const nlohmann::json index = [] {
        const auto text = Engine::Application::LoadTextAsset(CorePrefabs::CLIPS_INDEX);
        if (!text) return nlohmann::json::object();
        // With exceptions switched off, malformed text comes back as a discarded value, which the
        // next test catches together with a missing key.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("PyramidBallPrefab")) {
            Utils::Log::Push("CorePrefabs: no PyramidBallPrefab clip lists in", CorePrefabs::CLIPS_INDEX);
            return nlohmann::json::object();
        }
        return doc["PyramidBallPrefab"];
    }();
    return index;
}

// Keeps the order of the index. An entry that is not a string or does not load is skipped, so the
// clips after it move up one place and the list can be shorter than the one in the file.
BallBase::ClipList LoadClips(const char* field) {
    BallBase::ClipList clips;
    const nlohmann::json& index = BallClipIndex();
    auto it = index.find(field);
    if (it == index.end() || !it->is_array()) return clips;
    for (const auto& path : *it) {
        if (!path.is_string()) continue;
        if (auto clip = Engine::AudioClips::Load(path.get<std::string>())) clips.push_back(std::move(clip));
    }
    return clips;
}

// 5x7 digit glyphs, one row of five bits each, top row first.
constexpr std::array<std::array<uint8_t, 7>, 10> kDigits = {{
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

// Draws `number` centred on (cx, cy) in glyph cells of `cell` pixels. Strokes are thickened by a
// third of a cell with rounded corners, and edges smoothed by 4x4 samples per pixel.
void DrawNumber(PixelImage& img, int number, float cx, float cy, float cell, glm::u8vec4 ink) {
    const std::string text = std::to_string(number);
    // Each digit takes five columns plus one blank, without the blank after the last: "12" is 11
    // columns wide. At cell 8 around (128, 128) its top left corner is then (84, 100).
    const int columns = static_cast<int>(text.size()) * 6 - 1;
    const float x0 = cx - static_cast<float>(columns) * cell / 2.0f, y0 = cy - 3.5f * cell;
    constexpr float kBold = 0.33f;  // cells
    // Cells outside the text and the blank sixth column count as empty, so neighbours beyond the
    // edge may be probed. 0x10 is the leftmost column, so a row of 0x11 inks columns 0 and 4. The
    // number must not be negative, as only the characters 0 to 9 have a glyph.
    auto set = [&](int col, int row) {
        if (col < 0 || col >= columns || row < 0 || row >= 7 || col % 6 == 5) return false;
        const auto& glyph = kDigits[static_cast<size_t>(text[static_cast<size_t>(col / 6)] - '0')];
        return (glyph[static_cast<size_t>(row)] & (0x10 >> (col % 6))) != 0;
    };
    auto inked = [&](float x, float y) {
        const float u = (x - x0) / cell, v = (y - y0) / cell;
        const int col = static_cast<int>(std::floor(u)), row = static_cast<int>(std::floor(v));
        // The thickening is less than one cell, so only the sample's own cell and its eight
        // neighbours can reach it.
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c) {
                if (!set(c, r)) continue;
                // dx and dy are the distances to the cell's square, zero inside it. Comparing the
                // squared length rounds the corners: 0.2 off in both directions gives 0.08 and is
                // inked, 0.3 gives 0.18 and is not, against a limit of about 0.109.
                const float dx = std::max({static_cast<float>(c) - u, 0.0f, u - static_cast<float>(c + 1)});
                const float dy = std::max({static_cast<float>(r) - v, 0.0f, v - static_cast<float>(r + 1)});
                if (dx * dx + dy * dy <= kBold * kBold) return true;
            }
        return false;
    };
    // The scan leaves a margin of one cell around the text, enough for the thickened strokes;
    // pixels outside the image are skipped.
    for (int y = static_cast<int>(std::floor(y0 - cell)); y <= static_cast<int>(std::ceil(y0 + 8.0f * cell)); ++y)
        for (int x = static_cast<int>(std::floor(x0 - cell)); x <= static_cast<int>(std::ceil(x0 + (columns + 1) * cell)); ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            int hits = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    hits += inked(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 4.0f,
                                  static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 4.0f);
            if (!hits) continue;
            const glm::vec4 under(img.GetPixel(x, y));
            // The share of inked samples blends ink over the existing pixel, and 0.5 makes the
            // conversion to bytes round instead of truncate. With 4 hits of 16, ink 30 over 240
            // gives 187.5, stored as 188.
            img.SetPixel(x, y, glm::u8vec4(glm::mix(under, glm::vec4(ink), static_cast<float>(hits) / 16.0f) + 0.5f));
        }
}

// Ivory ball with its number on both sides (the sphere's u runs once around).
std::shared_ptr<PixelImage> NumberTexture(int number) {
    const std::string name = "Balls/Ball_" + std::to_string(number);
    if (auto found = Engine::Textures::Find(name)) return found;
    // Twice the pixels a glyph needs on screen up close, so the numbers stay crisp.
    auto img = PixelImage::Create(512, 256, {240, 232, 208, 255});
    // The centres 128 and 384 lie half the texture width apart, which is half a turn on the ball.
    for (int side = 0; side < 2; ++side) DrawNumber(*img, number, 128.0f + side * 256.0f, 128.0f, 8.0f, {30, 24, 20, 255});
    Engine::Textures::Register(name, img);
    return img;
}

std::shared_ptr<PixelImage> DottedTexture() {
    const std::string name = "Balls/Cueball_Dotted";
    if (auto found = Engine::Textures::Find(name)) return found;
    auto img = PixelImage::Create(128, 64, {246, 244, 236, 255});
    // Four dots a quarter turn apart on the equator and one near each pole, so that a spin about
    // any axis shows. With a radius of 3 each dot stays inside the 128 by 64 image, so the loop
    // needs no bounds test; keep that when moving one.
    const int dots[][2] = {{16, 32}, {48, 32}, {80, 32}, {112, 32}, {64, 6}, {64, 58}};
    for (const auto& d : dots)
        for (int y = -3; y <= 3; ++y)
            for (int x = -3; x <= 3; ++x)
                if (x * x + y * y <= 9) img->SetPixel(d[0] + x, d[1] + y, {200, 30, 30, 255});
    Engine::Textures::Register(name, img);
    return img;
}

// All looks share one sphere mesh, but each call makes its own material, so BuildBall can tint one
// look without changing the others. A null texture leaves the material plain.
GameObject* Look(GameObject& root, const char* name, const std::shared_ptr<PixelImage>& texture) {
    GameObject* obj = GameObject::Create(name, &root);
    auto* renderer = obj->AddComponent<Engine::MeshRenderer>();
    static const auto sphere = [] {
        auto fine = Engine::Mesh::Sphere(0.5f, 32, 16);
        fine->setLowDetail(Engine::Mesh::Sphere(0.5f, 16, 8));
        return fine;
    }();
    renderer->setMesh(sphere);
    auto material = std::make_shared<Engine::Material>(name);
    material->setSmoothness(0.9f);
    material->setClearCoat(1.0f);  // polished: the lamps and the room mirrored in the varnish
    if (texture) material->SetTexture(Engine::Material::kMainTexture, texture);
    renderer->setMaterial(material);
    return obj;
}

// Of the three looks only the dotted cue ball is left active; the other two are switched off here,
// so a new ball shows a single model.
void BuildBall(GameObject& root) {
    auto* ball = root.AddComponent<PyramidBall>();
    root.AddComponent<Engine::SphereCollider>()->setRadius(BallBase::COLLIDER_ORIGINAL_RADIUS);
    // Six sound players in AudioSourceType order.
    for (int i = 0; i < BallBase::AUDIO_SOURCE_COUNT; ++i) root.AddComponent<Engine::AudioSource>()->setPlayOnAwake(false);

    ball->_cueballDottedModel = Look(root, "CueballDotted", DottedTexture());
    ball->_cueballRegularModel = Look(root, "CueballRegular", nullptr);
    ball->_ballModel = Look(root, "BallModel", nullptr);
    // The numbered balls a little under white and warm: their lit side stays below the tone
    // curve's shoulder, so their shading and the lamps' highlights in the varnish both show.
    ball->_ballModel->GetComponent<Engine::MeshRenderer>()->material()->setColor({0.84f, 0.8f, 0.7f, 1.0f});
    ball->_cueballRegularModel->SetActive(false);
    ball->_ballModel->SetActive(false);
    // Number n sits at index n - 1, because the loop starts at 1. The textures are only collected
    // here; the ball model itself starts without one.
    for (int n = 1; n < PyramidBalls::COUNT; ++n) ball->_textures.push_back(Engine::TextureRef{{}, NumberTexture(n)});

    ball->_shadow = GameObject::Create("Shadow", &root);
    auto* shadow = ball->_shadow->AddComponent<Engine::ShadowQuad>();
    shadow->setSize(0.08f);
    shadow->setContact(true);

    ball->_trailContainer = GameObject::Create("Trail", &root);
    auto* trail = ball->_trailContainer->AddComponent<Engine::TrailRenderer>();
    // The trail starts switched off and with zero lifetime. Equal start and end widths keep the
    // line from tapering.
    trail->setEmitting(false);
    trail->setTime(0.0f);
    trail->setMinVertexDistance(0.005f);
    trail->setStartWidth(0.006f);
    trail->setEndWidth(0.006f);

    ball->_ballToBallSounds = LoadClips("_ballToBallSounds");
    // The names are looked up exactly as spelled, this one included. Renaming a key on one side
    // only gives an empty list without any log message.
    ball->_ballToBaorderSounds = LoadClips("_ballToBaorderSounds");
    ball->_ballToBoardSounds = LoadClips("_ballToBoardSounds");
    ball->_ballToTableSounds = LoadClips("_ballToTableSounds");
    ball->_cueToBallSounds = LoadClips("_cueToBallSounds");
    ball->_pocketSounds = LoadClips("_pocketSounds");
}

// Four flat arrows around a ball in hand, pointing away from it along x and z.
void BuildDragArrows(GameObject& root) {
    // The mesh is shared by all calls, while the material below is made per call and shared by the
    // four arrows of that set.
    static const auto cone = Engine::Mesh::Cylinder(0.012f, 0.0f, 0.024f, 12);
    auto material = std::make_shared<Engine::Material>("DragArrows");
    material->setColor({1.0f, 1.0f, 1.0f, 0.85f});
    material->setTransparent(true);
    material->setUnlit(true);
    struct Arrow {
        glm::vec3 dir;
        glm::quat turn;  // the cone's +y axis onto dir
    };
    // Turns follow the right-hand rule: -90 degrees about z takes +y to +x, and +90 degrees about
    // x takes +y to +z.
    const Arrow arrows[] = {
        {{1, 0, 0}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1))},
        {{-1, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))},
        {{0, 0, 1}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))},
        {{0, 0, -1}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))},
    };
    int i = 0;
    for (const Arrow& a : arrows) {
        const glm::vec3& d = a.dir;
        GameObject* arrow = GameObject::Create("Arrow" + std::to_string(i++), &root);
        // Each arrow stands 0.06 out along its direction and 0.002 up, so the first is at (0.06,
        // 0.002, 0).
        arrow->transform().setLocalPosition(d * 0.06f + glm::vec3(0.0f, 0.002f, 0.0f));
        arrow->transform().setLocalRotation(a.turn);
        auto* renderer = arrow->AddComponent<Engine::MeshRenderer>();
        renderer->setMesh(cone);
        renderer->setMaterial(material);
        renderer->setCastShadows(false);
    }
}

}  // namespace

// Has to run before a ball or the arrows are requested by path.
void CorePrefabs::Register() {
    Engine::Templates::Register(BallsBase::BALL_PREFAB, BuildBall);
    Engine::Templates::Register(BallsBase::DRAG_ARROWS_PREFAB, BuildDragArrows);
}

}  // namespace Korvu::GameCore::Balls
