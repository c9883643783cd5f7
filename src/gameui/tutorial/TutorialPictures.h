#pragma once
// The tutorial's pictures, drawn in code in the interface's colours: a gloved pointing hand (cream
// with a walnut outline and a gold cuff) upright and leaning either way, each also pressing (gold
// rings over the fingertip), and chunky gold arrows. Registered as textures by name on first use.
#include <string>

#include <glm/glm.hpp>

namespace Korvu::Game::UI::TutorialPictures {

// Which way the pointing finger leans: a hand reaching in from a lower corner leans away from it.
enum class HandLean { Up, Left, Right };
// The texture of a hand; `pressing` adds the tap over the fingertip.
const char* HandPicture(HandLean lean, bool pressing);
inline constexpr const char* kArrowLeft = "Tutorial/ArrowLeft";
inline constexpr const char* kArrowUp = "Tutorial/ArrowUp";
inline constexpr const char* kArrowDown = "Tutorial/ArrowDown";
inline constexpr const char* kArrowRight = "Tutorial/ArrowRight";
inline constexpr const char* kArrowDownLeft = "Tutorial/ArrowDownLeft";
inline constexpr const char* kArrowBoth = "Tutorial/ArrowBoth";

// The hand pictures' size in interface units and where the fingertip lies in them, as a pivot
// (fractions from the bottom left), so a hand placed at a point touches it with the fingertip.
inline constexpr glm::vec2 kHandSize{200.0f, 212.0f};
glm::vec2 HandTip(HandLean lean);
// Width / height of an arrow picture.
float ArrowAspect(const std::string& name);

// Registers every picture that is not registered yet.
void Register();

}  // namespace Korvu::Game::UI::TutorialPictures
