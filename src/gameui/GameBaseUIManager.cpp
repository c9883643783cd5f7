/*
 * Builds the in-game interface in code and connects it to the running game. Init makes the states
 * and the widgets once, then enters the idle state; ChangeState moves between states, which show
 * or hide panels through the setters here. Button presses go to the game or the window manager,
 * while values such as offset, tilt and power come back through the Set methods. The widgets are
 * held by references that are tested before use, so calls that come before Build do nothing to
 * them.
 */
#include "gameui/GameBaseUIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Core.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "game/LastGameInfo.h"
#include "game/base/GameBase.h"
#include "game/location/LocationController.h"
#include "gameui/GameUIParts.h"
#include "gameui/GameUIWidgets.h"
#include "shell/Settings.h"
#include "shell/audio/SoundManager.h"
#include "ui/controls/UILook.h"
#include "ui/windows/WindowManager.h"

namespace Korvu::Game::UI {

using Engine::Button;
using Engine::GameObject;
using Engine::Text;
namespace Look = UIControllers::Look;

namespace {

// Brief notices of the top row sit left of the hints button.
constexpr glm::vec2 kTopRowNotice{-530.0f, -110.0f};
constexpr glm::vec2 kTopRowNoticeSize{300.0f, 70.0f};
// The notice band's height below the screen's top edge in the 3D and in the top view.
constexpr float kNoticeY3D = -270.0f;
constexpr float kNoticeYTop = -400.0f;
// Gives notice() something lasting to refer to when there is no text widget; a temporary would be
// gone on return.
const std::string kEmpty;

// Everything under the interface root is on the UI layer, so the game's pointer checks see it.
void PutOnUILayer(GameObject* obj) {
    // Goes through the objects that exist at the time of the call; any added afterwards are not
    // reached.
    obj->setLayer(Engine::kUILayer);
    for (int i = 0; i < obj->childCount(); ++i) PutOnUILayer(obj->GetChild(i));
}

// The common part of both balls: a square widget with a round picture. The caller runs Setup,
// because its arguments differ between the two controllers.
template <class C>
C* MakeBall(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float size) {
    GameObject* ball = Look::Widget(name, parent, anchor, position, {size, size});
    Look::Picture(ball, Look::kCream, Look::kCircle);
    return ball->AddComponent<C>();
}

OffsetBallController* MakeOffsetBall(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                     float size) {
    auto* ball = MakeBall<OffsetBallController>(parent, name, anchor, position, size);
    // The parts scale with the ball, so one function makes both the button's picture and the large
    // control. At size 360 the dot is 64.8 wide and Setup gets the radius 180; at 110 they are
    // 19.8 and 55.
    GameObject* dot = Look::Widget("Dot", ball->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(size * 0.18f));
    Look::Picture(dot, {0.8f, 0.1f, 0.1f, 1.0f}, Look::kCircle);
    ball->Setup(dot, size * 0.5f);
    return ball;
}

TiltBallController* MakeTiltBall(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                 float size) {
    auto* ball = MakeBall<TiltBallController>(parent, name, anchor, position, size);
    // Sizes are again shares of the ball: at 300 the cue icon is 270 by 24 and the angle text 84
    // high.
    GameObject* icon = Look::Widget("CueIcon", ball->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.9f, size * 0.08f});
    Look::Picture(icon, Look::kAmber, "");
    Text* angle = Look::Label(Look::Widget("AngleText", ball->gameObject(), {0.5f, 0.0f}, {0.0f, -size * 0.2f},
                                           {size * 0.9f, size * 0.4f}),
                              "0°", size * 0.28f, true);
    ball->Setup(icon, angle);
    return ball;
}

// The fine-aim wheel's ridges: white, their strength in the alpha, four to a tile, brightest
// across the middle of the wheel as on a lit cylinder. Tiles vertically as the wheel turns.
std::shared_ptr<Engine::PixelImage> WheelRidges() {
    // The height must stay a multiple of the ridge, here 32 / 8 = 4 ridges, or a seam would show
    // where one tile meets the next.
    constexpr int kWidth = 16, kHeight = 32, kRidge = 8;
    auto image = Engine::PixelImage::Create(kWidth, kHeight, {255, 255, 255, 0});
    // Needed because the wheel shows more than one tile at a time and moves them past the edge.
    image->repeat = true;
    constexpr float kRow[kRidge] = {1.0f, 0.8f, 0.45f, 0.15f, 0.0f, 0.0f, 0.0f, 0.3f};
    for (int x = 0; x < kWidth; ++x) {
        // The pixel's centre on a scale from -1 to 1 across the wheel: column 0 gives -0.9375 and
        // column 15 gives 0.9375.
        const float u = (static_cast<float>(x) + 0.5f) / kWidth * 2.0f - 1.0f;
        // The height of a half circle above u: about 0.35 in the outer columns and nearly 1 in the
        // middle. The max keeps the root's argument from going below zero.
        const float lit = std::sqrt(std::max(0.0f, 1.0f - u * u));
        for (int y = 0; y < kHeight; ++y) {
            // The quarter that does not depend on the light keeps the ridges visible at the sides.
            // In the brightest row the alpha is 130 in column 0 and 254 in column 7.
            const auto a = static_cast<uint8_t>(255.0f * kRow[y % kRidge] * (0.25f + 0.75f * lit));
            image->SetPixel(x, y, {255, 255, 255, a});
        }
    }
    return image;
}

}  // namespace

