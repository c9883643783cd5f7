/*
 * Builds the composite widgets of the in-game interface from plain shapes, pictures and labels,
 * then attaches the controller that drives them. The children are made first and handed over
 * afterwards, because the controllers are put into their starting state at the end of each
 * builder. The power bar's layout has to agree with the travel that PowerBarController computes
 * from the bar's height.
 */
#include "gameui/GameUIWidgets.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "gameui/GameUIControllers.h"
#include "gameui/WidgetPictures.h"
#include "ui/controls/UILook.h"

namespace Korvu::Game::UI {

using Engine::GameObject;
using UIControllers::Controllers::HintButtonController;
using UIControllers::Controllers::ToggleButtonController;
namespace Look = UIControllers::Look;

namespace {

// The sizes depend on each other. The cue travels 0.8 * 560 = 448, which leaves 112 for its own
// height and both rims: 84 + 2 * 14. At full power its lower end therefore stops exactly at the
// bottom rim; change one size and the others must follow.
constexpr glm::vec2 kBarSize{130.0f, 560.0f};
constexpr float kBarRim = 14.0f;
constexpr glm::vec2 kCueSize{36.0f, 84.0f};

Engine::RawImage* Picture(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                          std::shared_ptr<Engine::PixelImage> pixels) {
    auto* image = Look::Widget(name, parent, anchor, position, size)->AddComponent<Engine::RawImage>();
    image->setTexture(Engine::TextureRef{{}, std::move(pixels)});
    // Pictures lie on top of buttons and the power bar, so they must let the press through to the
    // widget below.
    image->setRaycastTarget(false);
    return image;
}

// One face of the view button: a picture over its caption.
GameObject* ViewFace(Engine::Button* button, const char* name, std::shared_ptr<Engine::PixelImage> picture,
                     const char* caption) {
    GameObject* face = Look::Stretched(name, button->gameObject());
    Picture(face, "Picture", {0.5f, 0.5f}, {0.0f, 20.0f}, {96.0f, 60.0f}, std::move(picture));
    Look::Label(Look::Widget("Caption", face, {0.5f, 0.5f}, {0.0f, -37.0f}, {110.0f, 44.0f}), caption, 34.0f, true,
                Look::kGold);
    return face;
}

}  // namespace

PowerBarController* MakePowerBar(GameObject* parent, GameBaseUIManager* manager) {
    GameObject* bar = Look::Widget("PowerBar", parent, {1.0f, 0.5f}, {-110.0f, 0.0f}, kBarSize);
    Look::Fill(bar, Look::kWalnut, Look::kRounded, true);
    // The fill runs as far as the cue picture travels, so its edge stays on the cue's tip.
    const float travel = PowerBarController::CUE_TRAVEL * kBarSize.y;
    // Hung from the bar's top edge and centred half its length below the rim, so it spans 14 to
    // 462 down the bar. At power 0.5 its edge is at 14 + 224 = 238.
    Engine::Image* fill = Look::Picture(Look::Widget("Fill", bar, {0.5f, 1.0f}, {0.0f, -kBarRim - travel * 0.5f},
                                                     {kBarSize.x - 2.0f * kBarRim, travel}),
                                        Look::kAmber, Look::kRounded);
    fill->setType(Engine::ImageType::Filled);
    fill->setFillMethod(Engine::FillMethod::Vertical);
    fill->setFillOrigin(1);  // the pull-back grows from the top down
    Engine::RawImage* cue =
        Picture(bar, "CueImage", {0.5f, 1.0f}, {0.0f, -kBarRim - kCueSize.y * 0.5f}, kCueSize, CuePicture());
    // At the top of the fill, which has passed it by the time the power is worth reading.
    Engine::Text* percent = Look::Label(
        Look::Widget("PowerValue", bar, {0.5f, 1.0f}, {0.0f, -kBarRim - 34.0f}, {kBarSize.x - 2.0f * kBarRim, 56.0f}), "",
        36.0f, true);
    auto* controller = bar->AddComponent<PowerBarController>();
    // Comes after the cue picture is placed, because Setup records that place as power 0.
    controller->Setup(manager, fill, percent, cue->gameObject());
    return controller;
}

ToggleButtonController* MakeViewToggle(Engine::Button* button) {
    auto* toggle = button->gameObject()->AddComponent<ToggleButtonController>();
    toggle->offImage = ViewFace(button, "TopViewImage", TopViewPicture(), "2D");
    toggle->onImage = ViewFace(button, "TableViewImage", TableViewPicture(), "3D");
    // Both faces have to be assigned before the starting mode is set.
    toggle->Set3DMode();
    return toggle;
}

HintButtonController* MakeHintLabels(Engine::Button* button) {
    auto* hints = button->gameObject()->AddComponent<HintButtonController>();
    const struct {
        const char* name;
        const char* text;
        glm::vec4 colour;
    } labels[] = {{"X1Label", "X1", Look::kGold}, {"X2Label", "X2", Look::kAmber}, {"X0Label", "OFF", {Look::kCream.r, Look::kCream.g, Look::kCream.b, 0.7f}}};
    // The order of the table becomes the order in `texts`: X1, X2, then X0 ("OFF") last. The
    // manager's _aimingHintsPanels runs X0, X1, X2 instead, so an index for one does not fit the
    // other.
    for (const auto& l : labels)
        hints->texts.push_back(Look::Label(Look::Stretched(l.name, button->gameObject()), l.text, 60.0f, true, l.colour)
                                   ->gameObject());
    // Set only once the three labels are in the list, so the starting mode applies to the full
    // set.
    hints->SetMode(0);
    return hints;
}

}  // namespace Korvu::Game::UI
