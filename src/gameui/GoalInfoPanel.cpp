/*
 * Builds the quest plate and writes its two labels. MakeGoalInfoPanel puts the controller on the
 * plate and calls Counter once for each half, which makes the picture and label and stores the
 * label reference directly in the controller's public fields. From then on the setters only format
 * numbers, and do nothing while a label is missing.
 */
#include "gameui/GoalInfoPanel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "gameui/WidgetPictures.h"
#include "ui/controls/UILook.h"

namespace Korvu::Game::UI {

using Engine::GameObject;
namespace Look = UIControllers::Look;

void GoalGameInfoController::SetLivesCount(int count) {
    if (Engine::Text* t = _livesCount.get()) t->setText(std::to_string(count));
}

void GoalGameInfoController::SetBallsLeft(int count, int total) {
    if (Engine::Text* t = _ballsLeft.get()) t->setText(std::to_string(count) + "/" + std::to_string(total));
}

namespace {

constexpr glm::vec2 kPlate{420.0f, 130.0f};
constexpr float kIcon = 84.0f;

// A picture at the left of one half of the plate and its count beside it.
template <class Pulse>
Pulse* Counter(GameObject* plate, const char* picture, const char* count, float x,
               std::shared_ptr<Engine::PixelImage> pixels, Engine::ObjectRef<Engine::Text>& text) {
    // With the plate 420 wide, x is -105 or 105: the left picture sits at -155 and its count at
    // -60, the right ones at 55 and 150.
    GameObject* icon = Look::Widget(picture, plate, {0.5f, 0.5f}, {x - 50.0f, 0.0f}, {kIcon, kIcon});
    auto* image = icon->AddComponent<Engine::RawImage>();
    image->setTexture(Engine::TextureRef{{}, std::move(pixels)});
    // Keeps the picture from taking touches.
    image->setRaycastTarget(false);
    // Fills the caller's reference; the label stays empty until the first count arrives.
    text = Look::Label(Look::Widget(count, plate, {0.5f, 0.5f}, {x + 45.0f, 0.0f}, {120.0f, 80.0f}), "", 50.0f, true);
    // The pulse goes on the picture's own object, apart from the label.
    return icon->AddComponent<Pulse>();
}

}  // namespace

GoalInfoPanel MakeGoalInfoPanel(GameObject* parent, glm::vec2 anchor, glm::vec2 position) {
    GameObject* plate = Look::Widget("GoalInfoPanel", parent, anchor, position, kPlate);
    Look::Fill(plate, {0.0f, 0.0f, 0.0f, 0.45f}, Look::kPill);
    Look::Fill(Look::Stretched("Rim", plate, 2.0f), {Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.5f}, Look::kFrame);
    GoalInfoPanel panel;
    // Must exist before the Counter calls, which write into its fields.
    panel.info = plate->AddComponent<GoalGameInfoController>();
    panel.heart = Counter<UIControllers::Controllers::GoalHeartAnimationController>(
        plate, "Heart", "LivesCount", -kPlate.x * 0.25f, HeartPicture(), panel.info->_livesCount);
    panel.ball = Counter<UIControllers::Controllers::GoalBallAnimationController>(
        plate, "Ball", "BallsLeft", kPlate.x * 0.25f, BallPicture(), panel.info->_ballsLeft);
    return panel;
}

}  // namespace Korvu::Game::UI