// The buttons' callbacks hold a plain pointer to this manager, whose own object is the parent of
// the whole interface.
void GameBaseUIManager::Build() {
    // Init may run again, but a second set of widgets must not be made.
    if (_built) return;
    _built = true;
    GameObject* root = GameObject::Create(kCanvasName, gameObject());
    _root = root;
    auto* canvas = root->AddComponent<Engine::Canvas>();
    // Positions and sizes below are in a frame of 1920 by 1080. With the anchor {1, 1}, the offset
    // {-110, -110} lies 110 in from the right edge and 110 down from the top.
    canvas->setReferenceResolution({1920.0f, 1080.0f});
    canvas->setSortOrder(10);

    // Top bar: menu at the left, hints and view at the right, the notice between.
    OnPress(Round("MenuButton", root, {0.0f, 1.0f}, {110.0f, -110.0f}, "II"), [this] { OnShowMenu(); });
    _viewToggle = MakeViewToggle(OnPress(Round("Camera2DButton", root, {1.0f, 1.0f}, {-110.0f, -110.0f}, ""),
                                         [this] { OnViewModePressed(); }));
    Button* hints = OnPress(Round("HintsButton", root, {1.0f, 1.0f}, {-290.0f, -110.0f}, ""), [this] { OnHintsButton(); });
    _hintsButton = hints;
    _hintButton = MakeHintLabels(hints);
    const char* hintNames[3] = {"AimingHintsX0Panel", "AimingHintsX1Panel", "AimingHintsX2Panel"};
    const char* hintTexts[3] = {"Aiming line off", "Aiming line on", "Long aiming line"};
    // The order matches the index SetHintMode works out. These panels and the view hint share one
    // place on the screen, which is why ShowBriefly clears them all first.
    for (int i = 0; i < 3; ++i) {
        GameObject* panel = Look::Widget(hintNames[i], root, {1.0f, 1.0f}, kTopRowNotice, kTopRowNoticeSize);
        Look::Fill(panel, {0.0f, 0.0f, 0.0f, 0.45f}, Look::kPill);
        Look::Label(Look::Stretched("Text", panel), hintTexts[i], 30.0f, true, Look::kGold);
        panel->SetActive(false);
        _aimingHintsPanels[i] = panel;
    }
    GameObject* viewHint = Look::Widget("ViewModeAnimationPanel", root, {1.0f, 1.0f}, kTopRowNotice, kTopRowNoticeSize);
    Look::Fill(viewHint, {0.0f, 0.0f, 0.0f, 0.45f}, Look::kPill);
    _viewModeHintText = Look::Label(Look::Stretched("Text", viewHint), kViewHintTop, 30.0f, true, Look::kGold);
    viewHint->SetActive(false);
    _viewModeAnimationPanel = viewHint;
    GameObject* noticeBand = Look::Widget("Notice", root, {0.5f, 1.0f}, {0.0f, kNoticeY3D}, {1000.0f, 100.0f});
    Look::Fill(noticeBand, {0.0f, 0.0f, 0.0f, 0.45f}, Look::kPill);
    // The text has to stay a direct child of the band: SetNotice and ShowViewMode reach the band
    // as the text's parent.
    _notice = Look::Label(Look::Stretched("Text", noticeBand, 10.0f), "", 44.0f, true);
    noticeBand->SetActive(false);

    // Aiming: the power bar on the right edge (its percentage low inside it, where the fill from
    // the top comes last) with the chalk under it, the offset and tilt buttons at the bottom left.
    GameObject* aiming = Look::Stretched("AimingStatePanel", root);
    aiming->AddComponent<AimingPanelController>();
    _aimingStatePanel = aiming;
    _powerBar = MakePowerBar(aiming, this);

    GameObject* wheel = Look::Widget("PrecieseWheel", aiming, {1.0f, 0.5f}, {-270.0f, 0.0f}, {110.0f, 360.0f});
    Look::Fill(wheel, Look::kWalnutDeep, Look::kRounded, true);
    auto* stripes = Look::Stretched("Stripes", wheel, 10.0f)->AddComponent<Engine::RawImage>();
    stripes->setTexture(Engine::TextureRef{{}, WheelRidges()});
    stripes->setColor({Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.6f});
    // The stripes cover the wheel; as a raycast target they would be hit in its place.
    stripes->setRaycastTarget(false);
    // Four tiles of four ridges each put 16 ridges on the wheel at once.
    stripes->setUvRect({0.0f, 0.0f, 1.0f, 4.0f});
    _wheel = wheel->AddComponent<PrecieseWheelController>();
    _wheel->Setup(this, stripes);

    GameObject* controls = Look::Widget("CueballControlButtons", aiming, {0.0f, 0.0f}, {200.0f, 110.0f}, {360.0f, 170.0f});
    Button* offset = OnPress(Round("OffsetButton", controls, {0.0f, 0.5f}, {80.0f, 0.0f}, "", Look::kFelt),
                             [this] { OnOffsetModeToggle(); });
    // A small copy of the ball in the offset panel; SetOffsetPosition moves both, so the button
    // shows the current tip position.
    _offsetBallDisplay = MakeOffsetBall(offset->gameObject(), "OffsetBallUIDisplay", {0.5f, 0.5f}, {0.0f, 0.0f}, 110.0f);
    Button* tilt = OnPress(Round("TiltButton", controls, {1.0f, 0.5f}, {-80.0f, 0.0f}, "", Look::kFelt),
                           [this] { OnTiltModeToggle(); });
    _tiltBallDisplay = MakeTiltBall(tilt->gameObject(), "TiltBallUIDisplay", {0.5f, 0.5f}, {0.0f, 10.0f}, 100.0f);
    OnPress(Round("ChalkButton", aiming, {1.0f, 0.0f}, {-110.0f, 110.0f}, "Chalk"), [this] { OnChalkUsed(); });

    // Cue-ball placement: confirm and reset at the bottom centre.
    GameObject* drag = Look::Stretched("DragStatePanel", root);
    _dragStatePanel = drag;
    OnPress(Look::LabelButton("CueballDragDoneButton", drag, {0.5f, 0.0f}, {170.0f, 110.0f}, {300.0f, 130.0f}, "Done"),
            [this] { OnCueballPlaced(); });
    OnPress(Look::LabelButton("CueballDragResetButton", drag, {0.5f, 0.0f}, {-170.0f, 110.0f}, {300.0f, 130.0f},
                              "Reset", Look::kWalnutDeep),
            [this] { OnCueballResetPosition(); });

    _selectCueballPanel = Look::Stretched("SelectCueballPanel", root);

    // The offset and tilt modes: the large ball in the middle right, done and reset under it.
    auto modePanel = [&](const char* name, auto done, auto reset) {
        GameObject* panel = Look::Stretched(name, root);
        // Tilt and Offset look this object up by name. If it is renamed here alone, they no longer
        // find it and leave the buttons as they are.
        GameObject* confirm = Look::Stretched("ConfirmModeButtons", panel);
        OnPress(Look::LabelButton("DoneButton", confirm, {1.0f, 0.0f}, {-200.0f, 110.0f}, {280.0f, 130.0f}, "Done"), done);
        OnPress(Look::LabelButton("ResetButton", confirm, {1.0f, 0.0f}, {-500.0f, 110.0f}, {280.0f, 130.0f}, "Reset",
                                  Look::kWalnutDeep),
                reset);
        return panel;
    };
    // Done calls the same toggle as the button that opens the mode, so the game decides whether a
    // press enters or leaves.
    GameObject* offsetPanel = modePanel("OffsetStatePanel", [this] { OnOffsetModeToggle(); }, [this] { OnOffsetReset(); });
    _offsetBall = MakeOffsetBall(offsetPanel, "OffsetBallUI", {1.0f, 0.5f}, {-330.0f, 0.0f}, 360.0f);
    _offsetStatePanel = offsetPanel;
    GameObject* tiltPanel = modePanel("TiltStatePanel", [this] { OnTiltModeToggle(); }, [this] { OnResetTilt(); });
    _tiltBall = MakeTiltBall(tiltPanel, "TiltBallUI", {1.0f, 0.5f}, {-330.0f, 60.0f}, 300.0f);
    _tiltStatePanel = tiltPanel;

    // Everything tied to a state starts hidden, and the panel setters turn it on later.
    for (auto* panel : {&_aimingStatePanel, &_dragStatePanel, &_selectCueballPanel, &_offsetStatePanel, &_tiltStatePanel})
        SetActive(*panel, false);
}

