#pragma once
// Draws the interface model: every enabled canvas, bottom first, each graphic in drawing order
// at its anchored screen rectangle, through Dear ImGui's draw lists. Input does not pass through
// here: the engine's event system hit-tests the same rectangles and raises the widgets' events.
//
// Sprites are texture names (registered in Textures or PNG files under the assets folder), or one
// of the shapes drawn in code:
//   "UI/Rounded"  rounded rectangle with a soft top highlight and a thin darker rim
//   "UI/Pill"     rectangle with fully round ends
//   "UI/Circle"   circle inscribed in the rectangle
//   "UI/Frame"    rounded outline only
//   "UI/Shadow"   soft dark blur around the rectangle, for panels to cast on what is behind
// An empty sprite is a plain rectangle of the graphic's colour.
#include <string_view>
#include <vector>

#include "engine/sdl/GlRenderer.h"

namespace Korvu::Engine {
class Canvas;
class Visual;
class Slider;
}  // namespace Korvu::Engine

namespace Korvu::Engine::Sdl {

class ImGuiLayer;
class GlTextures;

inline constexpr std::string_view kSpriteRounded = "UI/Rounded";
inline constexpr std::string_view kSpritePill = "UI/Pill";
inline constexpr std::string_view kSpriteCircle = "UI/Circle";
inline constexpr std::string_view kSpriteFrame = "UI/Frame";
inline constexpr std::string_view kSpriteRing = "UI/Ring";
inline constexpr std::string_view kSpriteShadow = "UI/Shadow";

class UiPass : public RenderPass {
public:
    UiPass(ImGuiLayer& imgui, GlTextures& textures) : m_imgui(imgui), m_textures(textures) {}
    void Draw(const FrameTarget& target) override;

private:
    void DrawCanvas(Canvas& canvas, const FrameTarget& target);
    void DrawGraphic(Visual& graphic, float canvasScale, const FrameTarget& target);

    ImGuiLayer& m_imgui;
    GlTextures& m_textures;
};

}  // namespace Korvu::Engine::Sdl
