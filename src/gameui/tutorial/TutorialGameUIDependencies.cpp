/*
 * Builds the tutorial's overlay canvas: full-screen panels that each show a step with hands,
 * arrows and an instruction card. Build makes them all at once and then closes them; opening one
 * is left to the holder of the returned component, which finds panels by role. Pointers for a game
 * control hang on a spot whose WidgetFollower is given that control, the others on a fixed screen
 * point. Movement comes from motion components added to hands, arrows and pointer objects. Texts,
 * marks and hands that may need changing later are kept as fields.
 */
#include "gameui/tutorial/TutorialGameUIDependencies.h"

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "gameui/tutorial/TutorialPictures.h"
#include "gameui/tutorial/WidgetFollower.h"
#include "ui/controls/MotionAnimations.h"
#include "ui/controls/UILook.h"

namespace Korvu::Game::UI {

namespace {

namespace Look = UIControllers::Look;
namespace Pictures = TutorialPictures;
using namespace UIControllers::Controllers;
using Engine::GameObject;
using Engine::Text;

// Just over the game interface, under the windows.
constexpr int kSortOrder = 11;
constexpr glm::vec2 kCardSize{980.0f, 124.0f};
constexpr float kCardY = 96.0f;  // above the bottom edge, between the cue-ball and chalk buttons
// In the modes the card moves left of their Done and Reset buttons.
constexpr float kModeCardX = -230.0f;
constexpr float kCardText = 40.0f;
constexpr float kArrowHeight = 96.0f;
constexpr auto kUp = Pictures::HandLean::Up;

// The game interface's controls the pointers sit on.
constexpr const char* kPowerBar = "AimingStatePanel/PowerBar";
constexpr const char* kPowerFill = "AimingStatePanel/PowerBar/Fill";
constexpr const char* kWheel = "AimingStatePanel/PrecieseWheel";
constexpr const char* kOffsetButton = "AimingStatePanel/CueballControlButtons/OffsetButton";
constexpr const char* kTiltButton = "AimingStatePanel/CueballControlButtons/TiltButton";
constexpr const char* kOffsetBall = "OffsetStatePanel/OffsetBallUI";
constexpr const char* kTiltBall = "TiltStatePanel/TiltBallUI";
constexpr const char* kOffsetDone = "OffsetStatePanel/ConfirmModeButtons/DoneButton";
constexpr const char* kTiltDone = "TiltStatePanel/ConfirmModeButtons/DoneButton";

GameObject* MakePanel(const char* name, GameObject* parent) { return Look::Stretched(name, parent); }

// The instruction at the bottom, popping in each time its panel opens.
Text* Card(GameObject* panel, const std::string& text, float x = 0.0f) {
    // Shadow, rim and text are children of the card, so the pop-in component on the card acts on
    // them together. The label is returned for cards whose words are set later.
    GameObject* card = Look::Widget("Card", panel, Look::kBottom, {x, kCardY}, kCardSize);
    Look::Fill(Look::Widget("Shadow", card, Look::kCenter, {0.0f, -8.0f}, kCardSize + glm::vec2(40.0f)),
               {0.0f, 0.0f, 0.0f, 0.8f}, Look::kShadow);
    Look::Fill(card, Look::kWalnut, Look::kRounded);
    Look::Fill(Look::Stretched("Rim", card, 8.0f), {Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.6f}, Look::kFrame);
    Text* label = Look::Label(Look::Stretched("Text", card, 24.0f), text, kCardText, true, Look::kCream);
    card->AddComponent<TutorialInfoAnimController>();
    return label;
}

// A point on a control of the game interface (`gameUI`'s child at `path`) to hang pointers on.
GameObject* Spot(const char* name, GameObject* panel, GameObject* gameUI, const char* path,
                 glm::vec2 along = glm::vec2(0.5f), glm::vec2 offset = glm::vec2(0.0f)) {
    // The object has no size, so children placed at its centre sit exactly on the followed point.
    // Without a game interface the follower is handed null, and the panel is still built.
    GameObject* spot = Look::Widget(name, panel, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    spot->AddComponent<WidgetFollower>()->Follow(gameUI ? gameUI->FindChild(path) : nullptr, along, offset);
    return spot;
}

// A fixed point of the screen (anchor on the panel) to hang pointers on.
GameObject* FixedSpot(const char* name, GameObject* panel, glm::vec2 anchor, glm::vec2 position) {
    return Look::Widget(name, panel, anchor, position, {0.0f, 0.0f});
}

Engine::Image* Picture(GameObject* obj, const char* sprite) {
    Engine::Image* image = Look::Picture(obj, glm::vec4(1.0f), sprite);
    image->setPreserveAspect(true);
    return image;
}

// A hand touching `spot` with its fingertip; `pressing` adds the picture shown on arrival. The
// motion is added by the caller (the object's own position is the rest).
GameObject* Hand(GameObject* spot, Pictures::HandLean lean, bool pressing = false) {
    GameObject* hand = Look::Widget("Hand", spot, Look::kCenter, {0.0f, 0.0f}, Pictures::kHandSize);
    // The pivot is the fingertip, so position zero puts the tip, not the middle of the picture, on
    // the spot. It has to be asked for with the same lean as the picture.
    hand->GetComponent<Engine::RectTransform>()->setPivot(Pictures::HandTip(lean));
    if (!pressing) {
        Picture(hand, Pictures::HandPicture(lean, false));
        return hand;
    }
    // A pressing hand has no image of its own but two children, first the moving picture, then the
    // pressed one. Moving reads them by index, so their order and number must stay.
    Picture(Look::Stretched("Moving", hand), Pictures::HandPicture(lean, false));
    Picture(Look::Stretched("Pressing", hand), Pictures::HandPicture(lean, true));
    return hand;
}

// Adds the motion and, where its type has an `images` member, gives it the hand's two pictures.
// The requires test drops that step at compile time for other motions, and the child count leaves
// out hands made without `pressing`. The object is returned so that calls can be nested.
template <class Motion>
GameObject* Moving(GameObject* hand) {
    auto* motion = hand->AddComponent<Motion>();
    if constexpr (requires { motion->images; })
        if (hand->childCount() == 2) motion->images = {hand->GetChild(0), hand->GetChild(1)};
    return hand;
}

GameObject* Arrow(GameObject* parent, const char* sprite, glm::vec2 position, float height = kArrowHeight) {
    // The caller picks only the height; the width follows from the sprite's aspect, so an aspect
    // of 1.5 at height 64 would give 96.
    GameObject* arrow = Look::Widget("Arrow", parent, Look::kCenter, position,
                                     {height * Pictures::ArrowAspect(sprite), height});
    Picture(arrow, sprite);
    return arrow;
}

// A gold pill with a short label (a target value).
Text* Badge(GameObject* parent, glm::vec2 position, const std::string& text) {
    GameObject* badge = Look::Widget("Badge", parent, Look::kCenter, position, {150.0f, 70.0f});
    Look::Fill(badge, Look::kWalnutDeep, Look::kPill);
    Look::Fill(Look::Stretched("Rim", badge, 4.0f), Look::kGold, Look::kFrame);
    return Look::Label(Look::Stretched("Text", badge), text, 36.0f, true, Look::kGold);
}

void PutOnUILayer(GameObject* obj) {
    // The layer is set object by object down the whole tree; objects added after the walk are not
    // covered.
    obj->setLayer(Engine::kUILayer);
    for (int i = 0; i < obj->childCount(); ++i) PutOnUILayer(obj->GetChild(i));
}

}  // namespace

TutorialGameUIDependencies* TutorialGameUIDependencies::Build(GameObject* parent, GameObject* gameUI) {
    // Hands and arrows below refer to their pictures by name, so registration comes before any of
    // them is made.
    Pictures::Register();
    GameObject* container = GameObject::Create(kCanvasName, parent);
    auto* canvas = container->AddComponent<Engine::Canvas>();
    canvas->setReferenceResolution({1920.0f, 1080.0f});
    canvas->setSortOrder(kSortOrder);
    auto* d = container->AddComponent<TutorialGameUIDependencies>();
    d->tutorialUIContainer = container;
    // Seven panels go under this root; the four used inside the offset and tilt modes go on the
    // container itself, so switching the root leaves those four alone.
    GameObject* root = Look::Stretched("AnimationPanelsRoot", container);
    d->animationPanelsRoot = root;

    // Drag across the table, above the cue ball, where a drag to the left turns the aim the way
    // every level's arrows lie in both views.
    GameObject* aiming = MakePanel("AimingAnimationPanel", root);
    d->aimingAnimationPanel = aiming;
    // Arrow and hand share this spot as siblings, so each runs its own motion without carrying the
    // other along.
    GameObject* aimSpot = FixedSpot("Gesture", aiming, Look::kCenter, {330.0f, 230.0f});
    Moving<TutorialFingerArrowAnimation>(Arrow(aimSpot, Pictures::kArrowLeft, {-150.0f, 70.0f}));
    Moving<TutorialAimingFingerAnimation>(Hand(aimSpot, kUp));
    Card(aiming, "Drag sideways to turn the cue onto the arrows");

    // Hold the fine-aim wheel and roll it up.
    GameObject* precise = MakePanel("PreciseAimingAnimationPanel", root);
    d->preciseAimingAnimationPanel = precise;
    GameObject* wheelSpot = Spot("Wheel", precise, gameUI, kWheel);
    Arrow(wheelSpot, Pictures::kArrowUp, {-120.0f, 40.0f}, 150.0f);
    Moving<TutorialPreciseAimingFingerAnimation>(Hand(wheelSpot, kUp));
    Card(precise, "Hold the fine-aim wheel and roll it until the cue sits on the arrows");

    // Pull the power bar down to the mark. The hand first: it goes once the power moves.
    GameObject* power = MakePanel("SetPowerAnimationPanel", root);
    d->setPowerAnimationPanel = power;
    GameObject* barSpot = Spot("Finger", power, gameUI, kPowerFill, {0.5f, 0.97f});
    Moving<TutorialSetPowerFingerAnimation>(Hand(barSpot, kUp));
    // Power grows as the bar is pulled down, so a 75% target sits at 1 - 0.75 = 0.25 of the fill,
    // while the hand starts near the top at 0.97. The follower is kept so that the mark can be
    // moved for another target.
    GameObject* mark = Spot("Mark", power, gameUI, kPowerFill, {0.5f, 0.25f});
    d->powerMark = mark->GetComponent<WidgetFollower>();
    // A notch across the bar at the target, pointed at from beside it.
    GameObject* notch = Look::Widget("Notch", mark, Look::kCenter, {0.0f, 0.0f}, {118.0f, 16.0f});
    Look::Fill(notch, Look::kWalnutDeep, Look::kPill);
    Look::Fill(Look::Stretched("Line", notch, 3.0f), Look::kGold, Look::kPill);
    // The motion goes on this pointer object, which carries both arrow and badge, so they move as
    // one while the notch stays on the mark. The arrow is placed at -70 - 45 = -115 from the mark
    // and the badge at -70 - 175 = -245.
    GameObject* markArrow = Look::Widget("Pointer", mark, Look::kCenter, {-70.0f, 0.0f}, {1.0f, 1.0f});
    Moving<TutorialPowerPercentArrowAnimation>(markArrow);
    Arrow(markArrow, Pictures::kArrowRight, {-45.0f, 0.0f}, 64.0f);
    d->powerMarkText = Badge(markArrow, {-175.0f, 0.0f}, "75%");
    Card(power, "Pull the power bar down to the mark and let go to strike");

    // After the strike: drag to look round, then zoom; the gestures only off the top view.
    GameObject* around = MakePanel("AroundAnimationPanel", root);
    d->aroundAnimationPanel = around;
    // Hand, arrow and card share this inner object, so they can be hidden together while the panel
    // itself stays open. The zoom panel is built the same way.
    GameObject* aroundGesture = Look::Stretched("Gesture", around);
    GameObject* aroundSpot = FixedSpot("Spot", aroundGesture, Look::kCenter, {60.0f, -120.0f});
    Arrow(aroundSpot, Pictures::kArrowBoth, {-50.0f, 70.0f}, 90.0f);
    Moving<TutorialAroundFingerAnimation>(Hand(aroundSpot, kUp));
    Card(aroundGesture, "While the balls roll, drag to look around the table");

    GameObject* zoom = MakePanel("ZoomAnimationPanel", root);
    d->zoomAnimationPanel = zoom;
    GameObject* zoomGesture = Look::Stretched("Gesture", zoom);
    GameObject* zoomSpot = FixedSpot("Spot", zoomGesture, Look::kCenter, {0.0f, -120.0f});
    Arrow(zoomSpot, Pictures::kArrowUp, {95.0f, 55.0f}, 110.0f);
    Arrow(zoomSpot, Pictures::kArrowDown, {95.0f, -75.0f}, 110.0f);
    Moving<TutorialScaleFingerAnimation>(Hand(zoomSpot, kUp));
    Card(zoomGesture, "Scroll the mouse wheel or pinch to zoom in and out");

    // The mode buttons at the bottom left: the hand reaches in and presses.
    GameObject* offsetMode = MakePanel("OffsetModeAnimationPanel", root);
    d->offsetModeAnimationPanel = offsetMode;
    Moving<TutorialFingerToOffsetModeAnimation>(
        Hand(Spot("Button", offsetMode, gameUI, kOffsetButton, {0.6f, 0.7f}), Pictures::HandLean::Right, true));
    Card(offsetMode, "Tap the ball button to choose where the cue tip meets the ball");

    GameObject* tiltMode = MakePanel("TiltModeAnimationPanel", root);
    d->tiltModeAnimationPanel = tiltMode;
    Moving<TutorialFingerToOffsetModeAnimation>(
        Hand(Spot("Button", tiltMode, gameUI, kTiltButton, {0.6f, 0.7f}), Pictures::HandLean::Right, true));
    Card(tiltMode, "Tap the tilt button to raise the back of the cue");

    // The modes' own panels, beside the root.
    GameObject* offsetTarget = MakePanel("OffsetToTargerPointAnimationPanel", container);
    d->offsetToTargerPointAnimationPanel = offsetTarget;
    GameObject* ballSpot = Spot("Ball", offsetTarget, gameUI, kOffsetBall);
    // Two hands on the same spot, each with its own drag motion. Build leaves both active inside
    // the panel; the two fields let one be chosen.
    d->offsetHandDown = Moving<TutorialSetOffsetFingerAnimation>(Hand(ballSpot, kUp));
    d->offsetHandDownLeft = Moving<TutorialSetMasseOffsetFingerAnimation>(Hand(ballSpot, kUp));
    GameObject* point = Spot("Target", offsetTarget, gameUI, kOffsetBall);
    // Ring and pointer both hang on this spot, so moving the follower's point moves them together.
    d->offsetMark = point->GetComponent<WidgetFollower>();
    GameObject* ring = Look::Widget("Ring", point, Look::kCenter, {0.0f, 0.0f}, {84.0f, 84.0f});
    Look::Picture(ring, Look::kGold, Look::kRing);
    GameObject* tip = Look::Widget("Pointer", point, Look::kCenter, {0.0f, 0.0f}, {1.0f, 1.0f});
    Moving<TutorialTipPointArrowAnimation>(tip);
    Arrow(tip, Pictures::kArrowRight, {-100.0f, 0.0f}, 64.0f);
    Card(offsetTarget, "Drag the red dot onto the gold ring", kModeCardX);

    GameObject* offsetConfirm = MakePanel("OffsetConfirmAnimationPanel", container);
    d->offsetConfirmAnimationPanel = offsetConfirm;
    d->offsetConfirmHand = Moving<TutorialFingerConfirmOffsetAnimation>(
        Hand(Spot("Done", offsetConfirm, gameUI, kOffsetDone, {0.55f, 0.6f}), Pictures::HandLean::Left, true));
    d->offsetConfirmText = Card(offsetConfirm, "", kModeCardX);

    GameObject* tiltTarget = MakePanel("TiltToTargerAngleAnimationPanel", container);
    d->tiltToTargerAngleAnimationPanel = tiltTarget;
    GameObject* tiltSpot = Spot("Ball", tiltTarget, gameUI, kTiltBall);
    Moving<TutorialSetTiltFingerAnimation>(Hand(tiltSpot, kUp));
    // Badge and arrow hang on the ball's spot, not on the panel, so they keep their distance from
    // the tilt ball. The angle written here is a first value that can be replaced through the
    // field.
    d->tiltTargetText = Badge(tiltSpot, {-250.0f, 120.0f}, "45°");
    Arrow(tiltSpot, Pictures::kArrowUp, {-250.0f, -10.0f}, 130.0f);
    d->tiltToTargetText = Card(tiltTarget, "", kModeCardX);

    GameObject* tiltConfirm = MakePanel("TiltConfirmAnimationPanel", container);
    d->tiltConfirmAnimationPanel = tiltConfirm;
    d->tiltConfirmHand = Moving<TutorialFingerConfirmOffsetAnimation>(
        Hand(Spot("Done", tiltConfirm, gameUI, kTiltDone, {0.55f, 0.6f}), Pictures::HandLean::Left, true));
    d->tiltConfirmText = Card(tiltConfirm, "", kModeCardX);

    // Walks the roles by number from 0 up to the count, so a new role must fall in that range and
    // be handled by panel() to start closed. A role without an object is skipped.
    for (int i = 0; i < TUTORIAL_PANEL_COUNT; ++i)
        if (GameObject* p = d->panel(static_cast<TutorialPanel>(i))) p->SetActive(false);
    // This walk and the one below come last so that they reach everything built above. The panels
    // are already inactive, hence the `true` below, which takes in inactive objects as well.
    PutOnUILayer(container);
    // Nothing here takes the pointer: the game's controls and the table stay under the finger.
    for (Engine::Visual* visual : container->GetComponentsInChildren<Engine::Visual>(true))
        visual->setRaycastTarget(false);
    return d;
}

GameObject* TutorialGameUIDependencies::panel(TutorialPanel role) const {
    // There is no default case, so a compiler that checks enum switches can report a role left
    // out. A value outside the list ends in the null below, which Build's loop tests for.
    switch (role) {
        case TutorialPanel::Aiming: return aimingAnimationPanel.get();
        case TutorialPanel::PreciseAiming: return preciseAimingAnimationPanel.get();
        case TutorialPanel::SetPower: return setPowerAnimationPanel.get();
        case TutorialPanel::Around: return aroundAnimationPanel.get();
        case TutorialPanel::Zoom: return zoomAnimationPanel.get();
        case TutorialPanel::OffsetMode: return offsetModeAnimationPanel.get();
        case TutorialPanel::TiltMode: return tiltModeAnimationPanel.get();
        case TutorialPanel::OffsetToTargetPoint: return offsetToTargerPointAnimationPanel.get();
        case TutorialPanel::OffsetConfirm: return offsetConfirmAnimationPanel.get();
        case TutorialPanel::TiltToTargetAngle: return tiltToTargerAngleAnimationPanel.get();
        case TutorialPanel::TiltConfirm: return tiltConfirmAnimationPanel.get();
    }
    return nullptr;
}

}  // namespace Korvu::Game::UI