// The order counts: the states and widgets must exist before the idle state is entered, and the
// layer can only be given to widgets already built.
void GameBaseUIManager::Init() {
    _game = GameBase::instance();
    // The ten states are made together, so testing one of them is enough.
    if (!_idleState) CreateStates();
    Build();
    if (GameObject* root = _root.get()) PutOnUILayer(root);
    const auto& launch = LastGameInfo::launchData();
    // Without launch data the hints button is switched off too.
    if (Button* hints = _hintsButton.get()) hints->setInteractable(launch && launch->aimingHintsAvailable);
    for (auto& panel : _aimingHintsPanels) SetActive(panel, false);
    if (!Managers::Settings::viewOnceChanged()) ShowBriefly(_viewModeAnimationPanel);
    // Silent, because a notice for the mode would take the place of the view hint that may just
    // have been shown.
    SetHintMode(GameCore::Hints::HintMode::X1, true);
    ChangeState(IdleState());
}

// The handlers test this pointer, so a press that still arrives does not reach the game.
void GameBaseUIManager::OnDestroy() { _game = nullptr; }

void GameBaseUIManager::CreateStates() {
    // The manager owns the states; _currentState only points at one of them.
    _aimingState = std::make_unique<UIAimingState>(this);
    _offsetState = std::make_unique<UIOffsetState>(this);
    _tiltState = std::make_unique<UITiltState>(this);
    _idleState = std::make_unique<UIIdleState>(this);
    _dragState = std::make_unique<UIDragState>(this);
    _selectCueballState = std::make_unique<UISelectCueballState>(this);
    _takeBallState = std::make_unique<UITakeBallState>(this);
    _foulState = std::make_unique<UIFoulState>(this);
    _winState = std::make_unique<UIWinState>(this);
    _loseState = std::make_unique<UILoseState>(this);
}

