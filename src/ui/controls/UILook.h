#pragma once
// The game's interface look (wood, felt and gold) and small builders for windows laid out by
// anchors in 1920 x 1080 reference units.
#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

namespace Korvu::UIControllers::Look {

inline constexpr glm::vec4 kCream{0.98f, 0.93f, 0.82f, 1.0f};
inline constexpr glm::vec4 kGold{0.90f, 0.70f, 0.32f, 1.0f};
inline constexpr glm::vec4 kWalnut{0.19f, 0.115f, 0.065f, 0.97f};
inline constexpr glm::vec4 kWalnutDeep{0.11f, 0.065f, 0.035f, 1.0f};
inline constexpr glm::vec4 kAmber{0.82f, 0.49f, 0.16f, 1.0f};
inline constexpr glm::vec4 kFelt{0.09f, 0.36f, 0.20f, 1.0f};
inline constexpr glm::vec4 kDim{0.35f, 0.30f, 0.26f, 1.0f};
inline constexpr glm::vec4 kBlur{0.03f, 0.02f, 0.01f, 0.62f};

inline constexpr const char* kRounded = "UI/Rounded";
inline constexpr const char* kPill = "UI/Pill";
inline constexpr const char* kCircle = "UI/Circle";
inline constexpr const char* kFrame = "UI/Frame";
inline constexpr const char* kRing = "UI/Ring";
inline constexpr const char* kShadow = "UI/Shadow";

// Anchors on the parent: its centre and the middles of its top, bottom and left edges.
inline constexpr glm::vec2 kCenter{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};

// Smallest size of anything pressed with a finger, in reference units.
inline constexpr float kTouchMin = 110.0f;

Engine::GameObject* Widget(const std::string& name, Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size);
Engine::GameObject* Stretched(const std::string& name, Engine::GameObject* parent, float inset = 0.0f);
Engine::Text* Label(Engine::GameObject* obj, std::string text, float size, bool bold = false, glm::vec4 colour = kCream);
Engine::Panel* Fill(Engine::GameObject* obj, glm::vec4 colour, std::string sprite, bool raycast = false);
Engine::Image* Picture(Engine::GameObject* obj, glm::vec4 colour, std::string sprite);

// The window body: a shadow, a walnut panel with a brass rim and a title; returns the panel.
Engine::GameObject* WindowPanel(Engine::GameObject* window, glm::vec2 size, const std::string& title);
// How a button lights up under the finger and darkens while pressed.
Engine::StateColours ButtonColours();
// A labelled button; `colour` is the body (amber for the main action, felt or walnut otherwise).
Engine::Button* LabelButton(const std::string& name, Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, const std::string& label, glm::vec4 colour = kAmber);
// A round icon-like button with a short label ("X", "<", ">").
Engine::Button* RoundButton(const std::string& name, Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                            float diameter, const std::string& label, glm::vec4 colour = kWalnutDeep);

}  // namespace Korvu::UIControllers::Look