// A null state is ignored and the current one stays. Changing to the state already active still
// runs its exit and its entry.
void GameBaseUIManager::ChangeState(UIBaseState* state) {
    if (!state) return;
    if (_currentState) _currentState->ExitState();
    // Set before EnterState, so a state that changes on to another while being entered is itself
    // the one that gets the exit.
    _currentState = state;
    state->EnterState();
}

// Same order as above, but the star count goes to the entry of the new state.
void GameBaseUIManager::ChangeState(UIBaseState* state, int stars) {
    if (!state) return;
    if (_currentState) _currentState->ExitState();
    _currentState = state;
    state->EnterState(stars);
}

void GameBaseUIManager::SetAimingStateUIPanelActive(bool active) { SetActive(_aimingStatePanel, active); }
void GameBaseUIManager::SetOffsetStateIPanelActive(bool active) { SetActive(_offsetStatePanel, active); }
void GameBaseUIManager::SetTiltStatePanelActive(bool active) { SetActive(_tiltStatePanel, active); }
void GameBaseUIManager::SetDragStatePanelActive(bool active) { SetActive(_dragStatePanel, active); }
void GameBaseUIManager::SetSelectCueballPanelActive(bool active) { SetActive(_selectCueballPanel, active); }

// An empty text hides the band as well. The text must not be null, since its first character is
// read.
void GameBaseUIManager::SetNotice(const char* text) {
    Text* notice = _notice.get();
    if (!notice) return;
    notice->setText(text);
    if (GameObject* band = notice->gameObject()->parent()) band->SetActive(*text != '\0');
}

const std::string& GameBaseUIManager::notice() const {
    Text* notice = _notice.get();
    return notice ? notice->text() : kEmpty;
}

void GameBaseUIManager::Tilt(bool showConfirmButtons) {
    // The state is entered first, so the caller's choice for the buttons has the last word over
    // anything the entry did.
    ChangeState(TiltState());
    if (GameObject* panel = _tiltStatePanel.get())
        if (GameObject* confirm = panel->FindChild("ConfirmModeButtons")) confirm->SetActive(showConfirmButtons);
}

void GameBaseUIManager::Offset(bool showConfirmButtons) {
    ChangeState(OffsetState());
    if (GameObject* panel = _offsetStatePanel.get())
        if (GameObject* confirm = panel->FindChild("ConfirmModeButtons")) confirm->SetActive(showConfirmButtons);
}

void GameBaseUIManager::ShowSuccessWindow(int starCount) {
    // With no window manager the call does nothing.
    if (Managers::WindowManager::instance()) Managers::WindowManager::ShowSuccessWindow(starCount);
}

void GameBaseUIManager::ShowFailWindow() {
    if (Managers::WindowManager::instance()) Managers::WindowManager::ShowFailWindow();
}

void GameBaseUIManager::ForceTopView() {
    // Brings the button and caption into line even when the top view is already on. The toggle is
    // called only when it is off, as it would otherwise switch back to 3D.
    ShowViewMode(true);
    if (_game && !_game->topViewIsActive()) On2DModeToggle();
}

void GameBaseUIManager::ShowViewModeHint() {
    if (!Managers::Settings::viewOnceChanged()) ShowBriefly(_viewModeAnimationPanel);
}

// Changes the interface alone; On2DModeToggle is what switches the game's view.
void GameBaseUIManager::ShowViewMode(bool top) {
    // The button's picture and the caption name the view a press switches to. The picture follows
    // the view, not the clicks: two taps within one squash flip it twice but the view once.
    if (auto* toggle = _viewToggle.get()) top ? toggle->Set2DMode() : toggle->Set3DMode();
    if (Text* caption = _viewModeHintText.get()) caption->setText(top ? kViewHint3D : kViewHintTop);
    // Over the room in 3D; in the top view under the far middle pocket.
    if (Text* notice = _notice.get())
        if (GameObject* band = notice->gameObject()->parent())
            band->GetComponent<Engine::RectTransform>()->setAnchoredPosition({0.0f, top ? kNoticeYTop : kNoticeY3D});
}

void GameBaseUIManager::ShowBriefly(const Engine::ObjectRef<GameObject>& notice) {
    // One brief notice at a time: the newest takes the place of the one before.
    for (auto& panel : _aimingHintsPanels) SetActive(panel, false);
    SetActive(_viewModeAnimationPanel, false);
    SetActive(notice, true);
    // The timer of the notice before must end here. If the same panel is shown twice in a row, the
    // first timer would otherwise hide it before the second time is up.
    StopRoutine(_briefNotice);
    // While the manager is inactive no timer starts, and the notice stays until a later call hides
    // it.
    if (isActiveAndEnabled()) _briefNotice = StartRoutine(HideAfter(notice, kBriefNoticeSeconds));
}

// Takes the reference by value: the coroutine keeps its own copy across the wait, when the
// caller's may be gone.
Engine::Routine GameBaseUIManager::HideAfter(Engine::ObjectRef<GameObject> notice, float seconds) {
    co_await Engine::Seconds{seconds};
    SetActive(notice, false);
}

// Keeps the large ball and its small copy on the button at the same offset.
void GameBaseUIManager::SetOffsetPosition(glm::vec2 offset) {
    if (_offsetBall) _offsetBall->SetOffsetPosition(offset);
    if (_offsetBallDisplay) _offsetBallDisplay->SetOffsetPosition(offset);
}

void GameBaseUIManager::SetTiltAngle(float degrees) {
    if (_tiltBall) _tiltBall->SetTiltAngle(degrees);
    if (_tiltBallDisplay) _tiltBallDisplay->SetTiltAngle(degrees);
}

void GameBaseUIManager::SetPowerValue(float power) {
    if (_powerBar) _powerBar->SetValue(power);
}

// Depends on Init having put the whole interface on the UI layer.
bool GameBaseUIManager::blockedOverlay() const { return Engine::EventSystem::IsPointerOverUILayer(); }

// Gives one rectangle for each visual found, so nested widgets overlap in the list. It is empty
// before Build.
std::vector<Engine::Rect> GameBaseUIManager::ScreenCovers() const {
    std::vector<Engine::Rect> covers;
    if (GameObject* root = _root.get())
        for (Engine::Visual* visual : root->GetComponentsInChildren<Engine::Visual>(true))
            covers.push_back(visual->rectTransform().screenRect());
    return covers;
}

// What a press means depends on the state, so it is handed on; before Init there is no state and
// nothing happens.
void GameBaseUIManager::OnCuePowerPressed() {
    if (_currentState) _currentState->OnCuePowerPressed();
}

void GameBaseUIManager::OnPrecieseAimingPressed() {
    if (_currentState) _currentState->OnPrecieseAimingPressed();
}

void GameBaseUIManager::SetPrecieseWheelOffset(float dy) {
    _wheelOffset += dy;
    // Movement adds up until it passes 0.2 either way, then ticks once and starts from zero,
    // dropping the rest. Steps of 0.08 tick on the third, at 0.24; one step of 1.0 also ticks only
    // once, and moves in opposite directions cancel out.
    if (_wheelOffset > 0.2f || _wheelOffset < -0.2f) {
        Managers::SoundManager::WheelTick();
        _wheelOffset = 0.0f;
    }
    if (_wheel) _wheel->MoveStripes(dy);
}

void GameBaseUIManager::OnViewModePressed() {
    if (!_game) return;
    // Records that the player has found the view button, after which Init and ShowViewModeHint no
    // longer show the hint. ForceTopView goes straight to the toggle and so leaves this unset.
    if (!Managers::Settings::viewOnceChanged()) Managers::Settings::setViewOnceChanged(true);
    SetActive(_viewModeAnimationPanel, false);
    On2DModeToggle();
}

void GameBaseUIManager::On2DModeToggle() {
    if (!_game) return;
    Managers::SoundManager::BackButonPressed();
    Engine::Debug::Log("2D MODE");
    // Worked out from the game's own view before it is changed, so the interface, the camera and
    // the room all get the same value.
    const bool top = !_game->topViewIsActive();
    // The interface takes its top-view layout before the top camera frames the table round it.
    ShowViewMode(top);
    _game->setTopViewIsActive(top);
    if (LocationController* location = LocationController::instance()) location->SetTopViewMtl(top);
}

void GameBaseUIManager::OnShowMenu() {
    if (Managers::WindowManager::instance()) Managers::WindowManager::ShowPauseWindow();
}

void GameBaseUIManager::OnHintsButton() {
    Managers::SoundManager::Click();
    if (Managers::WindowManager::instance()) Managers::WindowManager::HintsSelectWindow();
}

void GameBaseUIManager::SetHintMode(GameCore::Hints::HintMode mode, bool silent) {
    using GameCore::Hints::HintMode;
    // Any mode other than X0 and X1 uses the last panel, which keeps the index within the three.
    const int index = mode == HintMode::X0 ? 0 : mode == HintMode::X1 ? 1 : 2;
    if (auto* button = _hintButton.get()) button->SetMode(static_cast<int>(mode));
    if (!silent) ShowBriefly(_aimingHintsPanels[index]);
}

void GameBaseUIManager::OnCueballPlaced() {
    // The click is heard even when no game is there to answer; the offset and tilt handlers below
    // work the same way.
    Managers::SoundManager::Click();
    if (_game) _game->OnCuebalPlaced();
}
void GameBaseUIManager::OnCueballResetPosition() {
    Managers::SoundManager::Click();
    if (_game) _game->OnResetCueballPosition();
}
void GameBaseUIManager::OnOffsetModeToggle() {
    Managers::SoundManager::Click();
    if (_game) _game->OnOffsetModeToggle();
}
void GameBaseUIManager::OnOffsetReset() {
    Managers::SoundManager::Click();
    if (_game) _game->OnOffsetReset();
}
void GameBaseUIManager::OnTiltModeToggle() {
    Managers::SoundManager::Click();
    if (_game) _game->OnTiltModeToggle();
}
void GameBaseUIManager::OnResetTilt() {
    Managers::SoundManager::Click();
    if (_game) _game->OnTiltReset();
}
// Plays no click here, unlike the handlers just above.
void GameBaseUIManager::OnChalkUsed() {
    if (_game) _game->OnChalkUsed();
}

}  // namespace Korvu::Game::UI
